/*
 * Tests the stock look-up of the main window from the typed text to its effects. A match by code
 * or by name opens the quote page in a recorded browser and may append a history row; a miss shows
 * one message and changes nothing else. The tests also cover the choice of quote site, clicks on
 * the history list and the registration of the main window for other pages. Appended rows stay
 * pending on the shared connection, so the shown and the durable history are checked apart.
 */
#include "QuotesFixture.h"
#include "WindowTestMain.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "shell/BasicDataPage.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Gives the expected Sina address: a leading 0 means sz, anything else sh, so 000001 becomes
// sz000001 and 6x0y becomes sh6x0y. It escapes nothing, so the test with quote marks spells its
// address out.
QString sina(const QString &code)
{
    const QString market = code.startsWith(u'0') ? u"sz"_s : u"sh"_s;
    return u"http://finance.sina.com.cn/realstock/company/"_s + market + code + u"/nc.shtml"_s;
}

} // namespace

class TestQuoteLookup : public QObject
{
    Q_OBJECT

    QuotesFixture f;

    // Sets the search mode on each call, so a test that mixes code and name look-ups does not
    // inherit the mode of the one before. Enter and the button are separate ways in, and for an
    // unknown code they give different messages.
    void lookUp(const QString &text, bool byName = false, bool enter = false)
    {
        (byName ? f.win->rb_name : f.win->rb_code)->click();
        f.win->sle_stock->setText(text);
        if (enter)
            QTest::keyClick(f.win->sle_stock, Qt::Key_Return);
        else
            f.win->cb_findstock->click();
    }
    // DataWindow rows count from 1 and model rows from 0, so row 3 is index 2. The point is in
    // viewport coordinates, and the click has to be sent to the viewport.
    QPoint rowCentre(long row) const
    {
        rt::DataWindow *dw = f.win->dw_stockrecord;
        return dw->view()->visualRect(dw->model()->index(int(row - 1), 0)).center();
    }

private slots:
    void init()
    {
        f.setUp();
        // Two plain stocks, then 6x0y/Axy as bait for wildcards, then one whose code and name hold
        // a quote mark, % and _. A doubled quote in SQL stands for one, so the last pair is stored
        // as 6'%_ and O'N%_.
        f.run({u"INSERT INTO RURezad (stockcode, stockname) VALUES ('600000', '浦发银行')"_s,
               u"INSERT INTO RURezad (stockcode, stockname) VALUES ('000001', '平安银行')"_s,
               u"INSERT INTO RURezad (stockcode, stockname) VALUES ('6x0y', 'Axy')"_s,
               u"INSERT INTO RURezad (stockcode, stockname) VALUES ('6''%_', 'O''N%_')"_s});
    }
    void cleanup() { f.tearDown(); }

    void codeLookupTrimsForTheComparisonOnly()
    {
        lookUp(u"  000001 "_s);
        QCOMPARE(f.messages(), QStringList());
        QCOMPARE(f.browser.opened, QStringList{sina(u"000001"_s)});
        QCOMPARE(f.history(), QStringList{u"000001 平安银行"_s});
        // The edit keeps its blanks, while the address and the history above carry the code
        // without them.
        QCOMPARE(f.win->sle_stock->text(), u"  000001 "_s);
    }

    void unknownStocksChangeNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("byName");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("message");
        // A code that is not found has a longer message for the button than for Enter; for names
        // both ways share one text.
        const QString code = u"----无此股票,请检查是否为空或输入错误!"_s;
        const QString codeEnter = u"----无此股票,请检查!"_s;
        const QString name = u"----无此股票名称,请检查!"_s;
        QTest::newRow("empty code, button") << QString() << false << false << code;
        QTest::newRow("empty code, Enter") << QString() << false << true << codeEnter;
        QTest::newRow("blanks only, button") << u"   "_s << false << false << code;
        QTest::newRow("unknown code, Enter") << u"999999"_s << false << true << codeEnter;
        // This code does exist in the table, so it is only the search by name that makes it
        // unknown.
        QTest::newRow("a code taken as a name, button") << u"600000"_s << true << false << name;
        QTest::newRow("a code taken as a name, Enter") << u"600000"_s << true << true << name;
        QTest::newRow("empty name") << QString() << true << false << name;
        // the stored texts hold % and _: neither may act as a pattern
        QTest::newRow("underscore is no wildcard") << u"6x0_"_s << false << false << code;
        // As a LIKE pattern 6x% would find 6x0y, just as 6x0_ would. The two rows below do the
        // same with the name Axy.
        QTest::newRow("percent is no wildcard") << u"6x%"_s << false << false << code;
        QTest::newRow("name percent") << u"A%"_s << true << true << name;
        QTest::newRow("name underscore") << u"A_y"_s << true << false << name;
    }
    void unknownStocksChangeNothing()
    {
        QFETCH(QString, text);
        QFETCH(bool, byName);
        QFETCH(bool, enter);
        QFETCH(QString, message);
        lookUp(text, byName, enter);
        QCOMPARE(f.messages(), QStringList{u"提示: "_s + message});
        QCOMPARE(f.browser.opened, QStringList());
        // The table is counted as well as the shown list, so a row inserted without a refresh
        // would not slip through.
        QCOMPARE(f.historyCount(), 0);
        QCOMPARE(f.history(), QStringList());
    }

    void quoteMarksAndPatternsMatchExactly()
    {
        lookUp(u"6'%_"_s);
        // The leading blank shows that names are trimmed too before they are compared.
        lookUp(u" O'N%_"_s, true, true);
        QCOMPARE(f.messages(), QStringList());
        QCOMPARE(f.browser.opened.size(), 2);
        // In the address the quote mark becomes %27 and the percent sign %25, while the underscore
        // stays. The code starts with 6, hence sh.
        QCOMPARE(f.browser.opened[0],
                 u"http://finance.sina.com.cn/realstock/company/sh6%27%25_/nc.shtml"_s);
        QCOMPARE(f.browser.opened[1], f.browser.opened[0]);
        // the name was in the history already by the code look-up
        QCOMPARE(f.history(), QStringList{u"6'%_ O'N%_"_s});
    }

    void appendRules()
    {
        // by code: a row on every success, the newest on top
        lookUp(u"600000"_s);
        lookUp(u"000001"_s, false, true);
        lookUp(u"600000"_s);
        QCOMPARE(f.history(),
                 (QStringList{u"600000 浦发银行"_s, u"000001 平安银行"_s, u"600000 浦发银行"_s}));
        // by name: the quote opens every time, the row only for a new name
        lookUp(u"浦发银行"_s, true);
        lookUp(u"Axy"_s, true, true);
        lookUp(u"Axy"_s, true);
        // Six look-ups give six openings, but only four rows: 浦发银行 was in the history already
        // through its code, and the second Axy finds the first.
        QCOMPARE(f.browser.opened,
                 (QStringList{sina(u"600000"_s), sina(u"000001"_s), sina(u"600000"_s),
                              sina(u"600000"_s), sina(u"6x0y"_s), sina(u"6x0y"_s)}));
        QCOMPARE(f.history(), (QStringList{u"6x0y Axy"_s, u"600000 浦发银行"_s,
                                           u"000001 平安银行"_s, u"600000 浦发银行"_s}));
        // a renamed stock: the old name in the history does not block the new one
        f.run({u"UPDATE RURezad SET stockname = 'Bxy' WHERE stockcode = '6x0y'"_s});
        // The history holds 6x0y under the name Axy. The test for an existing row goes by the
        // name, so Bxy counts as new and becomes the fifth row.
        lookUp(u"Bxy"_s, true);
        QCOMPARE(f.history().value(0), u"6x0y Bxy"_s);
        QCOMPARE(f.history().size(), 5);
        QCOMPARE(f.messages(), QStringList());
    }

    void keysOtherThanEnterOnlyEdit()
    {
        QTest::keyClicks(f.win->sle_stock, u"600000"_s);
        QCOMPARE(f.win->sle_stock->text(), u"600000"_s);
        QVERIFY(f.browser.opened.isEmpty() && f.boxes->shown.isEmpty());
        // A default button could react to Enter as well as the edit. The single address and single
        // row at the end show that one key press makes one look-up.
        QVERIFY(!f.win->cb_findstock->isDefault() && !f.win->cb_findstock->autoDefault());
        QTest::keyClick(f.win->sle_stock, Qt::Key_Enter); // the keypad's Enter too
        QCOMPARE(f.browser.opened, QStringList{sina(u"600000"_s)});
        QCOMPARE(f.history().size(), 1);
    }

    void eachSiteButtonGivesItsSite_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("address");
        QTest::newRow("sina") << u"rb_sina"_s << sina(u"000001"_s);
        QTest::newRow("yahoo") << u"rb_yahoo"_s << u"http://cn.finance.yahoo.com/q?s=000001.SZ"_s;
        QTest::newRow("eastmoney")
            << u"rb_eastmoney"_s << u"http://quote.eastmoney.com/000001.html"_s;
        QTest::newRow("jrj") << u"rb_jrj"_s
                             << u"http://stock.jrj.com.cn/cominfo/default_000001.htm"_s;
        QTest::newRow("hexun") << u"rb_hexun"_s
                               << u"http://stockdata.stock.hexun.com/000001.shtml"_s;
        QTest::newRow("163") << u"rb_163"_s << u"http://quotes.money.163.com/1000001.html"_s;
        QTest::newRow("sohu") << u"rb_sohu"_s << u"http://q.stock.sohu.com/q/bc.php?code=000001"_s;
        QTest::newRow("cnfol") << u"rb_cnfol"_s << u"http://quote.cnfol.com/000001k.html"_s;
    }
    void eachSiteButtonGivesItsSite()
    {
        QFETCH(QString, button);
        QFETCH(QString, address);
        // the page has never been shown: its buttons count all the same
        f.win->tabpage_5->findChild<QRadioButton *>(button)->setChecked(true);
        // Called directly with a code, so this checks the address alone, without a search in the
        // stock table.
        f.win->uf_display_webpage(u"000001"_s);
        QCOMPARE(f.browser.opened, QStringList{address});
    }

    void clicksOnTheHistoryList()
    {
        lookUp(u"600000"_s);
        lookUp(u"000001"_s);
        // The newest is on top, so the list now reads 6x0y, 000001, 600000 for rows 1 to 3.
        lookUp(u"6x0y"_s);
        // The three look-ups each opened a page; from here on the list holds only what the mouse
        // causes.
        f.browser.opened.clear();
        rt::DataWindow *dw = f.win->dw_stockrecord;
        QWidget *lines = dw->view()->viewport();

        QTest::mouseClick(lines, Qt::LeftButton, {}, rowCentre(1));
        QVERIFY(dw->IsSelected(1));
        QTest::mouseClick(lines, Qt::LeftButton, {}, rowCentre(3));
        // A single click moves the selection to the clicked row and drops the old one, but opens
        // nothing.
        QVERIFY(!dw->IsSelected(1) && dw->IsSelected(3));
        QVERIFY(f.browser.opened.isEmpty());

        // a double-click opens the row's quote on the site chosen now, and appends nothing
        f.win->tabpage_5->rb_163->setChecked(true);
        QTest::mouseDClick(lines, Qt::LeftButton, {}, rowCentre(2));
        QCOMPARE(f.browser.opened, QStringList{u"http://quotes.money.163.com/1000001.html"_s});
        QVERIFY(dw->IsSelected(2) && !dw->IsSelected(3) && !dw->IsSelected(1));
        QCOMPARE(f.history().size(), 3);
        QCOMPARE(f.historyCount(), 3);

        // on the header and below the last row nothing happens
        QHeaderView *header = dw->view()->horizontalHeader();
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                           QPoint(10, header->height() / 2));
        // Three rows leave the lower part of the list empty, so a point just above its bottom edge
        // hits no row.
        QTest::mouseDClick(lines, Qt::LeftButton, {}, QPoint(10, lines->height() - 3));
        QTest::mouseClick(lines, Qt::LeftButton, {}, QPoint(10, lines->height() - 3));
        QCOMPARE(f.browser.opened.size(), 1);
        QVERIFY(dw->IsSelected(2));
    }

    void appendsStayPendingUntilACommit()
    {
        lookUp(u"600000"_s);
        // shown at once over the same connection, durable only with a commit
        QCOMPARE(f.history(), QStringList{u"600000 浦发银行"_s});
        QCOMPARE(f.durableHistory(), QStringList());
        // The rollback takes the insert with it because it was never committed: the table is empty
        // again.
        QCOMPARE(f.sqlca->rollback(), 0);
        QCOMPARE(f.historyCount(), 0);

        // the history append other pages call: insert and refresh, no commit
        dz::mainFunctions()->uf_append_history(u"000001"_s, u"平安银行"_s);
        QCOMPARE(f.history(), QStringList{u"000001 平安银行"_s});
        QCOMPARE(f.durableHistory(), QStringList());
        QCOMPARE(f.sqlca->commit(), 0);
        QCOMPARE(f.durableHistory(), QStringList{u"000001 平安银行"_s});
    }

    void theMainWindowIsRegisteredForItsLife()
    {
        // The cast turns the window's pointer into one to its MainFunctions base before the
        // comparison, since the two need not hold the same address.
        QCOMPARE(dz::mainFunctions(), static_cast<dz::MainFunctions *>(f.win.data()));
        delete f.win.data();
        // The registration has to end with the window, or other pages would call into a deleted
        // object.
        QCOMPARE(dz::mainFunctions(), nullptr);
    }
};

DZ_WINDOW_TEST_MAIN(TestQuoteLookup)
#include "tst_quotelookup.moc"
