// The assistant without its browser engine module: it runs on, and the browser's
// area says why no page is shown.
#include "TestWorkDir.h"
#include "WindowTestMain.h"
#include "app/dizuvuriroz.h"
#include "platform/browser/BrowserEngine.h"
#include "platform/browser/WebBrowser.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MessageService.h"
#include "quotes/w_rurezad_analyse.h"
#include "shell/BasicDataPage.h"
#include "shell/w_rurezad_main.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// the message in the browser's area, once it is shown
QLabel *missingMessage(rt::WebBrowser *browser)
{
    // Null both when the label does not exist yet and when it is still hidden, so callers can poll
    // this until the message shows.
    auto *label = browser->findChild<QLabel *>(u"browserMissing"_s);
    return label && label->isVisible() ? label : nullptr;
}

} // namespace

class TestBrowserMissing : public QObject
{
    Q_OBJECT

private slots:
    void theAssistantRunsOnWithItsMessage()
    {
        // Closing or deleting the last window must not end the application while the test is still
        // running.
        QApplication::setQuitOnLastWindowClosed(false);
        TestWorkDir wd({u"RURezad.ico"_s, u"focus.bmp"_s, u"DIZuvurIroz/RURezadLogo.jpg"_s});
        // The news address points at the local machine, so opening the main window asks no outside
        // site for a page.
        TestWorkDir::writeFile(wd.file(u"Config.ini"_s),
                               "[Settings]\nNewsPageAddress=http://127.0.0.1:9/news\n");
        rt::setBrowserEngineModule(wd.file(u"gone/dizuvuriroz_browser.so"_s));
        rt::MessageRecorder boxes;
        dizuvuriroz app;
        app.create();
        QVERIFY(app.open());
        // The guarded pointer turns null if the window is destroyed, which the later check of win
        // relies on.
        QPointer<w_rurezad_main> win = qobject_cast<w_rurezad_main *>(dz::w_rurezad_main.data());
        QVERIFY(QTest::qWaitForWindowExposed(win));

        QTRY_VERIFY(missingMessage(win->ole_1));
        const QString text = missingMessage(win->ole_1)->text();
        QVERIFY2(text.contains(u"网页浏览组件"_s) && text.contains(u"无法载入"_s),
                 qPrintable(text));
        QVERIFY(win->ole_1->rect().contains(missingMessage(win->ole_1)->geometry()));
        QVERIFY(rt::browserEngineError().contains(u"gone/dizuvuriroz_browser.so"_s));
        QVERIFY(!win->ole_1->view());

        // the assistant goes on: the analysis service opens its window, which says
        // the same where its page would be
        win->tabpage_5->rb_capflow->setChecked(true);
        // With the rb_capflow button checked, the code goes to a w_rurezad_analyse window instead
        // of a quote address.
        win->uf_display_webpage(u"600000"_s);
        w_rurezad_analyse *analyse = nullptr;
        // That window is opened without a parent, so it is searched for among the top-level
        // widgets, not among the main window's children.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *a = qobject_cast<w_rurezad_analyse *>(w))
                analyse = a;
        QVERIFY(analyse);
        QTRY_VERIFY(missingMessage(analyse->ole_1));
        // A further navigation with no engine must neither close the main window nor raise a
        // message box; the wait lets delayed events run first.
        win->ole_1->Navigate(u"http://127.0.0.1:9/later"_s);
        QTest::qWait(200);
        QVERIFY(win && win->isVisible());
        QVERIFY(boxes.shown.isEmpty());
        // No parent deletes this window, so the test does.
        delete analyse;
        delete win.data();
        app.destroy();
    }
};

DZ_WINDOW_TEST_MAIN(TestBrowserMissing)
#include "tst_browsermissing.moc"
