/*
 * Runs the whole application against a scratch working directory, clicks through its calendar,
 * pages and buttons, and compares what the window shows with what the database holds. The expected
 * journals, trades and rules text are the same constants that fill() stores, so seed and check
 * cannot drift apart. fill() has to run before start(), because the application loads its day
 * while it opens. start() installs the fixed clock, writes Config.ini and opens the main window;
 * restart() repeats that over the same database. init() and cleanup() surround each test, so no
 * window, clock or service is carried into the next one.
 */
#include "CalendarPoints.h"
#include "LocalHttpServer.h"
#include "TestWorkDir.h"
#include "WindowTestMain.h"
#include "app/dizuvuriroz.h"
#include "calendar/u_timebar_98.h"
#include "ledger/JournalPage.h"
#include "ledger/RulesPage.h"
#include "ledger/TradePage.h"
#include "platform/grid/DataWindow.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/richtext/RichTextEdit.h"
#include "platform/sys/Clock.h"
#include "platform/sys/InternetService.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Window.h"
#include "quotes/QuoteSites.h"
#include "shell/w_rurezad_main.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// A fixed clock that notes, on every reading, whether the main window existed and
// whether the global window variable pointed at it.
class WatchingClock : public rt::Clock
{
public:
    explicit WatchingClock(QDate day)
        : m_moment(day, QTime(10, 30))
    {
    }
    // Readings taken before the window exists are not noted, so an empty list means that nobody
    // asked for the time while there was a window.
    QDateTime now() const override
    {
        if (rt::windowRef<w_rurezad_main>())
            readingsWithWindow.append(dz::w_rurezad_main == rt::windowRef<w_rurezad_main>().data());
        return m_moment;
    }
    // Mutable because now() is const in the base class and still has to add to the list.
    mutable QList<bool> readingsWithWindow;

private:
    QDateTime m_moment;
};

// A day missing from journals() yields a default Journal with three null strings, which QString
// compares as equal to empty editor text.
struct Journal
{
    QString plan, summary, lesson;
};

// Both the seed for fill() and the expectation for journalOf(). The hash has no fixed order, which
// does no harm as each row carries its own date.
const QHash<QDate, Journal> &journals()
{
    static const QHash<QDate, Journal> j = {
        {QDate(2010, 3, 4), {u"计划 4"_s, u"总结 4"_s, u"教训 4"_s}},
        {QDate(2010, 3, 5), {u"计划 5"_s, u"总结 5"_s, u"教训 5"_s}},
        {QDate(2010, 3, 15), {u"计划 15"_s, u"总结 15"_s, u"教训 15"_s}},
    };
    return j;
}

// The stored trades of a day, "code|count", in the order they were entered.
struct Trades
{
    QStringList buys, sells;
};

// Order within a list matters because the grids are compared line by line: 5 March buys 600036
// before 600000, so a grid sorted by code would fail. 15 March has a sale but no purchase.
const QHash<QDate, Trades> &trades()
{
    static const QHash<QDate, Trades> t = {
        {QDate(2010, 3, 4), {{u"600000|100"_s}, {u"000001|200"_s}}},
        {QDate(2010, 3, 5), {{u"600036|300"_s, u"600000|400"_s}, {u"600036|500"_s}}},
        {QDate(2010, 3, 15), {{}, {u"000001|600"_s}}},
    };
    return t;
}

// The inner group limits \b to its two words, so the text reads "Bold rule plain" with only the
// first two words bold. It holds no apostrophe and can therefore stand inside an SQL literal.
const QByteArray kRules = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b Bold rule} plain\\par}";

} // namespace

class TestWorkingDay : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorkDir> wd;
    // Has to be listening before start(), which writes its address into Config.ini.
    std::unique_ptr<LocalHttpServer> server;
    // Owned here, while rt::Clock is handed only the bare pointer; it must be uninstalled before
    // it is destroyed.
    std::unique_ptr<WatchingClock> clock;
    std::unique_ptr<dizuvuriroz> app;
    // Turns null by itself when the window is deleted, so deleting win.data() a second time, or
    // without a window ever opened, does nothing.
    QPointer<w_rurezad_main> win;

    // With false nothing is written, and the tests then expect empty editors, grids and history.
    void fill(bool journalAndRules)
    {
        const QString db = wd->databaseFile();
        if (!journalAndRules)
            return;
        // The INSERT names no columns, so the values must follow the order of the table: date,
        // plan, summary, lesson. Dates are stored with a midnight time, as in "2010-03-04
        // 00:00:00".
        for (auto it = journals().begin(); it != journals().end(); ++it)
            QVERIFY(TestWorkDir::exec(
                db, u"INSERT INTO QZOperationLog VALUES ('%1 00:00:00', '%2', '%3', '%4')"_s.arg(
                        it.key().toString(u"yyyy-MM-dd"_s), it->plan, it->summary, it->lesson)));
        // An UPDATE changes only rows that exist, so the new database must already hold a row for
        // the rules.
        QVERIFY(TestWorkDir::exec(
            db, u"UPDATE QZOperateRule SET OperateRule = '%1'"_s.arg(QString::fromLatin1(kRules))));
        // Each line is split at the bar: "600036|300" gives the code '600036' and the number 300.
        // Purchases and sales go into one table and differ only in the direction text.
        for (auto it = trades().begin(); it != trades().end(); ++it)
            for (const auto &[lines, direction] :
                 {std::pair{it->buys, u"买进"_s}, std::pair{it->sells, u"卖出"_s}})
                for (const QString &line : lines)
                    QVERIFY(TestWorkDir::exec(
                        db, u"INSERT INTO RURezadTrade (stockcode, tradecount, direction, "
                            u"tradetime) VALUES ('%1', %2, '%3', '%4 00:00:00')"_s.arg(
                                line.section(u'|', 0, 0), line.section(u'|', 1), direction,
                                it.key().toString(u"yyyy-MM-dd"_s))));
        // The order of insertion is the age of the history rows: 600036 goes in last and is
        // expected at the top of the list. Both %1 are replaced, so 600000 gets the name n600000.
        for (const char *code : {"600000", "000001", "600036"})
            QVERIFY(TestWorkDir::exec(
                db, u"INSERT INTO RURezadRecord (stockcode, stockname) VALUES ('%1', 'n%1')"_s.arg(
                        QLatin1String(code))));
    }

    // Starts the application on `today` in the working directory, as a user does.
    void start(QDate today)
    {
        clock = std::make_unique<WatchingClock>(today);
        // Installed before the application exists, so that the readings made during its start
        // already give the fixed day.
        rt::Clock::install(clock.get());
        // The news page comes from the local server, which keeps the test off the network and lets
        // it count the requests.
        QByteArray config =
            "[Settings]\nNewsPageAddress=" + server->url(u"/news"_s).toEncoded() + "\n";
        // The same tests also run over ODBC when the test environment asks for it; the application
        // learns of it only through these settings.
        if (TestWorkDir::usingOdbc())
            config += "DatabaseInterface=ODBC\nOdbcDriver=SQLite3\n";
        TestWorkDir::writeFile(wd->file(u"Config.ini"_s), config);
        app = std::make_unique<dizuvuriroz>();
        app->create();
        QVERIFY(app->open());
        // The global is not typed as the main window, so the cast gives null if something else is
        // there, and the next check stops on it.
        win = qobject_cast<w_rurezad_main *>(dz::w_rurezad_main.data());
        QVERIFY(win);
    }

    // Closes the run as a user does and starts it again on the same working directory.
    void restart(QDate today)
    {
        // The window goes before the application object that opened it, the same order as in
        // cleanup(). The directory and the server stay, so the next start finds the stored data.
        delete win.data();
        app->destroy();
        // Without this, the assignment in start() would construct the second application while the
        // first still existed.
        app.reset();
        start(today);
    }
    // A click on the tab of a page, as a user selects it.
    void showPage(int index)
    {
        // Clicks the middle of the tab instead of setting the index, so the page changes by the
        // route a user takes. Indexes start at 0: 0 is the journal, 1 the trades.
        QTabBar *bar = win->tab_1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QCOMPARE(win->tab_1->currentIndex(), index);
    }
    // Renders a grid in the "code|count" form of trades(), so both can be compared as string
    // lists. Rows of a DataWindow count from 1 up to and including RowCount().
    static QStringList lines(const rt::DataWindow *dw)
    {
        QStringList out;
        for (long r = 1; r <= dw->RowCount(); ++r)
            out << dw->GetItemString(r, u"stockcode"_s) + u'|' +
                       dw->GetItemString(r, u"tradecount"_s);
        return out;
    }
    // A day without trades, the null date included, is not in the hash and yields empty lists, so
    // both grids must then be empty.
    void compareGridsWith(QDate day)
    {
        QCOMPARE(lines(win->tabpage_2->dw_stockbuy), trades().value(day).buys);
        QCOMPARE(lines(win->tabpage_2->dw_stocksale), trades().value(day).sells);
    }
    // Key presses carrying any text, Chinese too, as an input method hands them over.
    static void type(QWidget *w, const QString &text)
    {
        // One key event for each character, with the text carried in the event itself.
        // QTest::keyClicks() converts to Latin-1 and would lose the Chinese characters.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Types into the cell being edited, over its text, and moves on with Enter.
    static void typeAndEnter(const QString &text)
    {
        // Works on whichever widget has the focus, so the window must be active and a cell must be
        // open. Consecutive calls rely on Enter having opened the next cell.
        auto *cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(cell);
        // An empty text means "leave the cell as it is and move on", not "clear it".
        if (!text.isEmpty()) {
            cell->selectAll();
            type(cell, text);
        }
        QTest::keyClick(cell, Qt::Key_Return);
    }

    // The order plan, summary, lesson must match journalOf(), since the two lists are compared
    // position by position.
    QStringList editors() const
    {
        const JournalPage *p = win->tabpage_1;
        return {p->mle_beforemarketplan->toPlainText(), p->mle_aftermarketsummary->toPlainText(),
                p->mle_explesson->toPlainText()};
    }
    static QStringList journalOf(QDate day)
    {
        const Journal j = journals().value(day);
        return {j.plan, j.summary, j.lesson};
    }
    // Trimmed because the closing \par can leave an empty paragraph behind the text.
    QString rulesText() const
    {
        return win->tabpage_4->rte_operaterule->document()->toPlainText().trimmed();
    }

private slots:
    void init()
    {
        // Tests delete the main window and open it again; by default Qt would ask the event loop
        // to quit when the last window closes.
        QApplication::setQuitOnLastWindowClosed(false);
        wd = std::make_unique<TestWorkDir>(
            QStringList{u"RURezad.ico"_s, u"focus.bmp"_s, u"DIZuvurIroz/RURezadLogo.jpg"_s});
        server = std::make_unique<LocalHttpServer>();
        QVERIFY(server->listening());
        // Registered before start(), since the application asks for the page as soon as it opens.
        server->setPage("/news", "<html><body>news</body></html>");
    }
    // Runs after a failed test too, so each step has to cope with objects that were never made.
    // Users go before what they use: window, application, services, then clock, server and
    // directory.
    void cleanup()
    {
        delete win.data();
        // Null when a test stopped before start(), for example on a failed INSERT in
        // theRoadOfOneTrade().
        if (app)
            app->destroy();
        app.reset();
        rt::Clock::install(nullptr);
        // theRoadOfOneTrade() installs a recorder that lives on its own stack; the next test must
        // not find it.
        rt::InternetService::install(nullptr);
        clock.reset();
        server.reset();
        wd.reset();
    }

    void startLoadsToday_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("a day with journal, rules and history") << true;
        QTest::newRow("a day without journal, an empty rules document, no history") << false;
    }
    void startLoadsToday()
    {
        QFETCH(bool, stored);
        fill(stored);
        // In place before start(), so that a box shown while the application opens is caught as
        // well.
        rt::MessageRecorder boxes;
        start(QDate(2010, 3, 5));

        // the open handler found the window variable already set
        QVERIFY(!clock->readingsWithWindow.isEmpty());
        // On an empty list this check alone would pass without proving anything, hence the one
        // before it.
        QVERIFY(!clock->readingsWithWindow.contains(false));

        QCOMPARE(dz::daworkdateglobal, QDate(2010, 3, 5));
        QCOMPARE(win->dw_timebar->uof_getdate(), QDate(2010, 3, 5));
        // The caption has no leading zeros for month and day.
        QCOMPARE(win->gb_1->title(), u"2010/3/5"_s);
        QCOMPARE(editors(), stored ? journalOf(QDate(2010, 3, 5)) : QStringList(3, QString()));
        // today's trades, each in the grid of its direction
        compareGridsWith(stored ? QDate(2010, 3, 5) : QDate());

        // the whole history, newest first
        rt::DataWindow *history = win->dw_stockrecord;
        // RowCount() returns long, and QCOMPARE wants both sides of one type, hence the L
        // suffixes.
        QCOMPARE(history->RowCount(), stored ? 3L : 0L);
        if (stored) {
            QCOMPARE(history->GetItemString(1, u"stockcode"_s), u"600036"_s);
            QCOMPARE(history->GetItemString(3, u"stockcode"_s), u"600000"_s);
        }

        // the stored rules with their formatting
        QTextDocument *rules = win->tabpage_4->rte_operaterule->document();
        if (stored) {
            QCOMPARE(rulesText(), u"Bold rule plain"_s);
            QTextCursor c(rules);
            // charFormat() describes the character before the cursor: position 2 looks at the "o"
            // of "Bold", position 15, the length of the text, at the final "n" of "plain".
            c.setPosition(2);
            QVERIFY(c.charFormat().font().bold());
            c.setPosition(rulesText().size());
            QVERIFY(!c.charFormat().font().bold());
        } else {
            QCOMPARE(rulesText(), QString());
        }

        QVERIFY(win->statusBar()->currentMessage().startsWith(u"---------"_s));
        QVERIFY(boxes.shown.isEmpty());
        // the news page is asked for without waiting for it
        QTRY_COMPARE_WITH_TIMEOUT(server->received("GET", "/news").size(), 1, 20000);
    }

    void everyClickChangesTheWorkingDay_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("caption");
        // March 2010 begins on a Monday; so does February 2010
        QTest::newRow("a day cell")
            << QDate(2010, 3, 5) << calendar::cell(1, 5) << QDate(2010, 3, 4) << u"2010/3/4"_s;
        // Column 1 is Sunday, so 1 March stands in column 2 and column 6 of the first row holds 6
        // - 2 + 1 = 5.
        QTest::newRow("5 March 2010")
            << QDate(2010, 3, 15) << calendar::cell(1, 6) << QDate(2010, 3, 5) << u"2010/3/5"_s;
        QTest::newRow("a day without journal after one with")
            << QDate(2010, 3, 5) << calendar::cell(2, 2) << QDate(2010, 3, 8) << u"2010/3/8"_s;
        // Column 1 of the first row lies before the 1st. The click gives a null date, an empty
        // caption and empty pages.
        QTest::newRow("an empty cell")
            << QDate(2010, 3, 5) << calendar::cell(1, 1) << QDate() << QString();
        QTest::newRow("the title reloads the same day")
            << QDate(2010, 3, 5) << calendar::title << QDate(2010, 3, 5) << u"2010/3/5"_s;
        // February and March 2010 share their layout, so row 3, column 2 is the 15th in both.
        QTest::newRow("next month keeps the 15th from February to March")
            << QDate(2010, 2, 15) << calendar::cbNext << QDate(2010, 3, 15) << u"2010/3/15"_s;
        // A month step keeps the cell, not the number. 15 April is row 3, column 5; in March that
        // cell holds 14 + 5 - 2 + 1 = 18.
        QTest::newRow("previous month lands on another number")
            << QDate(2010, 4, 15) << calendar::cbBack << QDate(2010, 3, 18) << u"2010/3/18"_s;
    }
    void everyClickChangesTheWorkingDay()
    {
        QFETCH(QDate, today);
        QFETCH(QPoint, at);
        QFETCH(QDate, day);
        QFETCH(QString, caption);
        fill(true);
        start(today);
        rt::MessageRecorder boxes;

        // unsaved edits on the pages are dropped without a question
        QTest::keyClicks(win->tabpage_1->mle_explesson, u"unsaved"_s);
        QTest::keyClicks(win->tabpage_4->rte_operaterule->editor(), u"unsaved"_s);
        QVERIFY(rulesText().contains(u"unsaved"_s));
        TradePage *page = win->tabpage_2;
        // Only 5 and 15 March have a sale to change; the starts in February and April open with an
        // empty grid.
        if (page->dw_stocksale->RowCount() > 0)
            page->dw_stocksale->SetItem(1, u"tradecount"_s, 9999);
        // Without an active window no cell gets the keyboard focus, and focusWidget() below would
        // be null.
        QApplication::setActiveWindow(win);
        QVERIFY(QTest::qWaitForWindowActive(win));
        page->cb_insertbuy->click();
        // Pressed last, so that the open cell belongs to the new sell line.
        page->cb_insertsale->click();
        // Proves that there are pending changes, without which the zero counts after the click
        // would mean nothing.
        QVERIFY(page->dw_stockbuy->store().ModifiedCount() > 0);
        // a code still being typed into the new sell line
        auto *cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(cell);
        // No Enter follows, so the code is still only in the cell editor when the calendar is
        // clicked.
        type(cell, u"600000"_s);
        boxes.shown.clear();
        const QString status = win->statusBar()->currentMessage();
        const long historyRows = win->dw_stockrecord->RowCount();

        calendar::click(win->dw_timebar, at);
        QCOMPARE(dz::daworkdateglobal, day);
        QCOMPARE(win->gb_1->title(), caption);
        QCOMPARE(editors(), journalOf(day));
        QCOMPARE(rulesText(), u"Bold rule plain"_s);
        compareGridsWith(day);
        // nothing typed before the click reaches the lines of the new day
        QApplication::processEvents();
        // A cell editor can hand over its text when the focus leaves it, so the grids are compared
        // once more after the focus has moved.
        win->tabpage_1->mle_beforemarketplan->setFocus();
        compareGridsWith(day);
        QCOMPARE(page->dw_stockbuy->store().ModifiedCount(), 0L);
        QCOMPARE(page->dw_stocksale->store().ModifiedCount(), 0L);
        QVERIFY(boxes.shown.isEmpty());
        // neither the status line nor the history is touched
        QCOMPARE(win->statusBar()->currentMessage(), status);
        QCOMPARE(win->dw_stockrecord->RowCount(), historyRows);
    }

    // fill() is not called, so the counts of zero speak for the whole table.
    void underNoDayNothingIsStored()
    {
        start(QDate(2010, 3, 5));
        const QString count = u"SELECT count(*) FROM QZOperationLog"_s;
        calendar::click(win->dw_timebar, calendar::cell(1, 1));
        QVERIFY(dz::daworkdateglobal.isNull());
        {
            // The braces end this recorder before the next one is made, so each block sees only
            // its own boxes.
            rt::MessageRecorder boxes;
            TradePage *page = win->tabpage_2;
            for (QPushButton *add : {page->cb_insertbuy, page->cb_insertsale}) {
                add->click();
                QCOMPARE(boxes.shown.size(), 1);
                QCOMPARE(boxes.shown[0].title, u"提示"_s);
                QCOMPARE(boxes.shown[0].text, u"---查询或设置数据时请先选择日期!"_s);
                // Emptied so that the second button is also checked for exactly one box.
                boxes.shown.clear();
            }
            QCOMPARE(page->dw_stockbuy->RowCount(), 0L);
            QCOMPARE(page->dw_stocksale->RowCount(), 0L);
            // With no rows in the grid there is nothing to save, and the table must stay empty.
            page->cb_buysave->click();
            QCOMPARE(
                TestWorkDir::column(wd->databaseFile(), u"SELECT count(*) FROM RURezadTrade"_s),
                QVariantList{0});
        }
        QTest::keyClicks(win->tabpage_1->mle_beforemarketplan, u"no day"_s);
        {
            rt::MessageRecorder boxes;
            QTest::mouseClick(win->tabpage_1->cb_save, Qt::LeftButton);
            QCOMPARE(boxes.shown.size(), 1);
            QCOMPARE(boxes.shown[0].text, u"---保存失败!"_s);
        }
        QCOMPARE(TestWorkDir::column(wd->databaseFile(), count), QVariantList{0});

        // a day chosen again takes the journal
        calendar::click(win->dw_timebar, calendar::cell(1, 3));
        // The click has reloaded the page, so "no day" is gone; otherwise it would turn up in the
        // stored plan. Row 1, column 3 is 2 March.
        QTest::keyClicks(win->tabpage_1->mle_beforemarketplan, u"the 2nd"_s);
        rt::MessageRecorder boxes;
        QTest::mouseClick(win->tabpage_1->cb_save, Qt::LeftButton);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].text, u"----保存完成！"_s);
        QCOMPARE(TestWorkDir::column(wd->databaseFile(),
                                     u"SELECT StockDate || BeforeMarketPlan FROM QZOperationLog"_s),
                 QVariantList{u"2010-03-02 00:00:00the 2nd"_s});
    }
    // A trade from the first click to the stored row, and back after a new start.
    void theRoadOfOneTrade()
    {
        const QString db = wd->databaseFile();
        const QString rate = u"INSERT INTO RURezadRate (class, rate, usetime, direction) "
                             u"VALUES ('%1', %2, '%3 00:00:00', '%4')"_s;
        // The third rate must stay out of the sum: with 0.0009 the commission on 10,500 would be
        // 9.45 instead of 3.15.
        for (const QStringList &r :
             {QStringList{u"手续费"_s, u"0.0003"_s, u"2010-03-01"_s, u"买进"_s},
              {u"印花税"_s, u"0.001"_s, u"2010-03-01"_s, u"买进"_s},
              // dated the day itself: in force only from the next day on
              {u"手续费"_s, u"0.0009"_s, u"2010-03-04"_s, u"买进"_s}})
            QVERIFY(TestWorkDir::exec(db, rate.arg(r[0], r[1], r[2], r[3])));
        // Gives the code a name, which the buy line is expected to fill in once the code is
        // entered.
        QVERIFY(TestWorkDir::exec(
            db, u"INSERT INTO RURezad (stockcode, stockname) VALUES ('600036', '招商银行')"_s));
        // Records the addresses the application wants to open, so no browser starts.
        rt::InternetRecorder internet;
        rt::InternetService::install(&internet);
        rt::MessageRecorder boxes;
        start(QDate(2010, 3, 5));
        QApplication::setActiveWindow(win);
        QVERIFY(QTest::qWaitForWindowActive(win));

        // The trade is entered for 4 March while the clock says 5 March, so the stored date must
        // come from the chosen day and not from today.
        calendar::click(win->dw_timebar, calendar::cell(1, 5));
        QCOMPARE(dz::daworkdateglobal, QDate(2010, 3, 4));
        showPage(1);
        TradePage *page = win->tabpage_2;
        rt::DataWindow *buy = page->dw_stockbuy;
        QTest::mouseClick(page->cb_insertbuy, Qt::LeftButton);
        QCOMPARE(buy->RowCount(), 1L);
        typeAndEnter(u"600036"_s);
        QCOMPARE(buy->GetItemString(1, u"stockname"_s), u"招商银行"_s);
        typeAndEnter(QString()); // the name stays as filled
        typeAndEnter(u"1000"_s);
        typeAndEnter(u"10.5"_s);

        // 10,500 traded: commission at 0.0003, stamp tax at 0.001
        const auto charges = [&] {
            // Reads the three sums of the line and the three totals of the grid. buy is captured
            // by reference, so after a restart the lambda reads the new grid.
            return QStringList{buy->cellText(1, u"compute_1"_s), buy->cellText(1, u"compute_2"_s),
                               buy->cellText(1, u"compute_4"_s), buy->totalText(u"compute_3"_s),
                               buy->totalText(u"compute_6"_s),   buy->totalText(u"compute_5"_s)};
        };
        // 1000 at 10.5 is 10,500; times 0.0003 is 3.15, times 0.001 is 10.50, together 10,513.65.
        // With a single line the totals equal the line.
        const QStringList expected{u"3.15"_s, u"10.50"_s, u"10513.65"_s,
                                   u"3.15"_s, u"10.50"_s, u"10513.65"_s};
        QCOMPARE(charges(), expected);
        QTest::mouseClick(page->cb_buysave, Qt::LeftButton);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].title, u"提示"_s);
        QCOMPARE(boxes.shown[0].text, u"---买入记录保存成功！"_s);
        QCOMPARE(charges(), expected);
        // committed: another connection sees the row
        QCOMPARE(
            TestWorkDir::column(db, u"SELECT stockcode || '|' || stockname || '|' || "
                                    u"tradecount || '|' || tradeprice || '|' || direction || "
                                    u"'|' || tradetime || '|' || feerate || '|' || taxrate "
                                    u"FROM RURezadTrade"_s),
            QVariantList{u"600036|招商银行|1000|10.5|买进|2010-03-04 00:00:00|0.0003|0.001"_s});

        // the quote and a history row on top of the list
        const QModelIndex cell =
            buy->model()->index(0, buy->definition().shownIndex(u"tradecount"));
        // The model counts rows from 0 and the DataWindow from 1, so index 0 is the line just
        // saved. The double click does two things: it opens the quote and adds the history row.
        QTest::mouseDClick(buy->view()->viewport(), Qt::LeftButton, {},
                           buy->view()->visualRect(cell).center());
        QCOMPARE(internet.opened, QStringList{quoteAddress(QuoteSite::Sina, u"600036"_s)});
        QCOMPARE(win->dw_stockrecord->GetItemString(1, u"stockcode"_s), u"600036"_s);
        QCOMPARE(win->dw_stockrecord->GetItemString(1, u"stockname"_s), u"招商银行"_s);

        showPage(0);
        const QStringList journal{u"低吸"_s, u"冲高回落"_s, u"不追高"_s};
        type(win->tabpage_1->mle_beforemarketplan, journal[0]);
        type(win->tabpage_1->mle_aftermarketsummary, journal[1]);
        type(win->tabpage_1->mle_explesson, journal[2]);
        QTest::mouseClick(win->tabpage_1->cb_save, Qt::LeftButton);
        // The second box of the whole test; the double click showed none.
        QCOMPARE(boxes.shown.size(), 2);
        QCOMPARE(boxes.shown[1].text, u"----保存完成！"_s);

        // Goes to an empty day and back, so what is compared has been loaded from the database and
        // is not left over in the widgets.
        const auto theDayIsBack = [&] {
            // Fetched again on every call, because restart() deletes the window these pointers
            // belong to.
            page = win->tabpage_2;
            buy = page->dw_stockbuy;
            calendar::click(win->dw_timebar, calendar::cell(1, 6));
            QCOMPARE(buy->RowCount(), 0L);
            QCOMPARE(editors(), QStringList(3, QString()));
            calendar::click(win->dw_timebar, calendar::cell(1, 5));
            QCOMPARE(lines(buy), QStringList{u"600036|1000"_s});
            QCOMPARE(buy->GetItemString(1, u"stockname"_s), u"招商银行"_s);
            QCOMPARE(charges(), expected);
            QCOMPARE(page->dw_stocksale->RowCount(), 0L);
            QCOMPARE(editors(), journal);
        };
        theDayIsBack();

        restart(QDate(2010, 3, 5));
        // Checked before any click, so the history must have been loaded by the start itself.
        QCOMPARE(win->dw_stockrecord->GetItemString(1, u"stockcode"_s), u"600036"_s);
        theDayIsBack();
        QCOMPARE(
            TestWorkDir::column(db, u"SELECT stockcode || '|' || stockname FROM RURezadRecord"_s),
            QVariantList{u"600036|招商银行"_s});
        // Neither the reloads nor the restart added a box to the two from saving.
        QCOMPARE(boxes.shown.size(), 2);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included after it.
DZ_WINDOW_TEST_MAIN(TestWorkingDay)
#include "tst_workingday.moc"
