/*
 * Checks decimal arithmetic, the text forms of numbers and dates in a grid, and the rewriting of
 * named SQL placeholders as positional ones. Table-driven tests come in pairs: a _data function
 * fills rows, and Qt Test runs the function of the same name once per row, which fetches the
 * columns by their names. Arithmetic results are compared as text, so a lost digit or a leftover
 * trailing zero fails the case. Nothing here opens a window, so the main function at the end needs
 * no GUI.
 */
#include "platform/grid/GridFormat.h"
#include "platform/grid/GridNumber.h"
#include "platform/grid/SqlSelect.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using rt::GridFormat;
using rt::GridNumber;

namespace {

GridNumber num(const char *text)
{
    return GridNumber::fromText(QString::fromLatin1(text));
}

} // namespace

class TestGridFormat : public QObject
{
    Q_OBJECT

private slots:
    void arithmeticIsExactInBase10_data()
    {
        QTest::addColumn<GridNumber>("result");
        QTest::addColumn<QString>("expected");
        const GridNumber fee = GridNumber::fromDouble(0.003);
        // 1000 * 10 * 0.003 is 30, and it has to print as "30", without the decimals the factors
        // brought along.
        QTest::newRow("commission")
            << GridNumber(1000) * GridNumber::fromDouble(10.0) * fee << u"30"_s;
        // 10000 plus 0.3 percent (30) plus 0.1 percent (10) makes 10040.
        QTest::newRow("cost") << GridNumber(10000) + GridNumber(10000) * fee +
                                     GridNumber(10000) * GridNumber::fromDouble(0.001)
                              << u"10040"_s;
        // As doubles this sum is 0.30000000000000004, so the case fails if the addition is done in
        // binary.
        QTest::newRow("tenths") << GridNumber::fromDouble(0.1) + GridNumber::fromDouble(0.2)
                                << u"0.3"_s;
        // 0.003f widened to double is about 0.003000000026. The product is 3 only if fromDouble
        // drops the digits a float cannot carry.
        QTest::newRow("single precision rate")
            << GridNumber::fromDouble(double(0.003f)) * GridNumber(1000) << u"3"_s;
        QTest::newRow("subtraction below zero") << num("1.5") - num("2.25") << u"-0.75"_s;
        QTest::newRow("exponent form") << num("1e-05") * num("2E+3") << u"0.02"_s;
        // The product has 44 digits, while 128 bits hold about 38. The added 1000 sits at the very
        // low end and must still come out.
        QTest::newRow("beyond 128 bits") << num("123456789") * num("1e35") + GridNumber(1000)
                                         << u"123456789"_s + QString(31, u'0') + u"1000"_s;
        // The intermediate product 1e-24 needs 24 decimals; cutting it to fewer would turn the
        // final 1 into 0.
        QTest::newRow("many decimals")
            << num("0.000000000001") * num("0.000000000001") * num("1e24") << u"1"_s;
        QTest::newRow("division") << num("1") / num("4") << u"0.25"_s;
        // A missing operand makes the whole product missing, not 0.
        QTest::newRow("empty operand") << GridNumber(5) * GridNumber() << QString();
        QTest::newRow("division by zero") << num("1") / num("0") << QString();
        QTest::newRow("text that is no number") << num("12a") << QString();
    }
    void arithmeticIsExactInBase10()
    {
        QFETCH(GridNumber, result);
        QFETCH(QString, expected);
        QCOMPARE(result.isEmpty(), expected.isEmpty());
        QCOMPARE(result.toString(), expected);
    }

    void numberFormats_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("separators") << u"1234.5"_s << u"#,##0.00"_s << u"1,234.50"_s;
        QTest::newRow("no separators") << u"1234.5"_s << u"#####0.00"_s << u"1234.50"_s;
        QTest::newRow("six places") << u"10040"_s << u"######0.00"_s << u"10040.00"_s;
        QTest::newRow("millions") << u"-12345678.9"_s << u"#,##0.00"_s << u"-12,345,678.90"_s;
        QTest::newRow("below one") << u"0.5"_s << u"#,##0.00"_s << u"0.50"_s;
        QTest::newRow("half rounds up") << u"0.005"_s << u"#####0.00"_s << u"0.01"_s;
        // Halves go away from zero on both sides, so -0.005 becomes -0.01 and not 0.00.
        QTest::newRow("half rounds away below zero") << u"-0.005"_s << u"#####0.00"_s << u"-0.01"_s;
        // The sign is settled after rounding: -0.001 rounds to zero and loses its minus.
        QTest::newRow("no minus for a zero") << u"-0.001"_s << u"#####0.00"_s << u"0.00"_s;
        // The percent sign scales by 100 before the decimals are applied, so 0.25 shows as 25.00%.
        QTest::newRow("percent") << u"0.25"_s << u"0.00%"_s << u"25.00%"_s;
        QTest::newRow("whole percent") << u"1"_s << u"0.00%"_s << u"100.00%"_s;
        QTest::newRow("general") << u"12.350"_s << u"[general]"_s << u"12.35"_s;
        QTest::newRow("huge") << u"1e40"_s << u"#####0.00"_s
                              << u"10000000000000000000000000000000000000000.00"_s;
        QTest::newRow("empty") << QString() << u"#,##0.00"_s << QString();
    }
    void numberFormats()
    {
        QFETCH(QString, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(GridFormat::number(GridNumber::fromText(value), format), expected);
    }

    void storedValuesShowInTheirGeneralForm()
    {
        QCOMPARE(GridFormat::value(12.35, rt::ColumnType::Real, u"[general]"), u"12.35"_s);
        QCOMPARE(GridFormat::value(1000LL, rt::ColumnType::Long, u"[general]"), u"1000"_s);
        QCOMPARE(GridFormat::value(QVariant(), rt::ColumnType::Real, u"#,##0.00"), QString());
        // The stored text is padded but the shown form is not: month 03 becomes 3 and hour 00
        // becomes 0, while minutes and seconds keep two digits.
        QCOMPARE(GridFormat::value(u"2024-03-05 00:00:00"_s, rt::ColumnType::DateTime,
                                   u"[shortdate] [time]"),
                 u"2024/3/5 0:00:00"_s);
        QCOMPARE(GridFormat::value(u"2010-11-25 14:05:09"_s, rt::ColumnType::DateTime,
                                   u"[shortdate] [time]"),
                 u"2010/11/25 14:05:09"_s);
    }

    void datesThroughTheMask_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QDate>("date");
        QTest::newRow("a day") << u"yyyy/mm/dd"_s << u"2024/03/05"_s << true << QDate(2024, 3, 5);
        QTest::newRow("upper-case mask")
            << u"YYYY/MM/DD"_s << u"2024/03/05"_s << true << QDate(2024, 3, 5);
        QTest::newRow("leap day") << u"yyyy/mm/dd"_s << u"2024/02/29"_s << true
                                  << QDate(2024, 2, 29);
        QTest::newRow("no leap day") << u"yyyy/mm/dd"_s << u"2023/02/29"_s << false << QDate();
        QTest::newRow("day 31 of a 30-day month")
            << u"yyyy/mm/dd"_s << u"2024/04/31"_s << false << QDate();
        QTest::newRow("month 0") << u"yyyy/mm/dd"_s << u"2024/00/10"_s << false << QDate();
        QTest::newRow("half typed") << u"yyyy/mm/dd"_s << u"2024/03/"_s << false << QDate();
        // An underscore is a place not yet typed. One inside a started date refuses the whole
        // entry, whereas a mask of nothing but blanks is accepted as "no date".
        QTest::newRow("blank places in between")
            << u"yyyy/mm/dd"_s << u"2024/_3/05"_s << false << QDate();
        QTest::newRow("nothing typed") << u"yyyy/mm/dd"_s << u"____/__/__"_s << true << QDate();
    }
    void datesThroughTheMask()
    {
        QFETCH(QString, mask);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QDate, date);
        // Starts as a valid date, so the "nothing typed" row passes only if the call really
        // overwrites it with a null date.
        QDate got(1999, 1, 1);
        QCOMPARE(GridFormat::parseMaskedDate(mask, typed, got), accepted);
        if (accepted)
            QCOMPARE(got, date);
    }

    void namedPlaceholdersBecomePositional()
    {
        const auto s = rt::SqlSelect::parse(
            u"SELECT a FROM t WHERE d = :day AND x = ':not' AND y = :dir AND z = :day"_s);
        QVERIFY(s.isValid());
        // The quoted ':not' is text and stays; only the three placeholders outside quotes turn
        // into question marks.
        QCOMPARE(s.positional(),
                 u"SELECT a FROM t WHERE d = ? AND x = ':not' AND y = ? AND z = ?"_s);
        // One name per question mark, in order and with repeats, so values can be bound by
        // position: day fills the first and the third.
        QCOMPARE(s.names(), (QStringList{u"day"_s, u"dir"_s, u"day"_s}));
        QVERIFY(!rt::SqlSelect::parse(u"SELECT 'open FROM t"_s).isValid());
    }
};

QTEST_GUILESS_MAIN(TestGridFormat)
#include "tst_gridformat.moc"
