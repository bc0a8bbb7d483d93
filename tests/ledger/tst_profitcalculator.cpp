/*
 * Drives the profit calculator page as a user would: types into its fields, clicks the button and
 * compares the result labels. Before each test a fresh work directory gets four rate rows, a
 * connected transaction is published through the global dz::sqlca, and the page is built on top.
 * Rates therefore come from the database, not from the test's input. The data table gives typed
 * texts with expected texts, so number parsing, rate lookup by date and formatting are checked
 * together. Refusals are seen through blank results and the message recorder.
 */
#include "TestWorkDir.h"
#include "ledger/ProfitCalculator.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MessageService.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

// Rates in force: commission 0.003 both ways from 2010-01-02, stamp tax on
// selling 0.001 from 2010-01-02 and 0.002 from 2010-06-02.
class TestProfitCalculator : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorkDir> wd;
    // Members are destroyed in reverse order, so this order matches cleanup: recorder, page,
    // transaction, then the directory.
    std::unique_ptr<rt::Transaction> sqlca;
    std::unique_ptr<QWidget> page;
    // Not owned here: the page is passed as its parent, so this pointer dangles once page is
    // reset.
    ProfitCalculator *calc = nullptr;
    std::unique_ptr<rt::MessageRecorder> boxes;

private slots:
    void init()
    {
        wd = std::make_unique<TestWorkDir>();
        // The four rows must exist before any calculation. Each takes effect the day after its
        // usetime, so the 2010-06-01 row first counts on 2010-06-02. Stamp tax has rows for the
        // selling direction only, so buying is never taxed.
        for (const char *row : {"'手续费', 0.003, '2010-01-01 00:00:00', '买进'",
                                "'手续费', 0.003, '2010-01-01 00:00:00', '卖出'",
                                "'印花税', 0.001, '2010-01-01 00:00:00', '卖出'",
                                "'印花税', 0.002, '2010-06-01 00:00:00', '卖出'"})
            QVERIFY(TestWorkDir::exec(
                wd->databaseFile(),
                u"INSERT INTO RURezadRate (class, rate, usetime, direction) VALUES ("_s +
                    QString::fromUtf8(row) + u")"_s));
        sqlca = std::make_unique<rt::Transaction>();
        QCOMPARE(TestWorkDir::connect(*sqlca), 0);
        // The calculator is given no connection of its own, so the global has to point to an open
        // one before it is used.
        dz::sqlca = sqlca.get();
        page = std::make_unique<QWidget>();
        calc = new ProfitCalculator(page.get());
        boxes = std::make_unique<rt::MessageRecorder>();
    }
    void cleanup()
    {
        // The page goes while the transaction still exists, and the global is cleared before its
        // target is freed. The directory goes last because it holds the database file.
        boxes.reset();
        page.reset();
        dz::sqlca = nullptr;
        sqlca.reset();
        wd.reset();
    }

    void controlsBeforeTheFirstCalculation()
    {
        QCOMPARE(page->findChild<QGroupBox *>(u"gb_3"_s)->title(),
                 u"计算器(可以计算出收益和费率成本)"_s);
        QCOMPARE(calc->st_income->text(), u"收益："_s);
        QCOMPARE(calc->st_fee->text(), u"手续费："_s);
        QCOMPARE(calc->st_tax->text(), u"印花税："_s);
        QCOMPARE(calc->cb_calculate->text(), u"计算"_s);
        QVERIFY(calc->sle_stockcount->font().bold());
        QVERIFY(!calc->st_6->font().bold());
        // the date fields take digits only, the slashes stand in the mask
        QTest::keyClicks(calc->em_buytime, u"2010a0301"_s);
        QCOMPARE(calc->em_buytime->text(), u"2010/03/01"_s);
        // Tab walks count, buy price, buy date, sell price, sell date, button
        QList<QWidget *> order;
        // The focus chain is a ring that also holds widgets Tab skips, hence the filter on focus
        // policy. It starts at the count field itself and stops after six hits; with fewer tab
        // stops it would come round and repeat one, failing the comparison.
        for (QWidget *w = calc->sle_stockcount; order.size() < 6; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus)
                order << w;
        QCOMPARE(order,
                 (QList<QWidget *>{calc->sle_stockcount, calc->sle_buyprice, calc->em_buytime,
                                   calc->sle_saleprice, calc->em_saletime, calc->cb_calculate}));
    }

    void calculation_data()
    {
        // Inputs are kept as text so that rows can also type what is no number or no date.
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("buyprice");
        QTest::addColumn<QString>("buytime");
        QTest::addColumn<QString>("saleprice");
        QTest::addColumn<QString>("saletime");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("tax");
        // An empty income marks a refused count; calculation() then expects one message box.
        QTest::addColumn<QString>("income");
        QTest::newRow("all empty")
            << u""_s << u""_s << u""_s << u""_s << u""_s << u"0"_s << u"0"_s << u"0"_s;
        // Fee 10000 × 0.003 + 11000 × 0.003 = 63, tax 11000 × 0.001 = 11, income 1000 - 63 - 11 =
        // 926.
        QTest::newRow("round trip") << u"1000"_s << u"10.00"_s << u"20100301"_s << u"11.00"_s
                                    << u"20100302"_s << u"63"_s << u"11"_s << u"926"_s;
        QTest::newRow("loss") << u"1000"_s << u"10.00"_s << u"20100301"_s << u"9.50"_s
                              << u"20100302"_s << u"58.5"_s << u"9.5"_s << u"-568"_s;
        // a rate dated on a day applies from the next day on
        QTest::newRow("on the rate day") << u"1000"_s << u"10"_s << u"20100101"_s << u"11"_s
                                         << u"20100101"_s << u"0"_s << u"0"_s << u"1000"_s;
        // Buying on 2010-01-01 is free of commission, so only the selling leg pays: 11000 × 0.003
        // = 33.
        QTest::newRow("buy leg on the rate day") << u"1000"_s << u"10"_s << u"20100101"_s << u"11"_s
                                                 << u"20100102"_s << u"33"_s << u"11"_s << u"956"_s;
        // only the sell date crosses the stamp-tax change
        QTest::newRow("sell on the change day") << u"1000"_s << u"10"_s << u"20100301"_s << u"11"_s
                                                << u"20100601"_s << u"63"_s << u"11"_s << u"926"_s;
        // One day later the tax doubles to 11000 × 0.002 = 22, and income falls from 926 to 915.
        QTest::newRow("sell after the change") << u"1000"_s << u"10"_s << u"20100301"_s << u"11"_s
                                               << u"20100602"_s << u"63"_s << u"22"_s << u"915"_s;
        // Without a date no rate applies, so the plain price difference is left.
        QTest::newRow("no dates") << u"1000"_s << u"10"_s << u""_s << u"11"_s << u""_s << u"0"_s
                                  << u"0"_s << u"1000"_s;
        // February 30 counts like a missing date: the buying leg costs nothing, the selling leg is
        // charged as usual.
        QTest::newRow("impossible day") << u"1000"_s << u"10"_s << u"20100230"_s << u"11"_s
                                        << u"20100302"_s << u"33"_s << u"11"_s << u"956"_s;
        // Unreadable numbers count as zero without a message, and a comma is no decimal point:
        // "1,5" is not 1.5.
        QTest::newRow("not numbers") << u"many"_s << u"ten"_s << u"20100301"_s << u"1,5"_s
                                     << u"20100302"_s << u"0"_s << u"0"_s << u"0"_s;
        // amounts past what binary floating point holds exactly
        QTest::newRow("large amounts")
            << u"32767"_s << u"99999.99"_s << u"20100301"_s << u"99999.99"_s << u"20100302"_s
            << u"19660198.03398"_s << u"3276699.67233"_s << u"-22936897.70631"_s;
        // Charges take the sign of the count: -100 bought at 10 and sold at 11 gives -100 + 6.3 +
        // 1.1 = -92.6.
        QTest::newRow("negative count") << u"-100"_s << u"10"_s << u"20100301"_s << u"11"_s
                                        << u"20100302"_s << u"-6.3"_s << u"-1.1"_s << u"-92.6"_s;
        // The lowest count accepted; together with 32767 above it marks both ends of the range.
        QTest::newRow("smallest count")
            << u"-32768"_s << u"0"_s << u""_s << u"1"_s << u""_s << u"0"_s << u"0"_s << u"-32768"_s;
        // a count beyond 16 bits is refused, not wrapped into another count
        QTest::newRow("count too large") << u"32768"_s << u"10"_s << u"20100301"_s << u"11"_s
                                         << u"20100302"_s << u""_s << u""_s << u""_s;
        QTest::newRow("count too small") << u"-32769"_s << u"10"_s << u"20100301"_s << u"11"_s
                                         << u"20100302"_s << u""_s << u""_s << u""_s;
        // Too long even for a 64-bit integer, yet it must be refused like the others and not read
        // as zero.
        QTest::newRow("count far too large")
            << u"99999999999999999999"_s << u"10"_s << u"20100301"_s << u"11"_s << u"20100302"_s
            << u""_s << u""_s << u""_s;
    }
    void calculation()
    {
        QFETCH(QString, count);
        QFETCH(QString, buyprice);
        QFETCH(QString, buytime);
        QFETCH(QString, saleprice);
        QFETCH(QString, saletime);
        QFETCH(QString, fee);
        QFETCH(QString, tax);
        QFETCH(QString, income);
        QTest::keyClicks(calc->sle_stockcount, count);
        QTest::keyClicks(calc->sle_buyprice, buyprice);
        QTest::keyClicks(calc->em_buytime, buytime);
        QTest::keyClicks(calc->sle_saleprice, saleprice);
        QTest::keyClicks(calc->em_saletime, saletime);
        calc->cb_calculate->click();
        // Results use an ASCII colon and their own spacing, unlike the full-width colon shown
        // before the first click, so the two states can't be confused.
        QCOMPARE(calc->st_fee->text(), u"手续费:"_s + fee);
        QCOMPARE(calc->st_tax->text(), u"印花税: "_s + tax);
        QCOMPARE(calc->st_income->text(), u" 收益:"_s + income);
        // the inputs keep what was typed; a refused count is told
        QCOMPARE(calc->sle_stockcount->text(), count);
        QCOMPARE(boxes->shown.size(), income.isEmpty() ? 1 : 0);
    }

    void everyClickCalculatesAfresh()
    {
        // 99999 is over the limit, so the first click leaves the income blank. The second must
        // recover from that: 1000 × (11 - 10) = 1000, with no dates and so no charges.
        QTest::keyClicks(calc->sle_stockcount, u"99999"_s);
        calc->cb_calculate->click();
        QCOMPARE(calc->st_income->text(), u" 收益:"_s);
        calc->sle_stockcount->setText(u"1000"_s);
        calc->sle_buyprice->setText(u"10"_s);
        calc->sle_saleprice->setText(u"11"_s);
        calc->cb_calculate->click();
        QCOMPARE(calc->st_income->text(), u" 收益:1000"_s);
    }
};

QTEST_MAIN(TestProfitCalculator)
#include "tst_profitcalculator.moc"
