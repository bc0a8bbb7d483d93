/*
 * Drives the main window's page 3, its pie of bought against sold money and its stock look-up,
 * against a fresh database for every test slot. A slot first calls start(), which writes its
 * fixture rows, connects the shared transaction and opens the main window; nothing that uses the
 * page works before that. The look-up tests compare three views of one event: the history grid in
 * the main window, the rows seen through the shared transaction, and the analysis windows open on
 * screen. Message boxes go to a recorder, so a refused look-up can be read back instead of
 * blocking the run.
 */
#include "TestWorkDir.h"
#include "WindowTestMain.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataWindow.h"
#include "platform/grid/GridPieView.h"
#include "platform/sys/InternetService.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MainFunctions.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Units.h"
#include "platform/ui/Window.h"
#include "quotes/AnalysisPage.h"
#include "quotes/w_rurezad_analyse.h"
#include "quotes/w_rurezad_capflow.h"
#include "shell/BasicDataPage.h"
#include "shell/w_rurezad_main.h"

#include <QChart>
#include <QGroupBox>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

class TestAnalysisPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorkDir> wd;
    std::unique_ptr<rt::Transaction> sqlca;
    std::unique_ptr<rt::MessageRecorder> boxes;
    // The global dz::message points at this member from init() until cleanup(), so it has to
    // outlive every window a slot opens.
    rt::Message message;
    // Becomes null by itself when the window is destroyed, so cleanup() can delete it even after a
    // slot has closed it.
    QPointer<w_rurezad_main> win;
    // Borrowed from the main window and set by start(); it is valid only while win lives and is
    // never deleted here.
    AnalysisPage *page = nullptr;

    // Fixture rows go in before the shared transaction holds the file.
    void start(const QStringList &fixture = {})
    {
        for (const QString &sql : fixture)
            QVERIFY(TestWorkDir::exec(wd->databaseFile(), sql));
        QCOMPARE(TestWorkDir::connect(*sqlca), 0);
        dz::sqlca = sqlca.get();
        win = rt::Open<w_rurezad_main>();
        QVERIFY(win);
        dz::w_rurezad_main = win.data();
        page = win->tabpage_3;
    }
    // Builds one INSERT for the pie fixtures. The price is passed as text so that it reaches the
    // SQL exactly as written: trade("买进", 100, "10.5") ends in ('600000', '买进', 100, 10.5). No
    // trade time is given, so the column takes whatever the table supplies.
    static QString trade(const char *direction, int count, const char *price)
    {
        return u"INSERT INTO RURezadTrade (stockcode, direction, tradecount, tradeprice) "
               u"VALUES ('600000', '"_s +
               QString::fromUtf8(direction) + u"', "_s + QString::number(count) + u", "_s +
               QString::fromUtf8(price) + u")"_s;
    }
    // Labels come in the order of the series; a slot that expects two slices sorts them before
    // comparing.
    QStringList sliceLabels() const
    {
        QStringList out;
        for (QPieSlice *s : page->dw_stocktrade_report_picture->pieView()->series()->slices())
            out << s->label();
        return out;
    }
    // Scans the application's top-level widgets, because the analysis windows have no parent to
    // search under. Hidden ones are left out, and the titles are sorted since Qt promises no order
    // for that list.
    QStringList openAnalysisWindows() const
    {
        QStringList titles;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *a = qobject_cast<w_rurezad_analyse *>(w); a && a->isVisible())
                titles << a->windowTitle();
        titles.sort();
        return titles;
    }
    // the main window's history list, newest first, as "code|name"
    QStringList listed() const
    {
        QStringList rows;
        for (long r = 1; r <= win->dw_stockrecord->RowCount(); ++r)
            rows << win->dw_stockrecord->GetItemString(r, u"stockcode"_s) + u'|' +
                        win->dw_stockrecord->GetItemString(r, u"stockname"_s);
        return rows;
    }
    // Counts through the shared transaction and therefore includes rows not yet committed.
    // TestWorkDir::column, given the database file, is used where only committed rows should
    // count.
    long historyRows()
    {
        QVariantList row;
        sqlca->selectInto(u"SELECT count(*) FROM RURezadRecord"_s, {}, row);
        return row.value(0).toLongLong();
    }

private slots:
    // Windows are closed and destroyed between slots; by default Qt would take the last one
    // closing as a request to quit the application.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    // Config.ini is written here, ahead of start(), so that it is in place before any window
    // opens. The transaction is only created here; start() connects it after the fixture rows are
    // in.
    void init()
    {
        wd = std::make_unique<TestWorkDir>(QStringList{u"RURezad.ico"_s});
        // the analysis windows opened here post their log-in to a closed local port
        TestWorkDir::writeFile(wd->file(u"Config.ini"_s), "[Settings]\nCapFlowHost=127.0.0.1:9\n");
        sqlca = std::make_unique<rt::Transaction>();
        boxes = std::make_unique<rt::MessageRecorder>();
        dz::message = &message;
    }
    void cleanup()
    {
        // The analysis windows are parentless, so deleting the main window would leave them behind
        // for the next slot. topLevelWidgets() returns its list by value, which allows deleting
        // while the loop runs.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<w_rurezad_analyse *>(w))
                delete w;
        // The window goes before the recorder and the transaction, which its controls may still
        // use while it is being destroyed.
        delete win.data();
        dz::message = nullptr;
        boxes.reset();
        dz::sqlca = nullptr;
        sqlca.reset();
        wd.reset();
    }

    void pageControls()
    {
        start();
        QCOMPARE(win->tab_1->widget(2), page);
        QCOMPARE(win->tab_1->tabText(2), u"智能分析"_s);
        QVERIFY(page->rb_stockcode->isChecked());
        QVERIFY(!page->rb_stockname->isChecked());
        page->rb_stockname->click();
        QVERIFY(!page->rb_stockcode->isChecked());
        QCOMPARE(page->cb_analyse->text(), u"分 析"_s);
        QCOMPARE(page->gb_5->title(), u"筹码、资金流向分析"_s);
        QCOMPARE(page->st_3->text(), u"   从资金流向，筹码分布可以判断"_s);
        // the calculator's controls are built onto the same page
        QVERIFY(page->findChild<QPushButton *>(u"cb_calculate"_s));
        QVERIFY(page->findChild<QLineEdit *>(u"em_buytime"_s));
        // the group boxes lie on top of what they frame but let clicks through
        page->resize(1000, 800);
        // geometry() is in the coordinates of the radio button's parent and childAt() takes those
        // of the page, so the two agree only for a direct child. The page is enlarged first
        // because childAt() finds nothing outside the page's own rectangle.
        const QPoint inRadio = page->rb_stockcode->geometry().center();
        QCOMPARE(page->childAt(inRadio), page->rb_stockcode);

        // Tab runs through the calculator, the chart, then the look-up
        QStringList names;
        // The radio buttons are not stops in this chain. The page 3 walks in TestKeyboard expect
        // the same order, so a change here has to be made there as well.
        for (QWidget *w : rt::tabChain(page))
            names << w->objectName();
        QCOMPARE(names, (QStringList{u"sle_stockcount"_s, u"sle_buyprice"_s, u"em_buytime"_s,
                                     u"sle_saleprice"_s, u"em_saletime"_s,
                                     u"dw_stocktrade_report_picture"_s, u"cb_calculate"_s,
                                     u"sle_stockcode"_s, u"cb_analyse"_s}));

        // the chart grows and shrinks with the main window's height
        win->ue_resize(0, 9000, 3000);
        QCOMPARE(rt::unitGeometry(page->dw_stocktrade_report_picture).height(), 1096 + 202);
    }

    // The expected labels are written in ascending order, because pie() sorts the labels it finds
    // but not these. The legend is sorted on both sides and may be listed in any order.
    void pie_data()
    {
        QTest::addColumn<QStringList>("trades");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("legend");
        // With no trade there is no slice and no legend entry, rather than a slice of zero per
        // cent.
        QTest::newRow("no trade") << QStringList{} << QStringList{} << QStringList{};
        // Both rows are purchases, 100 x 10.5 + 300 x 2 = 1650, and fall into one slice for the
        // direction, which is then the whole pie.
        QTest::newRow("buys only")
            << QStringList{trade("买进", 100, "10.5"), trade("买进", 300, "2")}
            << QStringList{u"100.00%"_s} << QStringList{u"买进"_s};
        // 1000 x 2.5 bought against 1500 x 5 sold: a quarter and three quarters
        QTest::newRow("a quarter")
            << QStringList{trade("买进", 1000, "2.5"), trade("卖出", 500, "5"),
                           trade("卖出", 1000, "5")}
            << QStringList{u"25.00%"_s, u"75.00%"_s} << QStringList{u"买进"_s, u"卖出"_s};
        // One against two: 1/3 and 2/3 are rounded to two decimals, giving 33.33 and 66.67.
        QTest::newRow("a third") << QStringList{trade("买进", 1, "1"), trade("卖出", 2, "1")}
                                 << QStringList{u"33.33%"_s, u"66.67%"_s}
                                 << QStringList{u"买进"_s, u"卖出"_s};
    }
    void pie()
    {
        QFETCH(QStringList, trades);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, legend);
        start(trades);
        rt::GridPieView *pie = page->dw_stocktrade_report_picture->pieView();
        QVERIFY(pie);
        QCOMPARE(pie->chart()->title(), u"交易资金分布图"_s);
        QCOMPARE(pie->chart()->titleFont().family(), u"Tahoma"_s);
        QVERIFY(pie->chart()->titleFont().bold());
        // nothing is read until page 3 is selected
        QCOMPARE(pie->series()->count(), 0);
        // Selecting the page is what triggers the reading; the fixture rows have been in the file
        // since before the window opened, yet the series was empty up to here.
        win->tab_1->setCurrentIndex(2);
        QStringList shown = sliceLabels();
        shown.sort();
        QCOMPARE(shown, labels);
        // the legend says which slice is which
        QStringList named;
        for (QLegendMarker *m : pie->chart()->legend()->markers())
            named << m->label();
        named.sort();
        legend.sort();
        QCOMPARE(named, legend);
    }

    void everySelectionOfThePageReadsThePieAgain()
    {
        start({trade("买进", 100, "10")});
        win->tab_1->setCurrentIndex(2);
        // 100 x 10 = 1000 bought and nothing sold yet. The sale added next is 300 x 10 = 3000,
        // which makes the shares 1000/4000 and 3000/4000.
        QCOMPARE(sliceLabels(), QStringList{u"100.00%"_s});
        // a trade saved meanwhile, on another day, shows at the next selection
        QCOMPARE(sqlca->execute(u"INSERT INTO RURezadTrade (direction, tradecount, tradeprice, "
                                u"tradetime) VALUES ('卖出', 300, 10, '2001-01-01 00:00:00')"_s),
                 0);
        QCOMPARE(sqlca->commit(), 0);
        // Leaving the page is needed, since setting a tab index that is already current signals no
        // change. The old slices stay until the page is selected again.
        win->tab_1->setCurrentIndex(1);
        QCOMPARE(sliceLabels(), QStringList{u"100.00%"_s});
        win->tab_1->setCurrentIndex(2);
        QStringList shown = sliceLabels();
        shown.sort();
        QCOMPARE(shown, (QStringList{u"25.00%"_s, u"75.00%"_s}));
    }

    // The table holds one stock, 600000 with its name. "name as code" and "code as name" type a
    // value that exists, but in the other column, so the radio button must decide which column is
    // searched. "unknown name" is the beginning of the stored name: a partial match does not
    // count.
    void lookUpRefusesWhatTheStockTableLacks_data()
    {
        QTest::addColumn<bool>("byName");
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << false << QString();
        QTest::newRow("blank") << false << u"   "_s;
        QTest::newRow("unknown code") << false << u"600001"_s;
        QTest::newRow("name as code") << false << u"浦发银行"_s;
        QTest::newRow("blank name") << true << u"  "_s;
        QTest::newRow("unknown name") << true << u"浦发"_s;
        QTest::newRow("code as name") << true << u"600000"_s;
    }
    void lookUpRefusesWhatTheStockTableLacks()
    {
        QFETCH(bool, byName);
        QFETCH(QString, typed);
        start({u"INSERT INTO RURezad (stockcode, stockname) VALUES ('600000', '浦发银行')"_s});
        if (byName)
            page->rb_stockname->click();
        page->sle_stockcode->setText(typed);
        page->cb_analyse->click();
        QCOMPARE(boxes->shown.size(), 1);
        QCOMPARE(boxes->shown[0].title, u"提示"_s);
        QCOMPARE(boxes->shown[0].text, u"---无此股票，请检查是否为空或输入错误!"_s);
        // A refusal must leave no trace in any of the three places: the grid, the table as the
        // shared transaction sees it, and the screen.
        QVERIFY(listed().isEmpty());
        QCOMPARE(historyRows(), 0);
        QVERIFY(openAnalysisWindows().isEmpty());
    }

    // with the analysis service chosen, the quote function opens its window for
    // the code and hands nothing to the web browser; the next choice of a site
    // takes effect on the very next call
    void quoteFunctionWithTheAnalysisServiceChosen()
    {
        start({u"INSERT INTO RURezad (stockcode, stockname) VALUES ('600000', '浦发银行')"_s});
        // The recorder is a local object, so it is taken out of the service again before the slot
        // ends and it goes out of scope.
        rt::InternetRecorder browser;
        rt::InternetService::install(&browser);
        win->tabpage_5->rb_capflow->setChecked(true);
        win->uf_display_webpage(u"600000"_s);
        QCOMPARE(openAnalysisWindows(),
                 QStringList{u"浦发银行(600000)---青鸾筹码云图（筹码和资金流向分析平台)"_s});
        // Without a parent the analysis window is independent of the main window, unlike the
        // account window tested further down.
        QVERIFY(!rt::windowRef<w_rurezad_analyse>()->parentWidget());
        QVERIFY(browser.opened.isEmpty());
        win->tabpage_5->rb_sohu->setChecked(true);
        win->uf_display_webpage(u"600000"_s);
        QCOMPARE(browser.opened, QStringList{u"http://q.stock.sohu.com/q/bc.php?code=600000"_s});
        rt::InternetService::install(nullptr);
    }

    void lookUpRecordsTheStockAndOpensItsAnalysis()
    {
        start({u"INSERT INTO RURezad (stockcode, stockname) VALUES ('600000', '浦发银行')"_s,
               u"INSERT INTO RURezad (stockcode, stockname) VALUES ('000001', '平安银行')"_s});
        const QString suffix = u"---青鸾筹码云图（筹码和资金流向分析平台)"_s;

        // by code, with blanks around it: the code goes on without them
        page->sle_stockcode->setText(u"  600000 "_s);
        page->cb_analyse->click();
        QVERIFY(boxes->shown.isEmpty());
        QCOMPARE(listed(), QStringList{u"600000|浦发银行"_s});
        // The blanks are dropped from the value that is looked up, not from the field: what the
        // user typed stays as it was.
        QCOMPARE(page->sle_stockcode->text(), u"  600000 "_s);
        QCOMPARE(openAnalysisWindows(), QStringList{u"浦发银行(600000)"_s + suffix});
        QPointer<w_rurezad_analyse> first = rt::windowRef<w_rurezad_analyse>();
        QVERIFY(first && !first->parentWidget());

        // Enter does what the button does; the same stock again appends again
        // and brings its window forward instead of opening another
        QTest::keyClick(page->sle_stockcode, Qt::Key_Return);
        QCOMPARE(listed(), (QStringList{u"600000|浦发银行"_s, u"600000|浦发银行"_s}));
        QCOMPARE(historyRows(), 2);
        QCOMPARE(openAnalysisWindows().size(), 1);
        QCOMPARE(rt::windowRef<w_rurezad_analyse>().data(), first.data());
        // other keys are typed as usual
        QTest::keyClick(page->sle_stockcode, Qt::Key_Tab);
        // The simulated key goes straight to the field, wherever Tab may have put the focus. What
        // it types does not matter, as setText() replaces it below; the check is that neither key
        // starts a look-up.
        QTest::keyClick(page->sle_stockcode, Qt::Key_A);
        QCOMPARE(listed().size(), 2);

        // by name: the stored code opens a second window of its own
        page->rb_stockname->click();
        page->sle_stockcode->setText(u" 平安银行"_s);
        // Key_Enter is the key of the number pad, Key_Return the one of the main block; Qt reports
        // them as different keys, so both are tried.
        QTest::keyClick(page->sle_stockcode, Qt::Key_Enter);
        QCOMPARE(listed().first(), u"000001|平安银行"_s);
        // Sorted as openAnalysisWindows() returns them, by character code, which puts 平 before 浦;
        // this is not the order of opening.
        QCOMPARE(openAnalysisWindows(),
                 (QStringList{u"平安银行(000001)"_s + suffix, u"浦发银行(600000)"_s + suffix}));
        QVERIFY(first);
        QVERIFY(page->rb_stockname->isChecked());
        // the appends are pending on the shared transaction, not committed
        QCOMPARE(TestWorkDir::column(wd->databaseFile(), u"SELECT count(*) FROM RURezadRecord"_s)
                     .value(0)
                     .toInt(),
                 0);
        // Two appends of 600000 and one of 000001, visible here while the count read from the file
        // is still 0.
        QCOMPARE(historyRows(), 3);
    }

    void accountButtonOpensTheAccountWindow()
    {
        start();
        BasicDataPage *basic = win->tabpage_5;
        QVERIFY(basic->cb_assiid->isEnabled());
        QCOMPARE(basic->cb_assiid->text(), u"帐号密码"_s);
        basic->cb_assiid->click();
        QPointer<w_rurezad_capflow> account = rt::windowRef<w_rurezad_capflow>();
        QVERIFY(account && account->isVisible());
        QCOMPARE(account->parentWidget(), win.data());
        // Opening the account window does not change the chosen quote site.
        QVERIFY(basic->rb_sina->isChecked());
        // closing the main window closes its account window
        win->close();
        // The account window may be destroyed only when the event loop runs again, so the check is
        // retried instead of made once.
        QTRY_VERIFY(account.isNull());
    }
};

DZ_WINDOW_TEST_MAIN(TestAnalysisPage)
#include "tst_analysispage.moc"
