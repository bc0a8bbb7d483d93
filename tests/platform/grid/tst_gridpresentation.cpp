/*
 * Runs Qt tests of grid data and its display against a fresh database for each test, from SQL rows
 * through retrieval to sorted rows, totals and painted pixels. Small definition builders supply
 * the columns, fonts and heights. The data tests insert trades, retrieve them through a store or
 * window and compare texts, counts and exact decimals. The drawing tests show a window, grab its
 * viewport as an image and probe single pixels, so geometry and styles are checked as they appear
 * on screen. Rows are numbered from 1 in the store and window calls, but from 0 in the model and
 * view calls.
 */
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
#include <QPainter>
#include <QProxyStyle>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Trades read back in id order, each line "code count day".
rt::GridDefinition tradesSortedBy(const QList<rt::SortKey> &sort)
{
    // The SELECT fixes the order by id, so whatever differs from id order in a result comes from
    // the sort keys alone. An empty key list leaves the database's order as it is.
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

// Collects the stock codes in the store's current row order, which lets a whole ordering be
// compared in one step. Rows run from 1 to RowCount inclusive, so an empty store gives an empty
// list.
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
    // Detail is the height of a line and cell the height of the cell inside it, both in the
    // definition's units rather than pixels. A cell of 0 means that the cell fills the line. The
    // header and cell fonts differ in family and size, so a mix-up between them shows. There is no
    // SELECT, as the tests using this insert their rows by hand.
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
    // Each channel must differ by less than 32. With a highlight red of 48, for example, 17 to 79
    // pass, while the 255 of white does not.
    return std::abs(c.red() - highlight.red()) < 32 &&
           std::abs(c.green() - highlight.green()) < 32 &&
           std::abs(c.blue() - highlight.blue()) < 32;
}

// A style that shades every cell of a list, plain ones included.
class ShadingStyle : public QProxyStyle
{
public:
    // A named base style keeps the drawing independent of the desktop style the test happens to
    // run under.
    ShadingStyle()
        : QProxyStyle(u"Fusion"_s)
    {
    }
    // Its lightness is (200 + 0) / 2 = 100, which matters to the search for dark text pixels: that
    // search accepts only values below 100, so the shade itself is not taken for text.
    static QColor shade() { return QColor(200, 0, 200); }
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // The fill comes before the base call, so whatever the base style draws for the item lies
        // on top of the shade. Filling afterwards would paint over it.
        if (element == PE_PanelItemViewItem)
            painter->fillRect(option->rect, shade());
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

} // namespace

// The private slots are the test functions. A slot ending in _data feeds its rows to the slot of
// the same name without that ending, and init and cleanup run around each such row as well, so no
// row sees trades inserted by another.
class TestGridPresentation : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorkDir> m_wd;
    // Declared after the work directory, so it is also destroyed before it if cleanup has not
    // already released both.
    std::unique_ptr<rt::Transaction> m_t;

    // Price 10 and rate 0.5 are fixed, so a trade's fee is 5 times its count: a count of 2 gives
    // 10. A null QVariant for count or day stores NULL. A failed comparison here returns from this
    // helper only; the calling test is marked as failed but goes on.
    void addTrade(const QString &code, const QVariant &count, const QVariant &day)
    {
        QCOMPARE(m_t->execute(u"INSERT INTO RURezadTrade (stockcode, tradecount, tradeprice, "
                              "feerate, tradetime) VALUES (?, ?, 10, 0.5, ?)"_s,
                              {code, count, day}),
                 0);
    }

private slots:
    // The directory is made before the connection is opened. If the connection fails, the test
    // function is not run.
    void init()
    {
        m_wd = std::make_unique<TestWorkDir>();
        m_t = std::make_unique<rt::Transaction>();
        QCOMPARE(TestWorkDir::connect(*m_t), 0);
    }
    void cleanup()
    {
        // The transaction goes first, so that it is released while the work directory object still
        // exists.
        m_t.reset();
        m_wd.reset();
    }

    void definitionSortAppliesAfterEveryRetrieve_data()
    {
        // The column names and types must match the QFETCH calls of the test exactly, as they are
        // looked up at run time.
        QTest::addColumn<QList<rt::SortKey>>("sort");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("none: the database's order")
            << QList<rt::SortKey>{} << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s};
        // The key is spelled TradeTime while the column is tradetime, so this row also requires
        // names to match regardless of case. A and C share 5 March and must stay in id order,
        // which takes a stable sort.
        QTest::newRow("time descending, ties in the database's order, empty last")
            << QList<rt::SortKey>{{u"TradeTime"_s, true}}
            << QStringList{u"B"_s, u"E"_s, u"A"_s, u"C"_s, u"D"_s};
        // Reversing the direction moves the empty day of D to the front, but the tied A and C are
        // not reversed: they still follow the database's order.
        QTest::newRow("time ascending, empty first")
            << QList<rt::SortKey>{{u"tradetime"_s, false}}
            << QStringList{u"D"_s, u"A"_s, u"C"_s, u"E"_s, u"B"_s};
        // The empty count of E comes first, then the two counts of 100 with the second key putting
        // D before B, then C with 200 and A with 300.
        QTest::newRow("count, then code descending")
            << QList<rt::SortKey>{{u"tradecount"_s, false}, {u"stockcode"_s, true}}
            << QStringList{u"E"_s, u"D"_s, u"B"_s, u"C"_s, u"A"_s};
    }
    void definitionSortAppliesAfterEveryRetrieve()
    {
        QFETCH(QList<rt::SortKey>, sort);
        QFETCH(QStringList, expected);
        // The values are chosen to collide: A and C share a day, B and D share a count, D has no
        // day and E has no count. Inserting in letter order gives the ids 1 to 5 in a fresh table.
        addTrade(u"A"_s, 300, QDate(2024, 3, 5));
        addTrade(u"B"_s, 100, QDate(2024, 3, 7));
        addTrade(u"C"_s, 200, QDate(2024, 3, 5));
        addTrade(u"D"_s, 100, QVariant());
        addTrade(u"E"_s, QVariant(), QDate(2024, 3, 6));
        const rt::GridDefinition def = tradesSortedBy(sort);
        // Kept apart because the replaced statement is built from it; QString::replace changes its
        // string in place, so it works on a copy.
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
        // Taking B out of the expected list leaves the others in the same relative order, so one
        // list serves both retrievals. The ids are then 1, 3, 4 and 5, still matching each
        // letter's place in ABCDE.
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
        // Eleven characters go into a column of ten. The call still reports success, and the last
        // digit is dropped.
        QCOMPARE(ds.SetItem(r, u"stockcode", u"60000012345"_s), 1);
        // Sixty characters against a limit of 50. A non-ASCII character shows that the limit
        // counts characters and not encoded bytes.
        const QString name = QString(60, QChar(u'股'));
        QCOMPARE(ds.SetItem(r, u"stockname", name), 1);
        QCOMPARE(ds.GetItemString(r, u"stockcode"), u"6000001234"_s);
        QCOMPARE(ds.GetItemString(r, u"stockname"), name.left(50));
        // Saving and reading back shows that the shortened texts are what reaches the database,
        // not just what the store displays.
        QCOMPARE(ds.Update(), 1);
        QCOMPARE(ds.Retrieve(), 1L);
        QCOMPARE(ds.GetItemString(1, u"stockcode"), u"6000001234"_s);
        QCOMPARE(ds.GetItemString(1, u"stockname"), name.left(50));
        // a text within the limit and a number are taken as they are
        QCOMPARE(ds.SetItem(1, u"stockcode", u"600000"_s), 1);
        QCOMPARE(ds.GetItemString(1, u"stockcode"), u"600000"_s);
        // 2147483647 is 2^31 - 1, the largest value a signed 32-bit number holds, so it must be
        // accepted; the next number up must return -1 and leave this one in place.
        QCOMPARE(ds.SetItem(1, u"id", 2147483647LL), 1);
        QCOMPARE(ds.GetItemString(1, u"id"), u"2147483647"_s);
        // a long is 32 bits wide: a value beyond is refused, not wrapped
        QCOMPARE(ds.SetItem(1, u"id", 2147483648LL), -1);
        QCOMPARE(ds.GetItemString(1, u"id"), u"2147483647"_s);
    }

    void totalsAreWorkedOutOncePerRetrieve()
    {
        // Static, so that the lambda can count without capturing anything. It counts every call of
        // the fee expression, whoever makes it.
        static int evaluations = 0;
        // the summed column is not shown, so only the totals ask for it
        rt::GridDefinition def = fixtures::trades();
        def.computed = {{u"fee"_s, [](const rt::GridRow &r) {
                             ++evaluations;
                             return r[u"tradecount"] * r[u"tradeprice"] * r[u"feerate"];
                         }}};
        // With the column hidden, painting the cells has no reason to work out a fee, so the
        // counter reflects the totals alone.
        def.shown.removeAt(def.shownIndex(u"fee"));
        const QDate day(2024, 3, 5);
        for (int i = 0; i < 50; ++i)
            addTrade(u"c"_s + QString::number(i), 2, day);
        rt::DataWindow dw(def);
        dw.resize(800, 400);
        dw.SetTransObject(m_t.get());
        QCOMPARE(dw.Retrieve({day}), 50L);
        // Reset after the retrieval and before the first showing, so the 50 evaluations expected
        // below are those made from here on.
        evaluations = 0;
        dw.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dw));
        for (int paint = 0; paint < 3; ++paint) {
            // repaint() paints at once, where update() would only queue a paint and might merge
            // several into one. Three paints and three text queries must together cost a single
            // evaluation per row.
            dw.totalsBand()->repaint();
            QCOMPARE(dw.totalText(u"fee_sum"_s), u"500.00"_s);
        }
        // Each fee is 2 * 10 * 0.5 = 10, and 50 rows give the 500.00 above.
        QCOMPARE(evaluations, 50);
        // a change of one value works out that row again, not all of them
        QCOMPARE(dw.SetItem(3, u"tradecount"_s, 4), 1);
        // Row 3 goes from a fee of 10 to 4 * 10 * 0.5 = 20, so the total rises to 510.00. The
        // change may cost two evaluations, 50 to 52, and no more.
        dw.totalsBand()->repaint();
        QCOMPARE(dw.totalText(u"fee_sum"_s), u"510.00"_s);
        QCOMPARE(evaluations, 52);
        // Removing row 1 takes its fee of 10 off the total for one further evaluation, without
        // summing the remaining rows again.
        QCOMPARE(dw.DeleteRow(1), 1);
        QCOMPARE(dw.totalText(u"fee_sum"_s), u"500.00"_s);
        QCOMPARE(evaluations, 53);
        // a new retrieval sums what it read
        addTrade(u"late"_s, 10, day);
        // Neither the changed count nor the deletion was saved, so the database still holds 50
        // trades with a fee of 10. The late one adds 10 * 10 * 0.5 = 50, which makes 550.00 over
        // 51 rows, each evaluated once.
        QCOMPARE(dw.Retrieve({day}), 51L);
        QCOMPARE(dw.totalText(u"fee_sum"_s), u"550.00"_s);
        QCOMPARE(evaluations, 53 + 51);
    }

    // A large grid sums while it retrieves, over a few threads and through a
    // cache of reals; every total must still be the exact row-by-row sum.
    void largeGridTotalsAreTheExactRowByRowSums()
    {
        struct Operands
        {
            QVariant count, price, rate;
            const char *fee; // exact, as the line shows it; empty: no value
        };
        const QVariant none;
        // The order of these rows matters, as the check of the fee texts finds its expected value
        // by position. Among them are negative, zero and very large or small operands, and one row
        // for each operand that can be missing.
        const QList<Operands> table{
            {500, 12.35, 0.003, "18.525"}, // binary floating point would round this down
            {-300, 10.5, 0.0003, "-0.945"},
            {2000000000, 123456789.12, 0.00123456789, "304831575300106.7136"}, // 27 digits
            {1000, 0.333333333333333, 0.001, "0.333333333333"}, // all 15 digits count
            {none, 10.0, 0.003, ""},
            {100, none, 0.003, ""},
            {100, 2.675, none, ""},
            {7, 0.07, 1e-10, "0.000000000049"},
            {3, 2.675, 0.0003, "0.0024075"}, // 2.675 is not a double
            {123, 99.99, 0.00123456789, "15.183666528495"},
            {100, -3.3, 0.003, "-0.99"},
            {0, 5.5, 0.003, "0"},
            {1, 0.7, 1.0, "0.7"},
            {2147483647, 0.01, 0.5, "10737418.235"},
        };
        const int repeats = 800; // 11,200 rows: a large grid
        const QDate day(2024, 3, 5);
        // The table is inserted as a whole each time, so the retrieved rows repeat with a period
        // of 14. The inserts are written out because addTrade fixes the price and the rate.
        for (int i = 0; i < repeats; ++i)
            for (const Operands &o : table)
                QCOMPARE(m_t->execute(u"INSERT INTO RURezadTrade (stockcode, tradecount, "
                                      "tradeprice, feerate, tradetime) VALUES ('c', ?, ?, ?, ?)"_s,
                                      {o.count, o.price, o.rate, day}),
                         0);
        rt::DataStore ds(fixtures::trades());
        ds.SetTransObject(m_t.get());
        QCOMPARE(ds.Retrieve({day}), long(repeats * table.size()));

        // today's way: every operand through its QVariant, summed row after row
        const auto rowByRow = [&ds] {
            // Starts from an exact integer zero, so the total stays exact for as long as the fees
            // added to it are.
            rt::GridNumber total(0LL);
            for (long r = 1; r <= ds.RowCount(); ++r) {
                const auto operand = [&](QStringView c) {
                    return rt::GridNumber::fromVariant(ds.GetItemValue(r, c));
                };
                const rt::GridNumber fee =
                    operand(u"tradecount") * operand(u"tradeprice") * operand(u"feerate");
                // A row missing its count, price or rate has an empty fee. It is passed over, so
                // it neither adds to the total nor makes the total empty.
                if (!fee.isEmpty())
                    total = total + fee;
            }
            return total;
        };
        // Checks that the direct decimal reading of each operand equals the one made through its
        // QVariant. The fee text is then compared with table entry (r - 1) % 14, so row 15 is
        // checked against the first entry again.
        for (long r = 1; r <= ds.RowCount(); ++r) {
            for (QStringView c : {u"tradecount", u"tradeprice", u"feerate"})
                QCOMPARE(ds.GetItemDecimal(r, c),
                         rt::GridNumber::fromVariant(ds.GetItemValue(r, c)));
            QCOMPARE(ds.GetItemString(r, u"fee"),
                     QString::fromLatin1(table.at((r - 1) % table.size()).fee));
        }
        const int feeSum = 1;
        // The sum is taken over the full fees and not over their displayed twelve decimals. The
        // fees of 0.333333333333333 and 15.1836665284953 have digits beyond the twelfth;
        // multiplied by 800 these make the end ...889502106, where summing the shown texts would
        // give ...889501600.
        QCOMPARE(ds.sum(feeSum).toString(), u"243865268830046206.405889502106"_s);
        QVERIFY(ds.sum(feeSum) == rowByRow());

        // a row added and not saved counts, as an int-typed count
        const long added = ds.InsertRow(0);
        QCOMPARE(ds.SetItem(added, u"tradecount"_s, -7), 1);
        QCOMPARE(ds.SetItem(added, u"tradeprice"_s, 2.5), 1);
        QCOMPARE(ds.SetItem(added, u"feerate"_s, 0.002), 1);
        // The new row's fee is -7 * 2.5 * 0.002 = -0.035, which takes the fraction from
        // .405889502106 to .370889502106.
        QCOMPARE(ds.sum(feeSum).toString(), u"243865268830046206.370889502106"_s);

        // more distinct reals than the cache holds: each still reads as itself
        for (int i = 0; i < 20000; ++i) {
            const long r = ds.InsertRow(0);
            QCOMPARE(ds.SetItem(r, u"tradecount"_s, i), 1);
            // Dividing by 7 gives a different price for every i, mostly with a long binary
            // fraction, so a cached value returned for the wrong real would show in the comparison
            // below.
            QCOMPARE(ds.SetItem(r, u"tradeprice"_s, i / 7.0 + 0.01), 1);
            QCOMPARE(ds.SetItem(r, u"feerate"_s, 0.003), 1);
        }
        // Runs over all rows again, the retrieved ones included, so prices read before the 20000
        // new ones came in are checked once more.
        for (long r = 1; r <= ds.RowCount(); ++r)
            QCOMPARE(ds.GetItemDecimal(r, u"tradeprice"),
                     rt::GridNumber::fromVariant(ds.GetItemValue(r, u"tradeprice")));
        QVERIFY(ds.sum(feeSum) == rowByRow());

        // a fee beyond 128-bit scaled integers: the sum keeps the row order
        QCOMPARE(m_t->execute(u"INSERT INTO RURezadTrade (stockcode, tradecount, tradeprice, "
                              "feerate, tradetime) VALUES ('big', 2000000000, 1e30, 0.003, ?)"_s,
                              {day}),
                 0);
        // Retrieving drops the unsaved rows added above, which leaves the 11,200 stored trades and
        // the big one.
        QCOMPARE(ds.Retrieve({day}), long(repeats * table.size() + 1));
        // The big fee is 2000000000 * 1e30 * 0.003 = 6e36. Scaled for just two decimals it would
        // be 6e38, beyond the roughly 1.7e38 of a signed 128-bit integer. Once a sum is inexact,
        // its rounding depends on the order of the additions, so it equals the row-by-row result
        // only if it adds in the same order.
        QVERIFY(!ds.sum(feeSum).isExact());
        QVERIFY(ds.sum(feeSum) == rowByRow());
        QCOMPARE(ds.sum(feeSum).toString(), rowByRow().toString());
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
        // The editor is found by its object name, which is that of the column.
        auto *editor = dw.view()->findChild<QLineEdit *>(u"stockcode"_s);
        QVERIFY(editor);
        QCOMPARE(editor->font().family(), u"Tahoma"_s);

        // a definition without fonts keeps the control's own
        rt::GridDefinition plain = looks(96, 88);
        plain.fonts = {};
        rt::DataWindow other(plain);
        // The comparison is with the application's font for this widget's class, which can differ
        // from the general application font.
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
        // The pie definition has no SELECT and no rows; the title font is already set once the
        // window is constructed.
        rt::DataWindow chart(pie);
        const QFont title = chart.pieView()->chart()->titleFont();
        QCOMPARE(title.family(), u"Tahoma"_s);
        QCOMPARE(title.pointSize(), 12);
        QVERIFY(title.bold());
    }

    // Plain cells are drawn as the style draws them, whether it leaves them
    // blank or not.
    void plainCellsAreDrawnAsTheStyleDrawsThem()
    {
        // Declared outside the loop so that it outlives the windows using it: QWidget::setStyle
        // does not take ownership of the style.
        ShadingStyle shading;
        const rt::GridDefinition def = looks(96, 0);
        for (QStyle *style : {static_cast<QStyle *>(nullptr), static_cast<QStyle *>(&shading)}) {
            rt::DataWindow dw(def);
            dw.resize(400, 300);
            // Without grid lines, a probed pixel can show only the cell's background or its text.
            dw.view()->setShowGrid(false);
            if (style)
                dw.view()->setStyle(style);
            for (int i = 0; i < 3; ++i)
                dw.SetItem(dw.InsertRow(0), u"stockcode"_s, u"600000"_s);
            dw.setReadOnly(true);
            dw.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dw));
            const QImage image = dw.view()->viewport()->grab().toImage();
            // The definition's 96 units are converted in the same way as the row height, so the
            // probes below fall in the middle of the second and third lines.
            const int line = rt::unitsToPixelsY(96);
            const int right = dw.view()->columnWidth(0) - 3;
            // the right end of the second and third lines, away from the text
            for (int y : {line + line / 2, 2 * line + line / 2}) {
                const QColor c = image.pixelColor(right, y);
                // The shade must be there with the shading style and absent with the default one.
                // A delegate that skipped the style for plain cells would fail in the second pass,
                // and one that always filled them would fail in the first.
                QCOMPARE(c == ShadingStyle::shade(), style == &shading);
            }
            // and the text stands on it
            bool dark = false;
            for (int x = 0; x < right && !dark; ++x)
                dark = image.pixelColor(x, line + line / 2).lightness() < 100;
            QVERIFY(dark);
        }
    }

    void cellsStandAtTheTopOfTheirLine_data()
    {
        QTest::addColumn<int>("detail");
        QTest::addColumn<int>("cell");
        // The first row leaves a strip of the line below the cell; the second uses 0, where cell
        // and line have the same height.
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
        // The expected cell height in pixels, with 0 standing for the whole line.
        const int height = cell > 0 ? rt::unitsToPixelsY(cell) : line;
        QCOMPARE(dw.view()->rowHeight(0), line);
        // The image is taken while the window is read-only and before the editor is opened further
        // down, so it shows the cells alone.
        const QImage image = dw.view()->viewport()->grab().toImage();
        const QColor highlight = dw.view()->palette().color(QPalette::Highlight);
        // The inserted rows have no text, so a pixel this far in is plain background.
        const int x = 20;
        QVERIFY(highlighted(image, x, 1, highlight));
        QVERIFY(highlighted(image, x, height - 1, highlight));
        // Skipped when the cell fills the line, since height + 1 would then already lie in the
        // second line.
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
        // Model row 1 is the second line, which starts one line height down. With a cell lower
        // than the line, the editor must begin there too and end at the cell's height, leaving the
        // strip below it uncovered.
        QCOMPARE(editor->geometry().top(), line);
        QCOMPARE(editor->geometry().height(), height);
    }
};

QTEST_MAIN(TestGridPresentation)
#include "tst_gridpresentation.moc"
