#include "GridFixtures.h"
#include "TestWorkDir.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataWindow.h"
#include "platform/grid/GridItemDelegate.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridPieView.h"
#include "platform/grid/GridTotalsBand.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Units.h"

#include <QChart>
#include <QHeaderView>
#include <QLineEdit>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Trades read back in id order, each line "code count day".
rt::GridDefinition tradesSortedBy(const QList<rt::SortKey> &sort)
{
    return {
        .name = u"dw_test_sorted"_s,
        .select = u"SELECT id, stockcode, tradecount, tradeprice, feerate, tradetime "
                  "FROM RURezadTrade ORDER BY id"_s,
        .columns = {{u"id"_s, rt::ColumnType::Long},
                    {u"stockcode"_s, rt::ColumnType::Char, 10},
                    {u"tradecount"_s, rt::ColumnType::Long},
                    {u"tradeprice"_s, rt::ColumnType::Real},
                    {u"feerate"_s, rt::ColumnType::Real},
                    {u"tradetime"_s, rt::ColumnType::DateTime}},
        .sort = sort,
    };
}

QStringList codes(const rt::DataStore &ds)
{
    QStringList out;
    for (long r = 1; r <= ds.RowCount(); ++r)
        out << ds.GetItemString(r, u"stockcode");
    return out;
}

// A definition of one text column with the fonts and heights under test.
rt::GridDefinition looks(int detail, int cell)
{
    return {
        .name = u"dw_test_looks"_s,
        .columns = {{u"stockcode"_s, rt::ColumnType::Char, 10}},
        .shown = {{.name = u"stockcode"_s,
                   .header = u"code"_s,
                   .headerObject = u"stockcode_t"_s,
                   .x = 9,
                   .width = 600,
                   .edit = {.kind = rt::EditKind::Text},
                   .tab = 10}},
        .summary =
            {{.name = u"t_1"_s, .text = u"sum"_s, .x = 9, .y = 8, .width = 300, .height = 60}},
        .bands = {.header = 80, .detail = detail, .summary = 80, .cell = cell},
        .fonts = {.header = {u"宋体"_s, 11}, .cell = {u"Tahoma"_s, 10}},
    };
}

// The style may shade a highlight a little; white or the base colour is far off.
bool highlighted(const QImage &image, int x, int y, const QColor &highlight)
{
    const QColor c = image.pixelColor(x, y);
    return std::abs(c.red() - highlight.red()) < 32 &&
           std::abs(c.green() - highlight.green()) < 32 &&
           std::abs(c.blue() - highlight.blue()) < 32;
}

} // namespace

class TestGridPresentation : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorkDir> m_wd;
    std::unique_ptr<rt::Transaction> m_t;

    void addTrade(const QString &code, const QVariant &count, const QVariant &day)
    {
        QCOMPARE(m_t->execute(u"INSERT INTO RURezadTrade (stockcode, tradecount, tradeprice, "
                              "feerate, tradetime) VALUES (?, ?, 10, 0.5, ?)"_s,
                              {code, count, day}),
                 0);
    }

private slots:
    void init()
    {
        m_wd = std::make_unique<TestWorkDir>();
        m_t = std::make_unique<rt::Transaction>();
        QCOMPARE(TestWorkDir::connect(*m_t), 0);
    }
    void cleanup()
    {
        m_t.reset();
        m_wd.reset();
    }

    void definitionSortAppliesAfterEveryRetrieve_data()
    {
        QTest::addColumn<QList<rt::SortKey>>("sort");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("none: the database's order")
            << QList<rt::SortKey>{} << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s};
        QTest::newRow("time descending, ties in the database's order, empty last")
            << QList<rt::SortKey>{{u"TradeTime"_s, true}}
            << QStringList{u"B"_s, u"E"_s, u"A"_s, u"C"_s, u"D"_s};
        QTest::newRow("time ascending, empty first")
            << QList<rt::SortKey>{{u"tradetime"_s, false}}
            << QStringList{u"D"_s, u"A"_s, u"C"_s, u"E"_s, u"B"_s};
        QTest::newRow("count, then code descending")
            << QList<rt::SortKey>{{u"tradecount"_s, false}, {u"stockcode"_s, true}}
            << QStringList{u"E"_s, u"D"_s, u"B"_s, u"C"_s, u"A"_s};
    }
    void definitionSortAppliesAfterEveryRetrieve()
    {
        QFETCH(QList<rt::SortKey>, sort);
        QFETCH(QStringList, expected);
        addTrade(u"A"_s, 300, QDate(2024, 3, 5));
        addTrade(u"B"_s, 100, QDate(2024, 3, 7));
        addTrade(u"C"_s, 200, QDate(2024, 3, 5));
        addTrade(u"D"_s, 100, QVariant());
        addTrade(u"E"_s, QVariant(), QDate(2024, 3, 6));
        const rt::GridDefinition def = tradesSortedBy(sort);
        const QString select = def.select;
        rt::DataStore ds(def);
        ds.SetTransObject(m_t.get());
        QCOMPARE(ds.Retrieve(), 5L);
        QCOMPARE(codes(ds), expected);
        // and again after a retrieval through a replaced SELECT
        QCOMPARE(ds.SetSQLSelect(
                     QString(select).replace(u"ORDER BY"_s, u"WHERE stockcode <> 'B' ORDER BY"_s)),
                 1);
        QCOMPARE(ds.Retrieve(), 4L);
        expected.removeAll(u"B"_s);
        QCOMPARE(codes(ds), expected);
        // a sort's rows are whole rows
        for (long r = 1; r <= ds.RowCount(); ++r)
            QCOMPARE(ds.GetItemString(r, u"id"),
                     QString::number(u"ABCDE"_s.indexOf(ds.GetItemString(r, u"stockcode")) + 1));
    }

    void charColumnLimitsSetItem()
    {
        const auto def = fixtures::stocks(true);
        rt::DataStore ds(def);
        ds.SetTransObject(m_t.get());
        QCOMPARE(ds.Retrieve(), 0L);
        const long r = ds.InsertRow(0);
        QCOMPARE(ds.SetItem(r, u"stockcode", u"60000012345"_s), 1);
        const QString name = QString(60, QChar(u'股'));
        QCOMPARE(ds.SetItem(r, u"stockname", name), 1);
        QCOMPARE(ds.GetItemString(r, u"stockcode"), u"6000001234"_s);
        QCOMPARE(ds.GetItemString(r, u"stockname"), name.left(50));
        QCOMPARE(ds.Update(), 1);
        QCOMPARE(ds.Retrieve(), 1L);
        QCOMPARE(ds.GetItemString(1, u"stockcode"), u"6000001234"_s);
        QCOMPARE(ds.GetItemString(1, u"stockname"), name.left(50));
        // a text within the limit and a number are taken as they are
        QCOMPARE(ds.SetItem(1, u"stockcode", u"600000"_s), 1);
        QCOMPARE(ds.GetItemString(1, u"stockcode"), u"600000"_s);
        QCOMPARE(ds.SetItem(1, u"id", 123456789012LL), 1);
        QCOMPARE(ds.GetItemString(1, u"id"), u"123456789012"_s);
    }

    void totalsAreWorkedOutOncePerRetrieve()
    {
        static int evaluations = 0;
        // the summed column is not shown, so only the totals ask for it
        rt::GridDefinition def = fixtures::trades();
        def.computed = {{u"fee"_s, [](const rt::GridRow &r) {
                             ++evaluations;
                             return r[u"tradecount"] * r[u"tradeprice"] * r[u"feerate"];
                         }}};
        def.shown.removeAt(def.shownIndex(u"fee"));
        const QDate day(2024, 3, 5);
        for (int i = 0; i < 50; ++i)
            addTrade(u"c"_s + QString::number(i), 2, day);
        rt::DataWindow dw(def);
        dw.resize(800, 400);
        dw.SetTransObject(m_t.get());
        QCOMPARE(dw.Retrieve({day}), 50L);
        evaluations = 0;
        dw.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dw));
        for (int paint = 0; paint < 3; ++paint) {
            dw.totalsBand()->repaint();
            QCOMPARE(dw.totalText(u"fee_sum"_s), u"500.00"_s);
        }
        QCOMPARE(evaluations, 50);
        // a change of one value works out that row again, not all of them
        QCOMPARE(dw.SetItem(3, u"tradecount"_s, 4), 1);
        dw.totalsBand()->repaint();
        QCOMPARE(dw.totalText(u"fee_sum"_s), u"510.00"_s);
        QCOMPARE(evaluations, 52);
        QCOMPARE(dw.DeleteRow(1), 1);
        QCOMPARE(dw.totalText(u"fee_sum"_s), u"500.00"_s);
        QCOMPARE(evaluations, 53);
        // a new retrieval sums what it read
        addTrade(u"late"_s, 10, day);
        QCOMPARE(dw.Retrieve({day}), 51L);
        QCOMPARE(dw.totalText(u"fee_sum"_s), u"550.00"_s);
        QCOMPARE(evaluations, 53 + 51);
    }

    void fontsComeFromTheDefinition()
    {
        const rt::GridDefinition def = looks(96, 88);
        rt::DataWindow dw(def);
        const QFont cell = dw.view()->font();
        QCOMPARE(cell.family(), u"Tahoma"_s);
        QCOMPARE(cell.pointSize(), 10);
        const QFont header = dw.view()->horizontalHeader()->font();
        QCOMPARE(header.family(), u"宋体"_s);
        QCOMPARE(header.pointSize(), 11);
        QCOMPARE(dw.totalsBand()->font().family(), u"Tahoma"_s);
        // an editor writes in the cells' font
        QCOMPARE(dw.InsertRow(0), 1L);
        dw.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dw));
        dw.view()->edit(dw.model()->index(0, 0));
        auto *editor = dw.view()->findChild<QLineEdit *>(u"stockcode"_s);
        QVERIFY(editor);
        QCOMPARE(editor->font().family(), u"Tahoma"_s);

        // a definition without fonts keeps the control's own
        rt::GridDefinition plain = looks(96, 88);
        plain.fonts = {};
        rt::DataWindow other(plain);
        QCOMPARE(other.view()->font(), QApplication::font(other.view()));

        // the pie's title
        const rt::GridDefinition pie{
            .name = u"dw_test_pie"_s,
            .columns = {{u"direction"_s, rt::ColumnType::Char, 10},
                        {u"amount"_s, rt::ColumnType::Number}},
            .fonts = {.title = {u"Tahoma"_s, 12, true}},
            .pie = rt::PiePresentation{.name = u"gr_1"_s,
                                       .category = u"direction"_s,
                                       .value = u"amount"_s,
                                       .title = u"t"_s},
        };
        rt::DataWindow chart(pie);
        const QFont title = chart.pieView()->chart()->titleFont();
        QCOMPARE(title.family(), u"Tahoma"_s);
        QCOMPARE(title.pointSize(), 12);
        QVERIFY(title.bold());
    }

    void cellsStandAtTheTopOfTheirLine_data()
    {
        QTest::addColumn<int>("detail");
        QTest::addColumn<int>("cell");
        QTest::newRow("cells lower than the line") << 96 << 80;
        QTest::newRow("cells fill the line") << 96 << 0;
    }
    void cellsStandAtTheTopOfTheirLine()
    {
        QFETCH(int, detail);
        QFETCH(int, cell);
        const rt::GridDefinition def = looks(detail, cell);
        rt::DataWindow dw(def);
        dw.resize(400, 300);
        dw.view()->setShowGrid(false);
        for (int i = 0; i < 2; ++i)
            dw.InsertRow(0);
        dw.SelectRow(1, true);
        dw.setReadOnly(true); // no editor over the current cell
        dw.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dw));
        const int line = rt::unitsToPixelsY(detail);
        const int height = cell > 0 ? rt::unitsToPixelsY(cell) : line;
        QCOMPARE(dw.view()->rowHeight(0), line);
        const QImage image = dw.view()->viewport()->grab().toImage();
        const QColor highlight = dw.view()->palette().color(QPalette::Highlight);
        const int x = 20;
        QVERIFY(highlighted(image, x, 1, highlight));
        QVERIFY(highlighted(image, x, height - 1, highlight));
        if (height < line)
            QVERIFY(!highlighted(image, x, height + 1, highlight));
        // the second line is not selected
        QVERIFY(!highlighted(image, x, line + 1, highlight));
        // an open editor covers the cell, not the line
        dw.setReadOnly(false);
        dw.view()->setCurrentIndex(dw.model()->index(1, 0));
        dw.view()->edit(dw.model()->index(1, 0));
        auto *editor = dw.view()->findChild<QLineEdit *>(u"stockcode"_s);
        QVERIFY(editor);
        QCOMPARE(editor->geometry().top(), line);
        QCOMPARE(editor->geometry().height(), height);
    }
};

QTEST_MAIN(TestGridPresentation)
#include "tst_gridpresentation.moc"
