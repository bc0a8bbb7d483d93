// The web-browser control in a program that does not link Qt WebEngine, as the
// assistant is built: the engine comes from its module after the first paint.
#include "LocalHttpServer.h"
#include "platform/browser/WebBrowser.h"
#include "platform/browser/WebEngineSetup.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QWindow>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kWait = 20000;

// whether Qt WebEngine's libraries are in the process
bool engineLoaded()
{
    QFile maps(u"/proc/self/maps"_s);
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// Notes whether the engine had made its view when the window was first exposed:
// what is painted then is the first the user sees, and making the view takes the
// user-interface thread. The engine's libraries may be loading beside it.
class ExposeProbe : public QObject
{
public:
    explicit ExposeProbe(const QWidget *browser)
        : m_browser(browser)
    {
    }
    bool exposed = false;
    bool viewAtExpose = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && !exposed &&
            static_cast<QWindow *>(watched)->isExposed()) {
            exposed = true;
            viewAtExpose = m_browser->findChild<QWidget *>(u"view"_s) != nullptr;
        }
        return false;
    }

private:
    const QWidget *m_browser;
};

} // namespace

class TestBrowserModule : public QObject
{
    Q_OBJECT

private slots:
    void requestsMadeBeforeTheEngineReachThePageInOrder_data()
    {
        // each request in turn goes to the page: the last one is what it shows
        QTest::addColumn<bool>("pageTextLast");
        QTest::addColumn<QString>("title");
        QTest::newRow("address, page text, address") << false << u"two"_s;
        QTest::newRow("address, address, page text") << true << u"text"_s;
    }
    void requestsMadeBeforeTheEngineReachThePageInOrder()
    {
        QFETCH(bool, pageTextLast);
        QFETCH(QString, title);
        const QByteArray red = "<body style=\"margin:0;background:#ff0000\"></body>";
        m_server.setPage("/one", "<html><head><title>one</title></head></html>");
        m_server.setPage("/two", "<html><head><title>two</title></head>" + red + "</html>");
        const QString text =
            u"<html><head><title>text</title></head>"_s + QString::fromLatin1(red) + u"</html>"_s;

        QWidget window;
        auto *browser = new rt::WebBrowser(&window);
        browser->setGeometry(0, 0, 400, 300);
        window.resize(400, 300);
        browser->Navigate(m_server.url(u"/one"_s).toString());
        if (pageTextLast) {
            browser->Navigate(m_server.url(u"/two"_s).toString());
            browser->LoadPageText(text);
        } else {
            browser->LoadPageText(text);
            browser->Navigate(m_server.url(u"/two"_s).toString());
        }
        // nothing of the engine is in the program until its window is shown, and the
        // page view is made only once the window is on screen, also where a window
        // manager maps the window some time after it is shown
        QVERIFY(!browser->findChild<QWidget *>(u"view"_s));
        const bool first = QTest::currentDataTag() == QByteArray("address, page text, address");
        if (first)
            QVERIFY(!engineLoaded());
        ExposeProbe probe(browser);
        window.winId();
        window.windowHandle()->installEventFilter(&probe);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(probe.exposed);
        QVERIFY(!probe.viewAtExpose);

        QTRY_VERIFY_WITH_TIMEOUT(browser->findChild<QWidget *>(u"view"_s), kWait);
        QVERIFY(engineLoaded());
        QWidget *view = browser->findChild<QWidget *>(u"view"_s);
        QTRY_COMPARE_WITH_TIMEOUT(view->property("title").toString(), title, kWait);
        if (!pageTextLast)
            QCOMPARE(m_server.received("GET", "/two").size(), 1);
        // and the engine loaded late draws its page on screen
        const auto centre = [&] {
            const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
            return shot.isNull() ? QColor() : shot.pixelColor(shot.rect().center());
        };
        QTRY_COMPARE_WITH_TIMEOUT(centre(), QColor(Qt::red), kWait);
    }

private:
    LocalHttpServer m_server;
};

int main(int argc, char *argv[])
{
    rt::prepareWebEngine();
    QApplication app(argc, argv);
    TestBrowserModule test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_browsermodule.moc"
