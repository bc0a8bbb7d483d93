/*
 * Runs the main window through Qt Test and compares its captions, layout, focus order, menus and
 * child windows with fixed expected values. Before a test function, init makes a work directory,
 * installs a fixed clock and opens the window, so changes made by one test do not reach the next.
 * The tests reach into the window's public members or send real key and mouse events, then read
 * the state back. Windows are held in QPointers, which turn null when a window is destroyed, and
 * closing is checked by waiting for that.
 */
#include "TestWorkDir.h"
#include "WindowTestMain.h"
#include "ledger/w_rurezad_rate.h"
#include "ledger/w_rurezad_stock.h"
#include "platform/browser/WebBrowser.h"
#include "platform/richtext/RichTextEdit.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Units.h"
#include "platform/ui/Window.h"
#include "quotes/AnalysisPage.h"
#include "shell/BasicDataPage.h"
#include "shell/m_rurezad_main.h"
#include "shell/w_rurezad_about.h"
#include "shell/w_rurezad_help.h"
#include "shell/w_rurezad_main.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

// The private slots are found by name at run time: init and cleanup run around each test function,
// and a slot ending in _data fills the rows for its namesake. Renaming one half of such a pair
// separates the test from its rows.
class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorkDir> wd;
    // A QPointer because some tests make the window destroy itself; it then reads as null instead
    // of dangling.
    QPointer<w_rurezad_main> win;
    // A member, not a local of init, because the clock is installed by address and has to outlive
    // the window opened under it.
    rt::FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(9, 30))};

    // Looks a control up by object name anywhere below the window and gives its height in layout
    // units, not pixels. An unknown name gives -1, so the comparison fails with a readable number
    // instead of dereferencing null.
    int height(const char16_t *name)
    {
        QWidget *w = win->findChild<QWidget *>(QString::fromUtf16(name));
        return w ? rt::unitGeometry(w).height() : -1;
    }

private slots:
    // The order matters: the work directory and the clock are in place before the window opens,
    // because the open handler already writes the date into the caption of gb_1.
    void init()
    {
        // Tests close and delete windows while the process has more tests to run; without this,
        // closing the last visible one could make the application quit.
        QApplication::setQuitOnLastWindowClosed(false);
        wd = TestWorkDir::forMainWindow();
        rt::Clock::install(&clock);
        win = rt::Open<w_rurezad_main>(nullptr, &dz::w_rurezad_main);
        QVERIFY(win);
    }
    void cleanup()
    {
        // Deleting null is harmless, so this also works after a test in which Escape has already
        // destroyed the window. The window goes first, while the clock and the work directory
        // still exist.
        delete win.data();
        rt::Clock::install(nullptr);
        wd.reset();
    }

    void frameAndPages()
    {
        QCOMPARE(win->windowTitle(), u"青鸾股票助手V3.0 ---股民炒股的好帮手！"_s);
        QCOMPARE(win->tab_1->count(), 5);
        const QStringList captions = {u"操盘计划"_s, u"交易记录"_s, u"智能分析"_s, u"经验总结"_s,
                                      u"基础数据"_s};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(win->tab_1->tabText(i), captions[i]);
            // Indexes start at 0 and object names at 1: index 0 is tabpage_1 and index 4 is
            // tabpage_5.
            QCOMPARE(win->tab_1->widget(i)->objectName(), u"tabpage_%1"_s.arg(i + 1));
        }
        QCOMPARE(win->tab_1->currentIndex(), 0);
        QVERIFY(win->rb_code->isChecked());
        QVERIFY(!win->rb_name->isChecked());
        // the open handler writes the working day, read the Chinese way
        QCOMPARE(win->gb_1->title(), u"2024/3/5"_s);
        QVERIFY(win->p_qzlogo->pixmap().width() > 0);
        QVERIFY(win->statusBar()->currentMessage().startsWith(u"---------"_s));
    }

    void theLogoCoversTheHiddenCloseButton()
    {
        // The controls are children of client, so their geometry, the point given to childAt and
        // the stacking order all refer to this one widget.
        QWidget *client = win->client;
        const QPoint centre = win->cb_close->geometry().center();
        // the button cannot be reached by the mouse: the logo (and the browser above
        // it) cover it; siblings stack in children() order, last on top
        QVERIFY(client->childAt(centre) != win->cb_close);
        // Checking the centre alone would miss a button whose edge sticks out; the whole rectangle
        // has to lie within the logo.
        QVERIFY(win->p_qzlogo->geometry().contains(win->cb_close->geometry()));
        const QObjectList order = client->children();
        QVERIFY(order.indexOf(win->p_qzlogo) > order.indexOf(win->cb_close));
        QVERIFY(order.indexOf(win->ole_1) > order.indexOf(win->p_qzlogo));
        // gb_1 frames the tab control, which lies above it
        QWidget *atTab = client->childAt(win->tab_1->geometry().center());
        // The centre may hit a page or a control on it instead of the tab control itself, so a
        // descendant counts too.
        QVERIFY(atTab == win->tab_1 || win->tab_1->isAncestorOf(atTab));
    }

    void tabMovesThroughTheControlsInTheirTabOrder_data()
    {
        // The same walk runs once forwards and once backwards, and both rows share one expected
        // list.
        QTest::addColumn<bool>("back");
        QTest::newRow("Tab") << false;
        QTest::newRow("Shift+Tab") << true;
    }
    void tabMovesThroughTheControlsInTheirTabOrder()
    {
        QFETCH(bool, back);
        // the direct control of the window that holds a widget
        const auto control = [&](QWidget *w) {
            // Climbs until the parent is client. A widget that is not below client, or no focus
            // widget at all, ends as null, which the name list later shows as "(none)".
            while (w && w->parentWidget() != win->client)
                w = w->parentWidget();
            return w;
        };
        QApplication::setActiveWindow(win);
        QVERIFY(QTest::qWaitForWindowActive(win));
        // The tab bar lies inside tab_1, so control() maps this starting focus to tab_1, the first
        // entry of visited.
        win->tab_1->tabBar()->setFocus();
        QList<QWidget *> visited = {win->tab_1};
        // Eight entries are seven controls and the return to the first. One control may take
        // several key presses, since only a change of control is recorded; the limit of 60 ends
        // the loop if the focus gets stuck, and the comparison of names then fails.
        for (int i = 0; i < 60 && visited.size() < 8; ++i) {
            QTest::keyClick(QApplication::focusWidget(), back ? Qt::Key_Backtab : Qt::Key_Tab,
                            back ? Qt::ShiftModifier : Qt::NoModifier);
            // the page in the browser gives the focus back when Tab leaves its end
            if (visited.last() == win->ole_1)
                QTRY_VERIFY(control(QApplication::focusWidget()) != win->ole_1);
            QWidget *now = control(QApplication::focusWidget());
            if (now != visited.last())
                visited << now;
        }
        // The list begins and ends with tab_1, so the round trip is closed and its reversal is the
        // right expectation for Shift+Tab.
        QStringList expected = {u"tab_1"_s,          u"sle_stock"_s,    u"ole_1"_s,
                                u"dw_stockrecord"_s, u"cb_findstock"_s, u"cb_close"_s,
                                u"dw_timebar"_s,     u"tab_1"_s};
        if (back)
            std::reverse(expected.begin(), expected.end());
        QStringList names;
        for (QWidget *w : visited)
            names << (w ? w->objectName() : u"(none)"_s);
        // Names are compared instead of pointers so that a failure tells which control came out of
        // order.
        QCOMPARE(names, expected);
    }

    void aPressedTabTakesTheFocus()
    {
        QApplication::setActiveWindow(win);
        QVERIFY(QTest::qWaitForWindowActive(win));
        // The focus starts elsewhere, so finding it on the tab bar afterwards can only be the
        // effect of the click.
        win->sle_stock->setFocus();
        QTabBar *bar = win->tab_1->tabBar();
        // tabRect is in the coordinates of the bar, which is also the widget clicked. Tab 3 is not
        // the current one, so the same click has to change the page as well.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
        QCOMPARE(win->tab_1->currentIndex(), 3);
        QCOMPARE(QApplication::focusWidget(), bar);
    }

    void tabsHaveOneFixedWidth()
    {
        QTabBar *bar = win->tab_1->tabBar();
        // the width does not follow the caption
        bar->setTabText(4, u"基础"_s);
        // Bold text is usually wider than regular, so the space is measured against the bold font
        // even for tabs that are not selected.
        QFont bold = bar->font();
        bold.setBold(true);
        for (int i = 0; i < bar->count(); ++i) {
            QCOMPARE(bar->tabRect(i).width(), bar->tabRect(0).width());
            // the caption, in bold when selected, fits where the style puts it
            QStyleOptionTab tab;
            // The option is filled by hand because the tab bar's own initStyleOption is protected.
            // The style needs the rectangle, text and shape to work out where the caption goes.
            tab.initFrom(bar);
            tab.rect = bar->tabRect(i);
            tab.text = bar->tabText(i);
            tab.shape = bar->shape();
            const QRect text = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &tab, bar);
            QVERIFY2(text.width() >= QFontMetrics(bold).horizontalAdvance(tab.text),
                     qPrintable(u"%1 of %2"_s.arg(text.width()).arg(tab.rect.width())));
        }
        // ragged right: the tabs do not stretch over the control's width
        const QRect last = bar->tabRect(bar->count() - 1);
        // QRect::right() is the last pixel inside, hence the + 1: five tabs of 80 pixels would end
        // at pixel 399, and 400 is 5 * 80. Equality also rules out gaps between the tabs.
        QCOMPARE(last.right() + 1, bar->count() * bar->tabRect(0).width());
        // More than one tab's width has to stay free at the right.
        QVERIFY(last.right() < win->tab_1->width() - bar->tabRect(0).width());
    }

    void pagesOneAndTwoHaveABorder()
    {
        // the left edge of a page, halfway down
        const auto edge = [](QWidget *page) {
            // Paints the page into an image, so the test sees the pixels actually drawn, whichever
            // way the border is made. Column 0 is the outermost one, where a border shows.
            const QImage image = page->grab().toImage();
            return image.pixelColor(0, image.height() / 2);
        };
        const QColor inside = win->tabpage_3->palette().color(QPalette::Window);
        // Page three is the control sample: its edge has the plain window colour, which gives the
        // two inequalities below their meaning.
        QCOMPARE(edge(win->tabpage_3), inside);
        QVERIFY(edge(win->tab_1->widget(0)) != inside);
        QVERIFY(edge(win->tab_1->widget(1)) != inside);
    }

    void withoutItsFileTheLogoStillCoversTheCloseButton()
    {
        // The window from init was opened with the picture in place, so it has to go and be opened
        // again once the file is removed.
        delete win.data();
        QVERIFY(QFile::remove(wd->file(u"DIZuvurIroz/RURezadLogo.jpg"_s)));
        win = rt::Open<w_rurezad_main>(nullptr, &dz::w_rurezad_main);
        QVERIFY(win->p_qzlogo->pixmap().isNull());
        // the browser lies above the logo; without it the logo is on top
        win->ole_1->hide();
        // Grabs only the button's rectangle out of client, with the widgets stacked there. If
        // every pixel equals the first one, no frame or caption of the button shows through.
        const QImage shown = win->client->grab(win->cb_close->geometry()).toImage();
        const QColor first = shown.pixelColor(0, 0);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                QCOMPARE(shown.pixelColor(x, y), first);
    }

    void escapePressesTheCloseButton()
    {
        QApplication::setActiveWindow(win);
        QVERIFY(QTest::qWaitForWindowActive(win));
        // The key goes to an edit field, not to the button, so the window has to handle Escape
        // wherever the focus is. The check waits because the window may be destroyed only later,
        // from the event loop.
        QTest::keyClick(win->sle_stock, Qt::Key_Escape);
        QTRY_VERIFY(win.isNull());
    }

    void resizeFollowsTheStripHeight()
    {
        // Calls the handler directly with a height of 3000, which is 202 more than the designed
        // 2798. The four growing controls below each gain those 202 units, while the x positions
        // of gb_1 and tab_1 are fixed values.
        win->ue_resize(0, 9000, 3000);
        QCOMPARE(rt::unitGeometry(win->gb_1).x(), 1154);
        QCOMPARE(rt::unitGeometry(win->tab_1).x(), 1174);
        // The frame stays 50 units short of the height passed in: 3000 gives 2950, and 2798
        // further down gives 2748.
        QCOMPARE(height(u"st_frame"), 2950);
        QCOMPARE(height(u"dw_stockrecord"), 1384 + 202);
        QCOMPARE(height(u"gb_1"), 2600 + 202);
        QCOMPARE(height(u"tab_1"), 2524 + 202);
        QCOMPARE(height(u"mle_explesson"), 580 + 202);

        // minimizing changes no height, but the hint is written again
        win->statusBar()->clearMessage();
        // Zero sizes come with the minimized state. Were they used like ordinary ones, tab_1 would
        // get 2524 - 2798, a negative height. The message was cleared just before, so finding it
        // again proves it was rewritten.
        win->ue_resize(1, 0, 0);
        QCOMPARE(height(u"tab_1"), 2524 + 202);
        QVERIFY(win->statusBar()->currentMessage().startsWith(u"---------"_s));

        // widening moves and widens nothing; 2798 is the designed height
        const QRect ole = rt::unitGeometry(win->ole_1);
        // Going back to 2798 has to undo the 202 units exactly, so the heights below are the
        // designed ones without any remainder from the earlier resize.
        win->ue_resize(0, 20000, 2798);
        QCOMPARE(rt::unitGeometry(win->ole_1), ole);
        QCOMPARE(height(u"st_frame"), 2748);
        QCOMPARE(height(u"dw_stockrecord"), 1384);
        QCOMPARE(height(u"gb_1"), 2600);
        QCOMPARE(height(u"tab_1"), 2524);
        QCOMPARE(height(u"mle_explesson"), 580);
        QCOMPARE(rt::unitGeometry(win->gb_1).width(), 2565);
    }

    void oneQuoteSiteAtATime()
    {
        BasicDataPage *page = win->tabpage_5;
        const QList<QRadioButton *> sites = page->findChildren<QRadioButton *>();
        QCOMPARE(sites.size(), 9);
        QVERIFY(page->rb_sina->isChecked());
        // Compares all nine buttons after each click, so a second one left checked, or the clicked
        // one not taking effect, is caught for each choice.
        for (QRadioButton *rb : sites) {
            page->show();
            rb->click();
            QVERIFY(rb->isChecked());
            for (QRadioButton *other : sites)
                QCOMPARE(other->isChecked(), other == rb);
        }
        page->rb_capflow->click();
        page->rb_capflow->click(); // clicking the selected one keeps it
        QVERIFY(page->rb_capflow->isChecked());
        QVERIFY(!page->rb_sina->isChecked());
    }

    void maintenanceButtonsOpenTheirWindows()
    {
        BasicDataPage *page = win->tabpage_5;
        // Page five is not the current tab here; click() works on a button that is not on screen.
        // The choice made now is checked again at the end to show that opening the windows leaves
        // it alone.
        page->rb_hexun->click();
        page->cb_radeset->click();
        page->cb_3->click();
        QPointer<w_rurezad_rate> rate = rt::windowRef<w_rurezad_rate>();
        QPointer<w_rurezad_stock> stock = rt::windowRef<w_rurezad_stock>();
        QVERIFY(rate && stock);
        QCOMPARE(rate->parentWidget(), win.data());
        QCOMPARE(stock->parentWidget(), win.data());
        QVERIFY(rate->isVisible() && stock->isVisible());
        // a second press brings the open window forward
        page->cb_radeset->click();
        // Counts the children of the window because a duplicate would not show through windowRef,
        // which yields a single window.
        QCOMPARE(win->findChildren<w_rurezad_rate *>().size(), 1);
        QVERIFY(page->rb_hexun->isChecked());
        QCOMPARE(win->tab_1->currentIndex(), 0);
    }

    void menuAndToolbar()
    {
        const QList<QAction *> bar = win->menuBar()->actions();
        QCOMPARE(bar.size(), 2);
        QCOMPARE(bar[0]->text(), u"功能"_s);
        QCOMPARE(bar[1]->text(), u"帮助"_s);
        QCOMPARE(bar[0]->menu()->actions().size(), 2);
        QCOMPARE(bar[0]->menu()->actions()[0]->text(), u"数据备份"_s);
        QCOMPARE(bar[0]->menu()->actions()[1]->text(), u"版本更新"_s);
        QCOMPARE(bar[1]->menu()->actions()[0]->text(), u"帮助内容"_s);
        QCOMPARE(bar[1]->menu()->actions()[1]->text(), u"关于..."_s);
        // The tool bar has three actions against four menu items: the about entry has no button.
        // The first tip begins with a space, which is part of the expected text.
        const QList<QAction *> tools = win->menu->toolbar->actions();
        QCOMPARE(tools.size(), 3);
        QCOMPARE(tools[0]->toolTip(), u" 数据备份"_s);
        QCOMPARE(tools[1]->toolTip(), u"版本更新"_s);
        QCOMPARE(tools[2]->toolTip(), u"帮助内容"_s);
        for (QAction *t : tools)
            QVERIFY(!t->icon().isNull());
    }

    void menuHints()
    {
        // The file is written after init has opened the window, so the address in the second
        // message has to be read later than that.
        QFile cfg(wd->file(u"Config.ini"_s));
        QVERIFY(cfg.open(QIODevice::WriteOnly));
        cfg.write("[Settings]\nProductPageAddress=http://127.0.0.1/product\n");
        cfg.close();
        rt::MessageRecorder boxes;
        win->menu->toolbar->actions()[0]->trigger(); // the tool bar button does what the item does
        win->menu->m_newversion->trigger();
        // Two triggers, two messages, in the order of the triggers; a box shown twice or not at
        // all fails here before the list is indexed.
        QCOMPARE(boxes.shown.size(), 2);
        QCOMPARE(boxes.shown[0].title, u"数据备份提示"_s);
        QCOMPARE(boxes.shown[0].text, u"---把目录下的DIZuvurIrozDB.MDB文件拷出备份即可!"_s);
        QCOMPARE(boxes.shown[1].title, u"版本更新提示"_s);
        QCOMPARE(
            boxes.shown[1].text,
            u"---------请到 http://127.0.0.1/product 了解版本更新信息!更新前请将原来文件夹内的DIZuvurIrozDB.MDB文件备份，更新完成后用备份好的DIZuvurIrozDB.MDB文件覆盖新文件就可保留原数据！"_s);
    }

    void helpWindowReloadsItsDocumentOnEveryOpening()
    {
        // The file object ends with the lambda, which flushes and closes the file, so the text is
        // complete on disk before an action opens the help window.
        auto writeHelp = [&](const QByteArray &rtf) {
            QFile f(wd->file(u"RURezadHelp.rtf"_s));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(rtf);
        };
        writeHelp("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 "
                  "\\'b0\\'ef\\'d6\\'fa\\par}"); // 帮助 in GBK
        win->menu->toolbar->actions()[2]->trigger();
        QPointer<w_rurezad_help> help = rt::windowRef<w_rurezad_help>();
        QVERIFY(help);
        QCOMPARE(help->parentWidget(), win.data());
        QCOMPARE(help->windowTitle(), u"青鸾股票助手帮助手册"_s);
        QCOMPARE(help->rte_help->document()->toPlainText().trimmed(), u"帮助"_s);
        QVERIFY(help->rte_help->isDisplayOnly());
        // Typing and deleting are both tried, since either would change a document that is merely
        // meant for display.
        QTest::keyClicks(help->rte_help->editor(), u"xyz"_s);
        QTest::keyClick(help->rte_help->editor(), Qt::Key_Backspace);
        QCOMPARE(help->rte_help->document()->toPlainText().trimmed(), u"帮助"_s);

        // the close box closes only the help window; the next opening reads the file again
        help->close();
        // The help window has to be really destroyed, not just hidden; otherwise the next opening
        // could show the old document again.
        QTRY_VERIFY(help.isNull());
        writeHelp("{\\rtf1\\ansi second edition\\par}");
        win->menu->m_contents->trigger();
        help = rt::windowRef<w_rurezad_help>();
        QCOMPARE(help->rte_help->document()->toPlainText().trimmed(), u"second edition"_s);
        help->close();
        QTRY_VERIFY(help.isNull());

        // With no file the window still opens, with an empty document and not the text of the
        // earlier edition.
        QVERIFY(QFile::remove(wd->file(u"RURezadHelp.rtf"_s)));
        win->menu->m_contents->trigger();
        help = rt::windowRef<w_rurezad_help>();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->rte_help->document()->toPlainText(), QString());

        // Esc in the help editor ends the run
        QTest::keyClick(help->rte_help->editor(), Qt::Key_Escape);
        // The main window goes first in the check; the help window is its child and has to be gone
        // with it.
        QTRY_VERIFY(win.isNull());
        QVERIFY(help.isNull());
    }

    void aboutWindow()
    {
        win->menu->m_about->trigger();
        QPointer<w_rurezad_about> about = rt::windowRef<w_rurezad_about>();
        QVERIFY(about);
        QCOMPARE(about->parentWidget(), win.data());
        QCOMPARE(about->windowTitle(), u"关于青鸾股票助手"_s);
        QVERIFY(!(about->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(about->st_1->text(), u"青鸾股票助手V3.0"_s);
        // As in the main window, the close button lies under the logo: the topmost child at its
        // centre is the picture.
        QCOMPARE(about->childAt(about->cb_close->geometry().center()), about->p_qzlogo);
        // a second choice brings the same window to the front
        win->menu->m_about->trigger();
        // Compares the addresses, so a second window of the same class would fail.
        QCOMPARE(rt::windowRef<w_rurezad_about>().data(), about.data());

        // the close box closes only the about window
        about->close();
        QTRY_VERIFY(about.isNull());
        QVERIFY(win);

        // Esc in the about window ends the run
        win->menu->m_about->trigger();
        about = rt::windowRef<w_rurezad_about>();
        // The key below is sent to the window itself, so it is made active first, as a user would
        // find it.
        QApplication::setActiveWindow(about);
        QVERIFY(QTest::qWaitForWindowActive(about));
        QTest::keyClick(about, Qt::Key_Escape);
        QTRY_VERIFY(win.isNull());
        QVERIFY(about.isNull());
    }
};

DZ_WINDOW_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
