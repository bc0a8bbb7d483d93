/*
 * Operates the windows with simulated keys, pointer moves and button presses, and checks where the
 * focus, the current row and the status line end up. init() fixes the clock, puts a row or two
 * into the tables behind the grids and opens the main window. open() then brings up the window
 * under test through the button or menu item a user would press and waits until it is active,
 * which focus checks depend on. focusName() reduces whatever inner widget has the focus to the
 * name of the control it belongs to, and the table in tabWalk_data() is written in those names.
 */
#include "TestWorkDir.h"
#include "WindowTestMain.h"
#include "ledger/TradePage.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataWindow.h"
#include "platform/grid/GridView.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Window.h"
#include "shell/BasicDataPage.h"
#include "shell/m_rurezad_main.h"
#include "shell/w_rurezad_main.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QWindow>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

// The windows as a user meets them at the keyboard, under a window manager.
class TestKeyboard : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorkDir> wd;
    std::unique_ptr<rt::Transaction> sqlca;
    std::unique_ptr<rt::MessageRecorder> boxes;
    QPointer<w_rurezad_main> win;
    // The date is the same as that of the purchase inserted in init(), so page 2 has one line in
    // its buy grid without any day being chosen.
    rt::FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(9, 30))};

    // Leaves the statement uncommitted; callers commit once after their last one.
    void run(const QString &sql) { QVERIFY2(sqlca->execute(sql) == 0, qPrintable(sql)); }

    // Opens a window the way the user does, and makes it the active one.
    QWidget *open(const QString &name)
    {
        // click() and trigger() work on controls of a tab page that is not showing, so the page
        // need not be selected first. The name w_rurezad_main matches no branch and opens nothing.
        if (name == u"w_rurezad_findrecord_handle")
            win->tabpage_5->cb_findrecord->click();
        else if (name == u"w_rurezad_rate")
            win->tabpage_5->cb_radeset->click();
        else if (name == u"w_rurezad_stock")
            win->tabpage_5->cb_3->click();
        else if (name == u"w_rurezad_capflow")
            win->tabpage_5->cb_assiid->click();
        else if (name == u"w_rurezad_tradequery")
            win->tabpage_2->cb_tradequery->click();
        else if (name == u"w_rurezad_help")
            win->menu->m_contents->trigger();
        else if (name == u"w_rurezad_about")
            win->menu->m_about->trigger();
        // The main window is the default; it is replaced when a visible top-level window bears the
        // name asked for.
        QWidget *w = win;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == name && top->isVisible())
                w = top;
        w->activateWindow();
        // Keys and focus are meaningful only in the active window, and activation is up to the
        // window system. A null result means it did not happen in time, and callers check for it.
        if (!QTest::qWaitForWindowActive(w))
            return nullptr;
        return w;
    }

    // The control of a control table that holds the focus: the child of a window,
    // of the main window's client area or of a tab page that is or holds the focus
    // widget; an editable grid adds its current column.
    static QString focusName()
    {
        QWidget *w = QApplication::focusWidget();
        // Tells whether a widget with this parent is itself a control of the table. A null parent
        // counts too, so the climb below stops at a window and never runs past the top.
        const auto holder = [](const QWidget *p) {
            return !p || p->isWindow() || p->objectName() == u"client" ||
                   p->objectName().startsWith(u"tabpage_");
        };
        // Focus in the inner view of dw_stockbuy climbs to dw_stockbuy, whose parent is a tab
        // page, and stops there. Focus on the tab bar climbs to tab_1 in the same way.
        while (w && !holder(w->parentWidget()))
            w = w->parentWidget();
        // Reached only when nothing had the focus to begin with, as the climb never makes the
        // pointer null.
        if (!w)
            return u"(none)"_s;
        QString name = w->objectName();
        if (auto *dw = qobject_cast<rt::DataWindow *>(w)) {
            const QModelIndex at = dw->view()->currentIndex();
            // Both conditions are needed: a grid without columns for Tab is one stop and gives its
            // bare name, and so does an editable grid with no current cell, such as the empty sell
            // grid. Otherwise the column is added, as in dw_stockbuy/memo.
            if (!dw->view()->tabColumns().isEmpty() && at.isValid())
                name += u'/' + dw->definition().shown.at(at.column()).name;
        }
        return name;
    }

private slots:
    void init()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        wd = TestWorkDir::forMainWindow();
        // Installed before the main window opens, so that whatever it reads from the clock while
        // opening is the fixed date.
        rt::Clock::install(&clock);
        sqlca = std::make_unique<rt::Transaction>();
        QCOMPARE(TestWorkDir::connect(*sqlca), 0);
        dz::sqlca = sqlca.get();
        boxes = std::make_unique<rt::MessageRecorder>();
        // a line of each grid; two in the history list, which Tab passes as one
        run(u"INSERT INTO RURezadTrade (stockcode, direction, tradetime, tradecount) "
            u"VALUES ('600001', '买进', '2024-03-05 00:00:00', 100)"_s);
        run(u"INSERT INTO RURezad (stockcode, stockname) VALUES ('600001', 'n')"_s);
        run(u"INSERT INTO RURezadRate (class, rate, usetime, direction) "
            u"VALUES ('手续费', 0.0003, '2024-01-02 00:00:00', '买进')"_s);
        run(u"INSERT INTO RURezadRecord (stockcode, stockname) VALUES ('600001', 'n')"_s);
        run(u"INSERT INTO RURezadRecord (stockcode, stockname) VALUES ('600002', 'm')"_s);
        QCOMPARE(sqlca->commit(), 0);
        win = rt::Open<w_rurezad_main>(nullptr, &dz::w_rurezad_main);
        QVERIFY(win);
        // The window must really be on screen before a test can make it active.
        QVERIFY(QTest::qWaitForWindowExposed(win));
    }
    void cleanup()
    {
        // The window is destroyed while the recorder, the transaction and the fixed clock are
        // still in place, since closing controls may use them; the working directory goes last,
        // after the transaction on its database.
        delete win.data();
        boxes.reset();
        dz::sqlca = nullptr;
        sqlca.reset();
        rt::Clock::install(nullptr);
        wd.reset();
    }

    // Each step: ">" Tab, "<" Shift+Tab, "^" Ctrl+Tab, " " Space, then the
    // control that must hold the focus afterwards. A start marked "=" is where
    // the focus is when the window has opened.
    void tabWalk_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("steps");
        // The stops outside the tab pages, shared by the walks of the main window. They follow the
        // last control of the page and lead back to tab_1, so that the page and the frame form one
        // ring.
        const QStringList frameForward = {u">sle_stock"_s,    u">ole_1"_s,    u">dw_stockrecord"_s,
                                          u">cb_findstock"_s, u">cb_close"_s, u">dw_timebar"_s,
                                          u">tab_1"_s};
        // The same stops in reverse, starting from tab_1. After sle_stock the next Shift+Tab
        // enters the page at its last control.
        const QStringList frameBack = {u"<dw_timebar"_s,     u"<cb_close"_s, u"<cb_findstock"_s,
                                       u"<dw_stockrecord"_s, u"<ole_1"_s,    u"<sle_stock"_s};
        // A whole round in 12 steps: five from the time bar through the page, then the seven of
        // the frame, ending on tab_1 for the second time.
        QTest::newRow("main, page 1 forward")
            << u"w_rurezad_main"_s << 0 << u"=dw_timebar"_s
            << QStringList{u">tab_1"_s, u">mle_beforemarketplan"_s, u">mle_explesson"_s,
                           u">cb_save"_s, u">mle_aftermarketsummary"_s} +
                   frameForward;
        // Starts on tab_1, goes backwards through the frame first, then through the page from its
        // last control to its first, and ends on tab_1 again.
        QTest::newRow("main, page 1 back")
            << u"w_rurezad_main"_s << 0 << u"tab_1"_s
            << QStringList{frameBack} + QStringList{u"<mle_aftermarketsummary"_s, u"<cb_save"_s,
                                                    u"<mle_explesson"_s, u"<mle_beforemarketplan"_s,
                                                    u"<tab_1"_s};
        // the buy grid goes through its editable columns and leaves after the last;
        // the empty sell grid is one stop
        QTest::newRow("main, page 2 forward") << u"w_rurezad_main"_s << 1 << u"tab_1"_s
                                              << QStringList{u">cb_insertbuy"_s,
                                                             u">cb_deletebuy"_s,
                                                             u">cb_buysave"_s,
                                                             u">cb_tradequery"_s,
                                                             u">dw_stockbuy/stockcode"_s,
                                                             u">dw_stockbuy/stockname"_s,
                                                             u">dw_stockbuy/tradecount"_s,
                                                             u">dw_stockbuy/tradeprice"_s,
                                                             u">dw_stockbuy/tradetime"_s,
                                                             u">dw_stockbuy/memo"_s,
                                                             u"<dw_stockbuy/tradetime"_s,
                                                             u">dw_stockbuy/memo"_s,
                                                             u">cb_insertsale"_s,
                                                             u">cb_deletesale"_s,
                                                             u">cb_salesave"_s,
                                                             u">dw_stocksale"_s,
                                                             u">sle_stock"_s};
        // Coming from behind, the buy grid is entered at its first column, stockcode, and not at
        // memo. One more Shift+Tab therefore leaves it, where the forward walk needs six cells.
        QTest::newRow("main, page 2 back")
            << u"w_rurezad_main"_s << 1 << u"tab_1"_s
            << QStringList{frameBack} +
                   QStringList{
                       u"<dw_stocksale"_s,  u"<cb_salesave"_s,           u"<cb_deletesale"_s,
                       u"<cb_insertsale"_s, u"<dw_stockbuy/stockcode"_s, u"<cb_tradequery"_s,
                       u"<cb_buysave"_s,    u"<cb_deletebuy"_s,          u"<cb_insertbuy"_s,
                       u"<tab_1"_s};
        // The radio buttons of the look-up are not stops. The walk ends with the first stop of the
        // frame, which shows that Tab leaves the page after cb_analyse.
        QTest::newRow("main, page 3 forward")
            << u"w_rurezad_main"_s << 2 << u"tab_1"_s
            << QStringList{u">sle_stockcount"_s, u">sle_buyprice"_s,
                           u">em_buytime"_s,     u">sle_saleprice"_s,
                           u">em_saletime"_s,    u">dw_stocktrade_report_picture"_s,
                           u">cb_calculate"_s,   u">sle_stockcode"_s,
                           u">cb_analyse"_s,     u">sle_stock"_s};
        // Starts on sle_stock, the stop right after the page, and so enters the page from its end
        // without going round the frame.
        QTest::newRow("main, page 3 back")
            << u"w_rurezad_main"_s << 2 << u"sle_stock"_s
            << QStringList{u"<cb_analyse"_s,     u"<sle_stockcode"_s,
                           u"<cb_calculate"_s,   u"<dw_stocktrade_report_picture"_s,
                           u"<em_saletime"_s,    u"<sle_saleprice"_s,
                           u"<em_buytime"_s,     u"<sle_buyprice"_s,
                           u"<sle_stockcount"_s, u"<tab_1"_s};
        // Tab types a tab into the rules; Ctrl+Tab and Shift+Tab move on
        QTest::newRow("main, page 4")
            << u"w_rurezad_main"_s << 3 << u"tab_1"_s
            << QStringList{u">rte_operaterule"_s, u">rte_operaterule"_s, u"^cb_saverule"_s,
                           u">sle_stock"_s,       u"<cb_saverule"_s,     u"<rte_operaterule"_s,
                           u"<tab_1"_s,           u"<dw_timebar"_s};
        // Just the four buttons are stops; the radio buttons for the quote site are passed over.
        QTest::newRow("main, page 5 forward")
            << u"w_rurezad_main"_s << 4 << u"tab_1"_s
            << QStringList{u">cb_radeset"_s, u">cb_assiid"_s, u">cb_findrecord"_s, u">cb_3"_s,
                           u">sle_stock"_s};
        QTest::newRow("main, page 5 back")
            << u"w_rurezad_main"_s << 4 << u"sle_stock"_s
            << QStringList{u"<cb_3"_s, u"<cb_findrecord"_s, u"<cb_assiid"_s, u"<cb_radeset"_s,
                           u"<tab_1"_s};
        // the hidden Close buttons keep their places
        QTest::newRow("history") << u"w_rurezad_findrecord_handle"_s << -1
                                 << u"=dw_stockrecord_handle"_s
                                 << QStringList{u">cb_deletebuy"_s,
                                                u">cb_clear"_s,
                                                u">cb_save"_s,
                                                u">cb_close"_s,
                                                u">dw_stockrecord_handle"_s,
                                                u"<cb_close"_s,
                                                u"<cb_save"_s,
                                                u"<cb_clear"_s,
                                                u"<cb_deletebuy"_s,
                                                u"<dw_stockrecord_handle"_s};
        // a line added after Tab left the last one starts at its first cell
        QTest::newRow("rate") << u"w_rurezad_rate"_s << -1 << u"=dw_stockrate/class"_s
                              << QStringList{u">dw_stockrate/rate"_s,
                                             u">dw_stockrate/usetime"_s,
                                             u">dw_stockrate/direction"_s,
                                             u">cb_insertbuy"_s,
                                             u" dw_stockrate/class"_s,
                                             u"<dw_stockrate/direction"_s,
                                             u">dw_stockrate/class"_s,
                                             u"<dw_stockrate/direction"_s,
                                             u"<dw_stockrate/usetime"_s,
                                             u"<dw_stockrate/rate"_s,
                                             u"<dw_stockrate/class"_s,
                                             u"<cb_close"_s,
                                             u"<cb_save"_s,
                                             u"<cb_deletebuy"_s,
                                             u"<cb_insertbuy"_s,
                                             u"<dw_stockrate/class"_s};
        // Two editable columns, then the buttons. Tab from cb_close comes back to the first column
        // although the grid was left from the second.
        QTest::newRow("stock") << u"w_rurezad_stock"_s << -1 << u"=dw_stock/stockcode"_s
                               << QStringList{u">dw_stock/stockname"_s,
                                              u">cb_insertbuy"_s,
                                              u">cb_deletebuy"_s,
                                              u">cb_1"_s,
                                              u">cb_close"_s,
                                              u">dw_stock/stockcode"_s,
                                              u"<cb_close"_s};
        // The result grid counts as one stop here, so its name stands without a column.
        QTest::newRow("trade query") << u"w_rurezad_tradequery"_s << -1 << u"=dw_tradequery"_s
                                     << QStringList{u">sle_codename"_s,  u">cb_save"_s,
                                                    u">cb_query"_s,      u">ddlb_tradedirection"_s,
                                                    u">dw_tradequery"_s, u">sle_codename"_s,
                                                    u"<dw_tradequery"_s, u"<ddlb_tradedirection"_s};
        // A ring of three controls, walked once round and then one step back across its start.
        QTest::newRow("account") << u"w_rurezad_capflow"_s << -1 << u"=sle_account"_s
                                 << QStringList{u">sle_password"_s, u">cb_save"_s,
                                                u">sle_account"_s, u"<cb_save"_s};
        // A single stop: the focus has to be back on the same control after either key. The start
        // has no "=", so the test sets the focus itself.
        QTest::newRow("help") << u"w_rurezad_help"_s << -1 << u"rte_help"_s
                              << QStringList{u">rte_help"_s, u"<rte_help"_s};
        // Also a ring of one, where Tab and Shift+Tab both come back to the button.
        QTest::newRow("about") << u"w_rurezad_about"_s << -1 << u"cb_close"_s
                               << QStringList{u">cb_close"_s, u"<cb_close"_s};
    }
    void tabWalk()
    {
        QFETCH(QString, window);
        QFETCH(int, page);
        QFETCH(QString, start);
        QFETCH(QStringList, steps);
        // With "=" the test leaves the focus alone and checks where opening the window put it; the
        // mark is then cut off so that the rest can be compared with focusName().
        const bool asOpened = start.startsWith(u'=');
        if (asOpened)
            start.remove(0, 1);
        // The page is -1 for the windows other than the main one, whose walks do not depend on the
        // selected tab.
        if (page >= 0)
            win->tab_1->setCurrentIndex(page);
        QWidget *w = open(window);
        QVERIFY(w);
        // The tab bar inside tab_1 is the part that takes keys, and focusName() reports it as
        // tab_1. For other starts the column is cut off, as it names no widget: dw_stockrate/class
        // looks for dw_stockrate.
        QWidget *first = start == u"tab_1" ? win->tab_1->tabBar()
                                           : w->findChild<QWidget *>(start.section(u'/', 0, 0));
        QVERIFY(first);
        if (!asOpened)
            first->setFocus(Qt::OtherFocusReason);
        // Retried because focus may arrive after the window has become active.
        QTRY_COMPARE(focusName(), start);
        for (const QString &step : steps) {
            const QChar how = step.front();
            // Fetched anew for every step, as the key has to go to the widget that really has the
            // focus, which can be one inside the named control.
            QWidget *focus = QApplication::focusWidget();
            if (how == u'>')
                QTest::keyClick(focus, Qt::Key_Tab);
            else if (how == u'<')
                QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
            else if (how == u' ')
                QTest::keyClick(focus, Qt::Key_Space);
            else
                QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
            // (a page in the browser gives the focus back a moment later)
            QTRY_COMPARE(focusName(), step.mid(1));
        }
        // A walk must not set off any message, not even when it passes buttons or presses Space on
        // one.
        QCOMPARE(boxes->shown.size(), 0);
    }

    void theAccountWindowIsOwnedByTheMainWindow()
    {
        // Guarded pointers, since both windows are destroyed within the test and the last check
        // waits for them to become null.
        QPointer<QWidget> rate = open(u"w_rurezad_rate"_s);
        QPointer<QWidget> account = open(u"w_rurezad_capflow"_s);
        QVERIFY(rate && account);
        // owned: the window manager is told to keep it with its owner (a window of
        // the dialog kind carries its transient owner to the manager); the
        // maintenance windows are ordinary top-level windows
        QCOMPARE(account->windowHandle()->transientParent(), win->windowHandle());
        QCOMPARE(account->windowHandle()->type(), Qt::Dialog);
        QVERIFY(!account->isModal());
        QCOMPARE(rate->windowHandle()->type(), Qt::Window);
        // it goes down and comes back with its owner; an ordinary window stays
        win->showMinimized();
        // Minimizing is carried out by the window manager and reported back later, so these states
        // are waited for. The rate window is looked at only after the account window has gone
        // down, when the request has taken effect.
        QTRY_VERIFY(account->isMinimized());
        QVERIFY(!rate->isMinimized());
        win->showMaximized();
        QTRY_VERIFY(!account->isMinimized());
        QVERIFY(account->isVisible());
        // the run's end closes both
        win->close();
        QTRY_VERIFY(!rate && !account);
    }

    void pointingAtMenusKeepsTheStatusLine()
    {
        // Taken once and compared after each pointer action: the hint must be neither replaced by
        // an item's text nor blanked.
        const QString hint = win->productHint();
        QCOMPARE(win->statusBar()->currentMessage(), hint);
        win->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(win));
        // an item of "功能" under the mouse, then its tool bar button
        QMenu *menu = win->menu->m_funtion;
        // popup() returns at once, while exec() would hold the test until the menu closed.
        menu->popup(win->mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QTest::mouseMove(menu, menu->actionGeometry(win->menu->m_backup).center());
        QTRY_COMPARE(menu->activeAction(), win->menu->m_backup);
        QCOMPARE(win->statusBar()->currentMessage(), hint);
        // An open popup receives the mouse events itself, so it has to go before the tool bar
        // button can be pointed at.
        menu->hide();
        QAction *onBar = win->menu->toolbar->findChild<QAction *>(u"m_contents_toolbar"_s);
        QVERIFY(onBar);
        QWidget *button = win->menu->toolbar->widgetForAction(onBar);
        QTest::mouseMove(button);
        // A main window normally shows the text of such an event in its status bar, so an empty
        // one would blank the line. It is sent by hand so that the check does not depend on what
        // the simulated pointer move causes; from the button it passes up to the window.
        QStatusTipEvent empty{QString()};
        QApplication::sendEvent(button, &empty);
        QCOMPARE(win->statusBar()->currentMessage(), hint);
    }

    // "删除" takes the current line out; the next line becomes current, or the
    // last when the last went
    void deleteLeavesTheNextRowCurrent_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("column");
        QTest::newRow("buys") << u"w_rurezad_main"_s << u"dw_stockbuy"_s << u"cb_deletebuy"_s
                              << u"stockcode"_s;
        QTest::newRow("sells") << u"w_rurezad_main"_s << u"dw_stocksale"_s << u"cb_deletesale"_s
                               << u"stockcode"_s;
        // Compared by usetime, because class, rate and direction are the same in all the rate
        // lines.
        QTest::newRow("rates") << u"w_rurezad_rate"_s << u"dw_stockrate"_s << u"cb_deletebuy"_s
                               << u"usetime"_s;
        QTest::newRow("stocks") << u"w_rurezad_stock"_s << u"dw_stock"_s << u"cb_deletebuy"_s
                                << u"stockcode"_s;
        QTest::newRow("history") << u"w_rurezad_findrecord_handle"_s << u"dw_stockrecord_handle"_s
                                 << u"cb_deletebuy"_s << u"stockcode"_s;
    }
    // Starts from three lines, deletes the middle one and then the last, which covers both cases
    // of the rule. The deletions are not saved; only the grid is looked at.
    void deleteLeavesTheNextRowCurrent()
    {
        QFETCH(QString, window);
        QFETCH(QString, grid);
        QFETCH(QString, button);
        QFETCH(QString, column);
        // three lines in every grid
        for (const QString &code : {u"600002"_s, u"600003"_s}) {
            run(u"INSERT INTO RURezadTrade (stockcode, direction, tradetime) "
                u"VALUES ('%1', '买进', '2024-03-05 00:00:00')"_s.arg(code));
            run(u"INSERT INTO RURezad (stockcode, stockname) VALUES ('%1', 'n')"_s.arg(code));
            // The last digit of the code becomes the day: 600002 gives 2024-01-02 and 600003 gives
            // 2024-01-03.
            run(u"INSERT INTO RURezadRate (class, rate, usetime, direction) VALUES "
                u"('手续费', 0.0003, '2024-01-0%1 00:00:00', '买进')"_s.arg(code.right(1)));
        }
        // Three sales are added here, as init() inserts none; the other grids already have a line
        // or two.
        for (const QString &code : {u"600001"_s, u"600002"_s, u"600003"_s})
            run(u"INSERT INTO RURezadTrade (stockcode, direction, tradetime) "
                u"VALUES ('%1', '卖出', '2024-03-05 00:00:00')"_s.arg(code));
        // init() has put two lines into the history, so one more makes three.
        run(u"INSERT INTO RURezadRecord (stockcode, stockname) VALUES ('600003', 'l')"_s);
        QCOMPARE(sqlca->commit(), 0);
        // The main window was opened before these rows existed, so its page has to read the day
        // again. The other windows are opened below and find the rows themselves.
        win->tabpage_2->retrieveDay(QDate(2024, 3, 5));
        win->tab_1->setCurrentIndex(1);

        QWidget *w = open(window);
        QVERIFY(w);
        auto *dw = w->findChild<rt::DataWindow *>(grid);
        QVERIFY(dw);
        QCOMPARE(dw->RowCount(), 3L);
        // Pairs the grid's own current row, counted from 1, with that of the view, counted from 0
        // and therefore raised by one. The two are kept separately and must agree after a
        // deletion.
        const auto current = [dw] {
            return std::pair{dw->GetRow(), long(dw->view()->currentIndex().row() + 1)};
        };
        // Read before deleting, to recognise the line once it has moved up from row 3 to row 2.
        const QString third = dw->GetItemString(3, column);
        dw->ScrollToRow(2);
        w->findChild<QPushButton *>(button)->click();
        QCOMPARE(dw->RowCount(), 2L);
        // The row number stays 2 but now stands for the former third line, which the next check
        // confirms.
        QCOMPARE(current(), std::pair(2L, 2L));
        QCOMPARE(dw->GetItemString(2, column), third);
        // the last line goes: the line above it, now the last, is current
        w->findChild<QPushButton *>(button)->click();
        QCOMPARE(current(), std::pair(1L, 1L));
    }
};

DZ_WINDOW_TEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
