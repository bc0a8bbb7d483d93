/*
 * Exercises the two grid definitions for buying and selling, which share most columns but differ
 * in titles, formats and the sign of the charges. Lines are added the way the trade page does it,
 * then read back as displayed text, totals or stored values. One test takes a line through save,
 * commit and a new retrieval; another types through the cell editors in tab order. Definitions are
 * always used inside a DataWindow, so computed columns and limits are checked as they take effect.
 */
#include "TestWorkDir.h"
#include "ledger/TradeGridDefinitions.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataWindow.h"
#include "platform/grid/GridFormat.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// These texts are both the values stored in the direction column and the arguments the grids are
// retrieved with, so the two uses must match exactly.
const QString kBuy = u"买进"_s;
const QString kSell = u"卖出"_s;

const rt::GridDefinition &definitionFor(bool buying)
{
    return buying ? dw_stockbuy() : dw_stocksale();
}

// A line as the trade page adds it, with what the user types.
long addLine(rt::DataWindow &dw, const QDate &day, bool buying, const QVariant &count,
             const QVariant &price, double fee, double tax)
{
    // The returned row number addresses the line in the calls below. Rows count from 1.
    const long r = dw.InsertRow(0);
    // Column names match regardless of case: "TradeTime" here is read back as "tradetime" further
    // down.
    dw.SetItem(r, u"TradeTime"_s, day);
    dw.SetItem(r, u"Direction"_s, buying ? kBuy : kSell);
    dw.SetItem(r, u"FeeRate"_s, fee);
    dw.SetItem(r, u"TaxRate"_s, tax);
    // Count and price are variants so that a null one can leave the cell empty, as on a line not
    // yet filled in.
    dw.SetItem(r, u"tradecount"_s, count);
    dw.SetItem(r, u"tradeprice"_s, price);
    return r;
}

} // namespace

// Only savedLinesComeBackOnTheirDayOnly() needs a database; the other tests work on grids without
// a transaction.
class TestTradeGridDefinitions : public QObject
{
    Q_OBJECT

    const QDate day{2024, 3, 5};

private slots:
    void linesWorkOutChargesAndTotals_data()
    {
        QTest::addColumn<bool>("buying");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("tax");
        // Per line: commission, tax, and the amount with both added when buying or both taken off
        // when selling. For 1000 at 10 that is 30 and 10, giving 10040 or 9960.
        QTest::addColumn<QStringList>("line");   // compute_1, compute_2, compute_4
        QTest::addColumn<QStringList>("totals"); // compute_3, compute_6, compute_5
        QTest::newRow("buy 1000 at 10")
            << true << 10.0 << 0.001 << QStringList{u"30.00"_s, u"10.00"_s, u"10040.00"_s}
            << QStringList{u"30.00"_s, u"10.00"_s, u"10040.00"_s};
        QTest::newRow("sell 1000 at 10")
            << false << 10.0 << 0.001 << QStringList{u"30.00"_s, u"10.00"_s, u"9960.00"_s}
            << QStringList{u"30.00"_s, u"10.00"_s, u"9960.00"_s};
        // 1000 × 411.5 × 0.003 = 1234.5 for each charge. The thousands separator appears only in
        // the buying grid's line charges, not in its cost or its totals.
        QTest::newRow("buy charges show separators")
            << true << 411.5 << 0.003 << QStringList{u"1,234.50"_s, u"1,234.50"_s, u"413969.00"_s}
            << QStringList{u"1234.50"_s, u"1234.50"_s, u"413969.00"_s};
        QTest::newRow("sell charges show none")
            << false << 411.5 << 0.003 << QStringList{u"1234.50"_s, u"1234.50"_s, u"409031.00"_s}
            << QStringList{u"1234.50"_s, u"1234.50"_s, u"409031.00"_s};
    }
    void linesWorkOutChargesAndTotals()
    {
        QFETCH(bool, buying);
        QFETCH(double, price);
        QFETCH(double, tax);
        QFETCH(QStringList, line);
        QFETCH(QStringList, totals);
        rt::DataWindow dw(definitionFor(buying));
        // The one complete line, so every total below must equal this line's own value.
        const long r = addLine(dw, day, buying, 1000, price, 0.003, tax);
        // a line still missing its count or price shows nothing and adds nothing
        const long noCount = addLine(dw, day, buying, QVariant(), price, 0.003, tax);
        const long noPrice = addLine(dw, day, buying, 1000, QVariant(), 0.003, tax);
        const QStringList computed{u"compute_1"_s, u"compute_2"_s, u"compute_4"_s};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(dw.cellText(r, computed[i]), line[i]);
            QCOMPARE(dw.cellText(noCount, computed[i]), QString());
            QCOMPARE(dw.cellText(noPrice, computed[i]), QString());
        }
        // Listed in the order of the computed columns above: compute_3 sums compute_1, compute_6
        // sums compute_2 and compute_5 sums compute_4.
        const QStringList sums{u"compute_3"_s, u"compute_6"_s, u"compute_5"_s};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(dw.totalText(sums[i]), totals[i]);
        QCOMPARE(dw.totalText(u"t_4"_s), u"总计:"_s);
    }

    void savedLinesComeBackOnTheirDayOnly()
    {
        // Declared before the transaction so that the directory outlives the connection into it.
        TestWorkDir wd;
        rt::Transaction t;
        QCOMPARE(TestWorkDir::connect(t), 0);
        // a stored trade time that is not midnight belongs to no day
        QCOMPARE(
            t.execute(
                u"INSERT INTO RURezadTrade (stockcode, direction, tradetime) VALUES (?, ?, ?)"_s,
                {u"late"_s, kBuy, QDateTime(day, QTime(9, 30))}),
            0);
        rt::DataWindow buy(dw_stockbuy());
        buy.SetTransObject(&t);
        // The day is compared as midnight, so the 9:30 row is left out although its date and
        // direction fit.
        QCOMPARE(buy.Retrieve({day, kBuy}), 0L);
        const long r = addLine(buy, day, true, 1000, 10.0, 0.003, 0.001);
        buy.SetItem(r, u"StockCode"_s, u"600000"_s);
        buy.SetItem(r, u"StockName"_s, u"浦发银行"_s);
        // The quote would break a statement that pasted the text in unescaped.
        buy.SetItem(r, u"memo"_s, u"x'y"_s);
        QCOMPARE(buy.Update(), 1);
        // Update() alone leaves the row inside the open transaction; the commit comes before the
        // database file is queried for it.
        QCOMPARE(t.commit(), 0);
        const QVariantList ids = TestWorkDir::column(
            wd.databaseFile(), u"SELECT id FROM RURezadTrade WHERE stockcode = '600000'"_s);
        QCOMPARE(ids.size(), 1);
        // The id was never set here: the database assigned it and the update wrote it back into
        // the row.
        QCOMPARE(buy.GetItemString(r, u"id"_s), ids[0].toString());

        // Retrieves again, so the checks below see stored values and not what was typed into the
        // grid.
        QCOMPARE(buy.Retrieve({day, kBuy}), 1L);
        QCOMPARE(buy.GetItemString(1, u"stockname"_s), u"浦发银行"_s);
        QCOMPARE(buy.GetItemString(1, u"memo"_s), u"x'y"_s);
        QCOMPARE(buy.GetItemString(1, u"direction"_s), kBuy);
        // the rates come back from the table exactly
        QCOMPARE(buy.cellText(1, u"compute_4"_s), u"10040.00"_s);
        // The line was given a bare date; it comes back with a midnight time, shown without
        // leading zeros.
        QCOMPARE(buy.cellText(1, u"tradetime"_s), u"2024/3/5 0:00:00"_s);
        QCOMPARE(buy.Retrieve({day.addDays(1), kBuy}), 0L);

        rt::DataWindow sell(dw_stocksale());
        sell.SetTransObject(&t);
        // Both rows in the table are buys, so the selling grid finds nothing on the same day.
        QCOMPARE(sell.Retrieve({day, kSell}), 0L);
    }

    void differencesBetweenTheTwoGrids_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("buyTitle");
        QTest::addColumn<QString>("sellTitle");
        QTest::newRow("count") << u"tradecount"_s << u"买进数量"_s << u"卖出数量"_s;
        QTest::newRow("price") << u"tradeprice"_s << u"买入价"_s << u"卖出价"_s;
        QTest::newRow("time") << u"tradetime"_s << u"买进时间"_s << u"卖出时间"_s;
        QTest::newRow("cost or income") << u"compute_4"_s << u"成本"_s << u"收益"_s;
        QTest::newRow("shared title") << u"stockcode"_s << u"股票代码"_s << u"股票代码"_s;
    }
    void differencesBetweenTheTwoGrids()
    {
        QFETCH(QString, column);
        QFETCH(QString, buyTitle);
        QFETCH(QString, sellTitle);
        for (const bool buying : {true, false}) {
            rt::DataWindow dw(definitionFor(buying));
            // The position among the shown columns doubles as the header section of the model; -1
            // means that the column is not shown.
            const int c = dw.definition().shownIndex(column);
            QVERIFY(c >= 0);
            QCOMPARE(dw.model()->headerData(c, Qt::Horizontal).toString(),
                     buying ? buyTitle : sellTitle);
            // what the user never sees has no place in the layout
            for (const QString &hidden : {u"id"_s, u"direction"_s, u"feerate"_s, u"taxrate"_s})
                QCOMPARE(dw.definition().shownIndex(hidden), -1);
        }
        rt::DataWindow sell(dw_stocksale());
        QCOMPARE(sell.totalText(u"t_6"_s), u"收益减去买进成本才是利润"_s);
        rt::DataWindow buy(dw_stockbuy());
        // The buying grid has no such note, and asking for it gives an empty string.
        QCOMPARE(buy.totalText(u"t_6"_s), QString());
    }

    void typingFollowsTheTabOrderWithinLimits()
    {
        // Catches the message about the refused date, which is checked at the end.
        rt::MessageRecorder boxes;
        QWidget top;
        auto *dw = new rt::DataWindow(dw_stockbuy(), &top);
        dw->setGeometry(0, 0, 1000, 400);
        top.show();
        QApplication::setActiveWindow(&top);
        // Qt reports a focus widget only for an active window, and the loop below finds each cell
        // editor through it.
        QVERIFY(QTest::qWaitForWindowActive(&top));
        dw->SetFocus();
        QCOMPARE(dw->InsertRow(0), 1L);
        QCOMPARE(dw->ScrollToRow(1), 1);
        // Enter acts as Tab, as the trade page makes it
        connect(dw, &rt::DataWindow::ue_keyenter, dw, [dw] { dw->sendKey(Qt::Key_Tab); });
        // Each step is the column expected to be current, the text typed and the value kept.
        // Typing past the limit is cut off: 12 characters become 10, 52 become 50, 256 become 255.
        // The trade date comes twice because a refused value holds the focus in its cell; 2024 is
        // a leap year, so the second try is accepted.
        const QList<std::tuple<QString, QString, QString>> steps{
            {u"stockcode"_s, QString(12, u'1'), QString(10, u'1')},
            {u"stockname"_s, QString(52, u'n'), QString(50, u'n')},
            {u"tradecount"_s, u"1000"_s, u"1000"_s},
            {u"tradeprice"_s, u"10.5"_s, u"10.5"_s},
            {u"tradetime"_s, u"20240230"_s, QString()}, // no such day: refused
            {u"tradetime"_s, u"20240229"_s, u"2024-02-29 00:00:00"_s},
            {u"memo"_s, QString(256, u'm'), QString(255, u'm')},
        };
        for (const auto &[column, typed, stored] : steps) {
            const QModelIndex current = dw->view()->currentIndex();
            // Proves that the previous Enter moved on to the right column, or stayed put after the
            // refusal.
            QCOMPARE(dw->definition().shown.at(current.column()).name, column);
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(editor);
            // Typing then replaces whatever the editor holds, including the rejected date.
            editor->selectAll();
            QTest::keyClicks(editor, typed);
            QTest::keyClick(editor, Qt::Key_Return);
            // Return has committed the cell by now, so this reads the grid's value and not the
            // editor's text.
            QCOMPARE(dw->GetItemString(1, column), stored);
        }
        // the refused day was told, and only it
        QCOMPARE(boxes.shown.size(), 1);
        // The message names the column by its title in the buying grid.
        QCOMPARE(boxes.shown.first().text, u"---买进时间：不是有效的日期！"_s);
    }
};

QTEST_MAIN(TestTradeGridDefinitions)
#include "tst_tradegriddefinitions.moc"
