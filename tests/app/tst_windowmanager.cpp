#include "TestWorkDir.h"
#include "WindowTestMain.h"
#include "app/dizuvuriroz.h"
#include "platform/browser/WebBrowser.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MessageService.h"
#include "shell/w_rurezad_main.h"

#include <QApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QWebEngineView>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

// The windows as a window manager shows them: it alone decides whether a window
// that asks to be maximized is.
class TestWindowManager : public QObject
{
    Q_OBJECT

private slots:
    void theMainWindowOpensMaximized()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        TestWorkDir wd({u"RURezad.ico"_s, u"focus.bmp"_s, u"DIZuvurIroz/RURezadLogo.jpg"_s});
        TestWorkDir::writeFile(wd.file(u"Config.ini"_s),
                               "[Settings]\nNewsPageAddress=about:blank\n");
        rt::MessageRecorder boxes;
        dizuvuriroz app;
        app.create();
        QVERIFY(app.open());
        QPointer<QWidget> win = dz::w_rurezad_main.data();
        // the browser's page shows, and with it the window is made anew (watched from
        // before the event loop runs, so the end of the load cannot pass unseen)
        auto *browser = win->findChild<rt::WebBrowser *>(u"ole_1"_s);
        QSignalSpy loaded(browser->view(), &QWebEngineView::loadFinished);
        QVERIFY(QTest::qWaitForWindowExposed(win));
        QVERIFY(!loaded.isEmpty() || loaded.wait(20000));

        const QRect screen = win->screen()->availableGeometry();
        QTRY_COMPARE(win->frameGeometry().size(), screen.size());
        QVERIFY(win->isMaximized());
        delete win.data();
        app.destroy();
    }
};

DZ_WINDOW_TEST_MAIN(TestWindowManager)
#include "tst_windowmanager.moc"
