/*
 * Checks the four ChargeRates lookups against small rate tables, written to a new database for
 * each test function and data row. A data row names a fixture, a charge class, a direction and a
 * day; store() commits the fixture, lookUp() picks the function, and the result is compared as
 * text and as an exact decimal. The rows pin down one rule: the newest usetime of the class before
 * the day is chosen first, whatever its direction, and only then is a row for the wanted direction
 * looked for on that date. If there is none, or the statement fails, the rate is 0.
 */
#include "TestWorkDir.h"
#include "ledger/ChargeRates.h"
#include "platform/db/Transaction.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kFee = u"手续费"_s;
const QString kTax = u"印花税"_s;
const QString kBuy = u"买进"_s;
const QString kSell = u"卖出"_s;

struct RateRow
{
    QString chargeClass;
    // A QVariant, like direction below, so that a fixture can store NULL or an empty text as well
    // as a real value.
    QVariant rate;
    QDate usetime;
    QVariant direction;
};

// Small rate tables, each showing one side of the rule.
QList<RateRow> fixture(const QString &name)
{
    // The April date has a sell row only. On 2 April selling gives 0.002, while buying finds no
    // row on that newest date and gives 0; it does not fall back to the 0.003 of March.
    if (name == u"march april")
        return {{kFee, 0.003, {2024, 3, 1}, kBuy},
                {kFee, 0.003, {2024, 3, 1}, kSell},
                {kFee, 0.002, {2024, 4, 1}, kSell}};
    // The April row has an empty direction and the May row NULL. They still count as the newest
    // date of the class but match no direction, so the rate drops to 0 until a later date brings a
    // matching row.
    if (name == u"empty direction")
        return {{kTax, 0.001, {2024, 3, 1}, kBuy},
                {kTax, 0.001, {2024, 3, 1}, kSell},
                {kTax, 0.002, {2024, 4, 1}, u""_s},
                {kTax, 0.0015, {2024, 5, 1}, QVariant()},
                {kTax, 0.0005, {2024, 6, 1}, kSell}};
    // the 2023 cut of the seller's stamp duty, entered dated the day it was announced
    if (name == u"stamp duty 2023")
        return {{kTax, 0.001, {2008, 9, 19}, kSell},
                {kTax, 0.0005, {2023, 8, 27}, kSell},
                {kFee, 0.00025, {2015, 8, 1}, kBuy},
                {kFee, 0.00025, {2015, 8, 1}, kSell}};
    if (name == u"shared date")
        return {{kFee, 0.003, {2024, 3, 1}, kBuy},
                {kFee, 0.0025, {2024, 3, 1}, kBuy},
                {kFee, 0.004, {2024, 3, 1}, kSell},
                {kFee, 0.0035, {2024, 3, 1}, kSell},
                {kFee, 0.001, {2024, 3, 1}, kBuy}};
    if (name == u"empty rate")
        return {{kFee, QVariant(), {2024, 3, 1}, kBuy}, {kTax, u""_s, {2024, 3, 1}, kBuy}};
    // a single-precision value as a driver widens it
    if (name == u"single precision")
        return {{kFee, double(0.003f), {2024, 3, 1}, kBuy},
                {kTax, double(0.0005f), {2024, 3, 1}, kBuy}};
    // Any other name gives an empty table. The rows named "none" rely on this, but a misspelt
    // fixture name ends here too, without an error.
    return {};
}

using LookUp = rt::Decimal (*)(rt::Transaction &, const QDate &);

// Only kFee and kBuy are compared: any other class is taken as stamp tax and any other direction
// as selling.
LookUp lookUp(const QString &chargeClass, const QString &direction)
{
    if (chargeClass == kFee)
        return direction == kBuy ? ChargeRates::commissionForBuying
                                 : ChargeRates::commissionForSelling;
    return direction == kBuy ? ChargeRates::stampTaxForBuying : ChargeRates::stampTaxForSelling;
}

} // namespace

class TestChargeRates : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorkDir> wd;
    std::unique_ptr<rt::Transaction> sqlca;

    // Inserts in list order, because the "shared date" rows are told apart by which was entered
    // last, and commits before the lookup. usetime gets the time 00:00, the first moment of its
    // day.
    void store(const QList<RateRow> &rows)
    {
        for (const RateRow &r : rows)
            QCOMPARE(sqlca->execute(
                         u"INSERT INTO RURezadRate (class, rate, usetime, direction) "
                         u"VALUES (?, ?, ?, ?)"_s,
                         {r.chargeClass, r.rate, QDateTime(r.usetime, QTime(0, 0)), r.direction}),
                     0);
        QCOMPARE(sqlca->commit(), 0);
    }

private slots:
    void init()
    {
        wd = std::make_unique<TestWorkDir>();
        sqlca = std::make_unique<rt::Transaction>();
        QCOMPARE(TestWorkDir::connect(*sqlca), 0);
    }
    void cleanup()
    {
        // The transaction goes first, while the work directory with its database file is still
        // there.
        sqlca.reset();
        wd.reset();
    }

    void rateInForceOnADay_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("chargeClass");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("expected");

        for (const QString &c : {kFee, kTax})
            for (const QString &d : {kBuy, kSell})
                QTest::addRow("empty table: %s %s", qPrintable(c), qPrintable(d))
                    << u"none"_s << c << d << QDate(2024, 4, 2) << u"0"_s;

        const QString ma = u"march april"_s;
        QTest::newRow("buy after a sell-only date gets 0")
            << ma << kFee << kBuy << QDate(2024, 4, 2) << u"0"_s;
        QTest::newRow("sell after its own date")
            << ma << kFee << kSell << QDate(2024, 4, 2) << u"0.002"_s;
        // The date must be earlier than the day, not equal to it: on 1 April the newest earlier
        // date is 1 March, so both directions still get 0.003.
        QTest::newRow("buy on the day of a new rate")
            << ma << kFee << kBuy << QDate(2024, 4, 1) << u"0.003"_s;
        QTest::newRow("sell on the day of a new rate")
            << ma << kFee << kSell << QDate(2024, 4, 1) << u"0.003"_s;
        QTest::newRow("buy on the first date") << ma << kFee << kBuy << QDate(2024, 3, 1) << u"0"_s;
        QTest::newRow("sell before any date") << ma << kFee << kSell << QDate(2024, 2, 1) << u"0"_s;
        QTest::newRow("the other class has no rows")
            << ma << kTax << kSell << QDate(2024, 4, 2) << u"0"_s;

        const QString ed = u"empty direction"_s;
        QTest::newRow("before the empty direction")
            << ed << kTax << kBuy << QDate(2024, 4, 1) << u"0.001"_s;
        QTest::newRow("empty text direction, buy")
            << ed << kTax << kBuy << QDate(2024, 4, 2) << u"0"_s;
        QTest::newRow("empty text direction, sell")
            << ed << kTax << kSell << QDate(2024, 4, 2) << u"0"_s;
        QTest::newRow("no direction, sell") << ed << kTax << kSell << QDate(2024, 5, 2) << u"0"_s;
        QTest::newRow("a later date of the sell direction")
            << ed << kTax << kSell << QDate(2024, 6, 2) << u"0.0005"_s;
        QTest::newRow("the later date has no buy row")
            << ed << kTax << kBuy << QDate(2024, 6, 2) << u"0"_s;

        const QString sd = u"stamp duty 2023"_s;
        QTest::newRow("sell on the day of the cut")
            << sd << kTax << kSell << QDate(2023, 8, 27) << u"0.001"_s;
        QTest::newRow("sell the day after the cut")
            << sd << kTax << kSell << QDate(2023, 8, 28) << u"0.0005"_s;
        QTest::newRow("sell on the 2008 date")
            << sd << kTax << kSell << QDate(2008, 9, 19) << u"0"_s;
        QTest::newRow("sell the day after the 2008 date")
            << sd << kTax << kSell << QDate(2008, 9, 20) << u"0.001"_s;
        QTest::newRow("buys pay no stamp duty")
            << sd << kTax << kBuy << QDate(2023, 8, 28) << u"0"_s;
        // The newest date is sought within one class, so the stamp duty row of 2023 does not hide
        // the commission rows of 2015.
        QTest::newRow("commission is its own class")
            << sd << kFee << kSell << QDate(2023, 8, 28) << u"0.00025"_s;

        const QString sh = u"shared date"_s;
        QTest::newRow("the latest entered buy row")
            << sh << kFee << kBuy << QDate(2024, 3, 2) << u"0.001"_s;
        QTest::newRow("the latest entered sell row")
            << sh << kFee << kSell << QDate(2024, 3, 2) << u"0.0035"_s;

        QTest::newRow("no rate value")
            << u"empty rate"_s << kFee << kBuy << QDate(2024, 3, 2) << u"0"_s;
        QTest::newRow("empty rate text")
            << u"empty rate"_s << kTax << kBuy << QDate(2024, 3, 2) << u"0"_s;

        // 0.003 in single precision widens to about 0.003000000026, so the lookup has to round it
        // for the exact comparison to hold.
        QTest::newRow("single precision commission")
            << u"single precision"_s << kFee << kBuy << QDate(2024, 3, 2) << u"0.003"_s;
        QTest::newRow("single precision stamp tax")
            << u"single precision"_s << kTax << kBuy << QDate(2024, 3, 2) << u"0.0005"_s;

        QTest::newRow("no day") << ma << kFee << kSell << QDate() << u"0"_s;
    }
    void rateInForceOnADay()
    {
        QFETCH(QString, table);
        QFETCH(QString, chargeClass);
        QFETCH(QString, direction);
        QFETCH(QDate, day);
        QFETCH(QString, expected);
        store(fixture(table));
        const rt::Decimal rate = lookUp(chargeClass, direction)(*sqlca, day);
        QCOMPARE(rt::decimalToString(rate), expected);
        // exactly, not merely close: the rate enters money sums
        QVERIFY(rate == rt::Decimal(expected.toStdString()));
    }

    void aFailingStatementGivesZero()
    {
        // A lookup that works comes first, so the zeros after the table is dropped come from the
        // failing statement and not from an empty table.
        store(fixture(u"march april"_s));
        QCOMPARE(rt::decimalToString(ChargeRates::commissionForSelling(*sqlca, {2024, 4, 2})),
                 u"0.002"_s);
        QCOMPARE(sqlca->execute(u"DROP TABLE RURezadRate"_s), 0);
        for (const QString &c : {kFee, kTax})
            for (const QString &d : {kBuy, kSell})
                QVERIFY(lookUp(c, d)(*sqlca, {2024, 4, 2}) == 0);
        // The lookups answer a failure with a plain 0; the error can still be read from SQLCode.
        QVERIFY(sqlca->SQLCode != 0);
        sqlca->rollback();
    }
};

QTEST_MAIN(TestChargeRates)
#include "tst_chargerates.moc"
