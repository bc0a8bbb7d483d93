/*
 * Drives the trade query window through its own widgets and checks it against a small fixed set of
 * trades in a database. Before each test a new work directory and connection are set up, the
 * trades are inserted and committed, and the window is opened under a plain main window;
 * afterwards these go in reverse order. The window gets its connection through the global
 * dz::sqlca, so that must be set before opening. Most tests pass through one helper that picks the
 * radio button, types the text, chooses a direction and clicks the query button, then compare the
 * grid's rows, totals or cell texts.
 */
#include "TestWorkDir.h"
#include "ledger/w_rurezad_tradequery.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataWindow.h"
#include "platform/sys/Convert.h"
#include "platform/ui/Globals.h"
#include "platform/ui/Units.h"
#include "platform/ui/Window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kBuy = u"买进"_s;
const QString kSell = u"卖出"_s;
const QString kAll = u"全部"_s;

// One row to insert, in the order the insert statement in init() binds it. The charges expected by
// the tests are count x price x rate, so 200 x 15.5 x 0.0025 gives a fee of 7.75.
struct Trade
{
    QString code;
    QString name;
    // A variant rather than a number, so that an empty QVariant can be bound as NULL. Zero would
    // be a different case: the tests expect blank charges for a missing count, not 0.00.
    QVariant count;
    double price;
    QDate day;
    QString direction;
    double fee;
    double tax;
};

// Inserted out of date order, so the list's order is not the table's.
const QList<Trade> kTrades{
    {u"600000"_s, u"浦发银行"_s, 1000, 10.0, {2024, 3, 5}, kBuy, 0.003, 0.001},
    {u"600000"_s, u"浦发银行"_s, 500, 12.35, {2024, 3, 7}, kSell, 0.003, 0.001},
    {u"000001"_s, u"平安银行"_s, 200, 15.5, {2024, 3, 6}, kBuy, 0.0025, 0.0},
    {u"000001"_s, u"平安银行"_s, 300, 16.0, {2024, 3, 8}, kSell, 0.0025, 0.001},
    {u"a'b%_;c"_s, u"x'y%_;z"_s, 100, 1.0, {2024, 3, 1}, kSell, 0.003, 0.001},
    // would match the one above if '%' or '_' acted as wildcards
    {u"a'bc%_;c"_s, u"x'yz%_;z"_s, 100, 2.0, {2024, 3, 2}, kBuy, 0.003, 0.001},
    // no count yet: empty charges, nothing to the sums
    {u"600000"_s, u"浦发银行"_s, QVariant(), 11.0, {2024, 3, 4}, kBuy, 0.003, 0.001},
};

// Each line as "code MM-dd direction", top to bottom.
QStringList lines(rt::DataWindow *dw)
{
    // DataWindow rows count from 1 to RowCount() inclusive. An empty grid gives an empty list,
    // which is what the rows expecting no match compare with.
    QStringList out;
    for (long r = 1; r <= dw->RowCount(); ++r)
        out << dw->GetItemString(r, u"stockcode"_s) + u' ' +
                   dw->GetItemDate(r, u"tradetime"_s).toString(u"MM-dd"_s) + u' ' +
                   dw->GetItemString(r, u"direction"_s);
    return out;
}

} // namespace

class TestTradeQuery : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorkDir> m_wd;
    // Held here because dz::sqlca is a bare pointer to it. It has to outlive the window, which is
    // why cleanup() deletes the window first.
    std::unique_ptr<rt::Transaction> m_t;
    // Guarded pointers, because the windows can be destroyed during a test by being closed. They
    // then turn null, which the closing tests wait for and which keeps the delete in cleanup()
    // harmless.
    QPointer<QWidget> m_main;
    QPointer<w_rurezad_tradequery> m_win;

    // Runs one query the way a user would. It can be called several times in a test: the radio
    // button, the edit and the direction are all set anew, so nothing of the previous input
    // remains in them.
    void query(bool byCode, const QString &text, const QString &direction)
    {
        (byCode ? m_win->rb_stockcode : m_win->rb_stockname)->click();
        m_win->sle_codename->clear();
        // typed as keys with their text, Chinese ones included
        for (const QChar c : text) {
            // QTest's key functions take key codes or Latin characters, so the event is built by
            // hand with the character as its text. sendEvent delivers it at once, so the edit is
            // complete before the button is clicked.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(m_win->sle_codename, &press);
        }
        // findText returns -1 for a text that is not in the list, which would leave the box with
        // no selection. The direction must therefore be one of the three constants above.
        m_win->ddlb_tradedirection->setCurrentIndex(
            m_win->ddlb_tradedirection->findText(direction));
        QTest::mouseClick(m_win->cb_query, Qt::LeftButton);
    }

private slots:
    // Runs before each test and before each data row of queries(), so a trade inserted by one test
    // is not seen by the next.
    void init()
    {
        m_wd = std::make_unique<TestWorkDir>();
        m_t = std::make_unique<rt::Transaction>();
        QCOMPARE(TestWorkDir::connect(*m_t), 0);
        for (const Trade &t : kTrades)
            QCOMPARE(m_t->execute(u"INSERT INTO RURezadTrade (stockcode, stockname, tradecount, "
                                  "tradeprice, tradetime, direction, feerate, taxrate, memo) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                                  {t.code, t.name, t.count, t.price, t.day, t.direction, t.fee,
                                   t.tax, u"m"_s}),
                     0);
        // Committed before the window opens, so the trades are already stored when the list is
        // first filled.
        QCOMPARE(m_t->commit(), 0);
        dz::sqlca = m_t.get();
        m_main = new QWidget;
        // Closing the main window then also deletes it, and m_main becomes null. escEndsTheRun()
        // relies on this to see that the window was closed.
        m_main->setAttribute(Qt::WA_DeleteOnClose);
        dz::w_rurezad_main = m_main;
        m_win = rt::Open<w_rurezad_tradequery>(m_main);
        QVERIFY(m_win);
    }
    // Undoes init() backwards. The windows go while the transaction still exists, the globals are
    // cleared before what they point to is destroyed, and the transaction is released before its
    // work directory.
    void cleanup()
    {
        delete m_main; // takes the query window with it
        dz::w_rurezad_main = nullptr;
        dz::sqlca = nullptr;
        m_t.reset();
        m_wd.reset();
    }

    void windowAndItsControls()
    {
        QCOMPARE(m_win->windowTitle(), u"交易记录查询"_s);
        QCOMPARE(m_win->parentWidget(), m_main.data());
        QVERIFY(m_win->isWindow());
        QCOMPARE(m_win->windowModality(), Qt::NonModal);
        QVERIFY(!(m_win->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(m_win->windowFlags() & Qt::WindowMinimizeButtonHint);
        // the user picks a direction and cannot type one
        QComboBox *ddlb = m_win->ddlb_tradedirection;
        QVERIFY(!ddlb->isEditable());
        QStringList items;
        for (int i = 0; i < ddlb->count(); ++i)
            items << ddlb->itemText(i);
        // Both lists are sorted before they are compared, so the test fixes which directions are
        // offered but not their order in the box.
        items.sort();
        QStringList expected{kAll, kBuy, kSell};
        expected.sort();
        QCOMPARE(items, expected);
        QCOMPARE(m_win->cb_query->text(), u"查 询"_s);
        QVERIFY(m_win->cb_query->font().bold());
        // nothing follows a change of size
        const QRect grid = rt::unitGeometry(m_win->dw_tradequery);
        m_win->resize(m_win->width() / 2, m_win->height() / 2);
        QCOMPARE(rt::unitGeometry(m_win->dw_tradequery), grid);
        // the Close button lies under the grid
        m_win->show();
        // childAt() expects window coordinates, so the button's centre is mapped first. It returns
        // the deepest widget at that point, which may be a child inside the grid, hence the
        // isAncestorOf alternative.
        const QPoint centre = m_win->cb_save->mapTo(m_win.data(), m_win->cb_save->rect().center());
        QWidget *top = m_win->childAt(centre);
        QVERIFY(top && (top == m_win->dw_tradequery || m_win->dw_tradequery->isAncestorOf(top)));
        // the grid only reads
        QVERIFY(m_win->dw_tradequery->isReadOnly());
        QVERIFY(m_win->dw_tradequery->definition().update.table.isEmpty());
    }

    // No query is run here: init() only opens the window, so the rows show that opening fills the
    // list by itself, sorted by date descending.
    void openListsEveryTradeNewestFirst()
    {
        QCOMPARE(m_win->ddlb_tradedirection->currentText(), kAll);
        QVERIFY(m_win->rb_stockcode->isChecked());
        QVERIFY(!m_win->rb_stockname->isChecked());
        QCOMPARE(
            lines(m_win->dw_tradequery),
            (QStringList{u"000001 03-08 卖出"_s, u"600000 03-07 卖出"_s, u"000001 03-06 买进"_s,
                         u"600000 03-05 买进"_s, u"600000 03-04 买进"_s, u"a'bc%_;c 03-02 买进"_s,
                         u"a'b%_;c 03-01 卖出"_s}));
    }

    // Each row gives the input, the expected lines from newest to oldest, and the two totals as
    // displayed. Totals are compared as text, so rounding and the two decimals are checked too:
    // 48.525 must read 48.53.
    void queries_data()
    {
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("feeTotal");
        QTest::addColumn<QString>("taxTotal");
        // 10000 x 0.003 + 500 x 12.35 x 0.003 = 48.525; the count-less line adds nothing
        QTest::newRow("code, every direction")
            << true << u"600000"_s << kAll
            << QStringList{u"600000 03-07 卖出"_s, u"600000 03-05 买进"_s, u"600000 03-04 买进"_s}
            << u"48.53"_s << u"16.18"_s;
        // The sell of 500 at 12.35 is left: fee 18.525 shown as 18.53, tax 6.175 shown as 6.18.
        QTest::newRow("name and sells")
            << false << u"浦发银行"_s << kSell << QStringList{u"600000 03-07 卖出"_s} << u"18.53"_s
            << u"6.18"_s;
        // The spaces must not take part in the comparison. Fees are 300 x 16 x 0.0025 = 12 plus
        // 200 x 15.5 x 0.0025 = 7.75, and tax comes from the sell alone, 4800 x 0.001 = 4.80.
        QTest::newRow("blanks around a code")
            << true << u"  000001 "_s << kAll
            << QStringList{u"000001 03-08 卖出"_s, u"000001 03-06 买进"_s} << u"19.75"_s
            << u"4.80"_s;
        // The match is on the whole code, so 6000 does not find 600000. With no rows the totals
        // read 0.00 rather than blank.
        QTest::newRow("part of a code")
            << true << u"6000"_s << kAll << QStringList{} << u"0.00"_s << u"0.00"_s;
        QTest::newRow("a name given as a code")
            << true << u"浦发银行"_s << kAll << QStringList{} << u"0.00"_s << u"0.00"_s;
        QTest::newRow("code with quote, percent, underscore, semicolon")
            << true << u"a'b%_;c"_s << kAll << QStringList{u"a'b%_;c 03-01 卖出"_s} << u"0.30"_s
            << u"0.10"_s;
        QTest::newRow("name with quote, percent, underscore, semicolon")
            << false << u"x'y%_;z"_s << kSell << QStringList{u"a'b%_;c 03-01 卖出"_s} << u"0.30"_s
            << u"0.10"_s;
        // The quotes must stay part of the value looked for. Were the text pasted into the SQL as
        // it is, '1'='1' would hold for any row and the list would not be empty.
        QTest::newRow("text that would rewrite the condition")
            << true << u"x' OR '1'='1"_s << kAll << QStringList{} << u"0.00"_s << u"0.00"_s;
        // An empty edit sets no condition on code or name, leaving the direction alone to filter.
        // Fees: 7.75 + 30 + 0 for the missing count + 0.60 = 38.35.
        QTest::newRow("empty edit and buys")
            << true << QString() << kBuy
            << QStringList{u"000001 03-06 买进"_s, u"600000 03-05 买进"_s, u"600000 03-04 买进"_s,
                           u"a'bc%_;c 03-02 买进"_s}
            << u"38.35"_s << u"10.20"_s;
        // Spaces alone count as empty, here with the name button chosen. The sums 69.175 and
        // 21.275 are both rounded up at the half.
        QTest::newRow("blank edit and everything")
            << false << u"   "_s << kAll
            << QStringList{u"000001 03-08 卖出"_s, u"600000 03-07 卖出"_s, u"000001 03-06 买进"_s,
                           u"600000 03-05 买进"_s, u"600000 03-04 买进"_s, u"a'bc%_;c 03-02 买进"_s,
                           u"a'b%_;c 03-01 卖出"_s}
            << u"69.18"_s << u"21.28"_s;
    }
    void queries()
    {
        QFETCH(bool, byCode);
        QFETCH(QString, text);
        QFETCH(QString, direction);
        QFETCH(QStringList, expected);
        QFETCH(QString, feeTotal);
        QFETCH(QString, taxTotal);
        // Read before the query runs, since it is the reference for the last check.
        const QString design = m_win->dw_tradequery->GetSQLSelect();
        query(byCode, text, direction);
        QCOMPARE(lines(m_win->dw_tradequery), expected);
        QCOMPARE(m_win->dw_tradequery->totalText(u"compute_3"_s), feeTotal);
        QCOMPARE(m_win->dw_tradequery->totalText(u"compute_4"_s), taxTotal);
        QCOMPARE(m_win->dw_tradequery->totalText(u"t_3"_s), u"费率成本:"_s);
        // the edit keeps what was typed; the grid is back on its design query
        QCOMPARE(m_win->sle_codename->text(), text);
        QCOMPARE(m_win->dw_tradequery->GetSQLSelect(), design);
    }

    // Three queries in one window, each with a different filter. If a condition were added to the
    // previous select instead of the original one, the second would find nothing, as no trade has
    // code 600000 and the other name.
    void conditionsDoNotAccumulate()
    {
        query(true, u"600000"_s, kBuy);
        QCOMPARE(lines(m_win->dw_tradequery),
                 (QStringList{u"600000 03-05 买进"_s, u"600000 03-04 买进"_s}));
        query(false, u"平安银行"_s, kAll);
        QCOMPARE(lines(m_win->dw_tradequery),
                 (QStringList{u"000001 03-08 卖出"_s, u"000001 03-06 买进"_s}));
        query(true, QString(), kAll);
        QCOMPARE(m_win->dw_tradequery->RowCount(), long(kTrades.size()));
    }

    // The three rows are, from the top, the sell of 03-07, the buy of 03-05 and the buy of 03-04
    // without a count. The last must show blank charges, not 0.00.
    void linesShowStoredPriceAndItsCharges()
    {
        query(true, u"600000"_s, kAll);
        rt::DataWindow *dw = m_win->dw_tradequery;
        // 500 x 12.35 x 0.003 is 18.525 exactly; binary arithmetic would give 18.52
        QCOMPARE(dw->cellText(1, u"tradeprice"_s), u"12.35"_s);
        QCOMPARE(dw->cellText(1, u"compute_1"_s), u"18.53"_s);
        QCOMPARE(dw->cellText(1, u"compute_2"_s), u"6.18"_s);
        QCOMPARE(dw->cellText(1, u"direction"_s), kSell);
        QCOMPARE(dw->cellText(2, u"compute_1"_s), u"30.00"_s);
        QCOMPARE(dw->cellText(3, u"tradecount"_s), QString());
        QCOMPARE(dw->cellText(3, u"compute_1"_s), QString());
        QCOMPARE(dw->cellText(3, u"compute_2"_s), QString());
        const QString time = dw->cellText(2, u"tradetime"_s);
        // Checks the day in the short date format and that something separated by a space follows
        // it; the time itself is not compared.
        QVERIFY2(time.startsWith(rt::shortDate(QDate(2024, 3, 5)) + u' '), qPrintable(time));
    }

    // The row goes in through the connection the window uses, so no commit is needed for it to be
    // found. The count stays at the old value until the query button is clicked, and the new date
    // then puts the row on top.
    void tradesSavedLaterAppearAtTheNextQuery()
    {
        QCOMPARE(m_t->execute(u"INSERT INTO RURezadTrade (stockcode, tradetime, direction) "
                              "VALUES (?, ?, ?)"_s,
                              {u"600001"_s, QDate(2024, 3, 9), kBuy}),
                 0);
        QCOMPARE(m_win->dw_tradequery->RowCount(), long(kTrades.size()));
        query(true, QString(), kAll);
        QCOMPARE(lines(m_win->dw_tradequery).value(0), u"600001 03-09 买进"_s);
    }

    void everyOpeningStartsByCode()
    {
        m_win->rb_stockname->click();
        m_win->close();
        // The deletion after close() may be deferred to the event loop, so the test waits for the
        // pointer to clear before opening another window. The main window stays and is reused as
        // parent.
        QTRY_VERIFY(m_win.isNull());
        m_win = rt::Open<w_rurezad_tradequery>(m_main);
        QVERIFY(m_win->rb_stockcode->isChecked());
        QCOMPARE(m_win->ddlb_tradedirection->currentText(), kAll);
    }

    // Escape in the edit has to close the main window, not just the query window. The query window
    // is its child, so once m_main is null m_win must be null as well.
    void escEndsTheRun()
    {
        QApplication::setActiveWindow(m_win);
        QVERIFY(QTest::qWaitForWindowActive(m_win));
        QTest::keyClick(m_win->sle_codename, Qt::Key_Escape);
        QTRY_VERIFY(m_main.isNull());
        QVERIFY(m_win.isNull());
    }
};

QTEST_MAIN(TestTradeQuery)
#include "tst_tradequery.moc"
