/*
 * Drives the browser control in real windows and checks it from outside: by the requests a local
 * HTTP server recorded, the title and script results of the page, the pixels on screen and the key
 * signals sent. The page answers asynchronously, so checks poll with a time limit, and two helpers
 * hide the waiting: one turns a script callback into a return value, the other repeats a right
 * click until a menu is open. One server object serves the whole run; its request list is emptied
 * before every test, while pages set earlier stay. The storage folders and the engine are prepared
 * before the application object exists.
 */
#include "LocalHttpServer.h"
#include "TestWorkDir.h"
#include "platform/browser/WebBrowser.h"
#include "platform/browser/WebEngineSetup.h"
#include "platform/ui/KeyCode.h"

#include <QApplication>
#include <QDirIterator>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTcpServer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Milliseconds, and a ceiling rather than a delay: a wait ends as soon as its condition holds, so
// the large value costs time only when a test fails.
constexpr int kWait = 20000;

// The value of a script on the page, or an invalid QVariant when it gives none in time.
QVariant evaluate(rt::WebBrowser &browser, const QString &script)
{
    struct Result
    {
        // Kept apart from the value because a script may rightly give an invalid QVariant, for
        // example for undefined; the value alone could not tell that from no answer yet.
        bool done = false;
        QVariant value;
    };
    // Shared with the callback, which may still run after the wait below has given up. A local
    // variable captured by reference would be gone by then.
    auto result = std::make_shared<Result>();
    browser.view()->page()->runJavaScript(script, [result](const QVariant &v) {
        result->value = v;
        result->done = true;
    });
    // The wait runs the event loop, which is what lets the callback arrive. Inside a QTRY macro
    // one attempt can therefore take up to five seconds.
    if (!QTest::qWaitFor([&] { return result->done; }, 5000))
        return {};
    return result->value;
}

// Quotes a value for use in HTML. Double quotes, ampersands and angle brackets are escaped, so
// a"b&c becomes "a&quot;b&amp;c"; a single quote needs no escape between double quotes.
QString attribute(const QString &value)
{
    return u'"' + value.toHtmlEscaped() + u'"';
}

// A right click on the page, as the user opens the context menu. A page that has
// just been shown may not take input yet, so the click is repeated for a while.
QMenu *openContextMenu(rt::WebBrowser &browser)
{
    // Serves as the wait's condition and as the result; a popup that is not a QMenu counts as
    // none.
    const auto popup = [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); };
    QDeadlineTimer deadline(kWait);
    while (!deadline.hasExpired()) {
        // The focus proxy is the child widget that takes the page's input. While there is none,
        // the round only waits its second and then looks again.
        if (QWidget *page = browser.view()->focusProxy())
            QTest::mouseClick(page, Qt::RightButton, {}, QPoint(30, 30));
        if (QTest::qWaitFor(popup, 1000))
            return popup();
    }
    // Reached after about twenty tries of a second each; callers must test for null.
    return nullptr;
}

// Compares the whole text, so a label with a mnemonic or a shortcut appended would not match. Null
// when no action has the text.
QAction *actionNamed(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

class TestWebBrowser : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row. Without the clearing, counts such as
    // "exactly one POST" would include requests of earlier rows.
    void init()
    {
        QVERIFY(m_server.listening());
        m_server.requests.clear();
    }

    void pageTextFromMemoryPostsItsFormOnLoading_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << u"trader01"_s << u"secret"_s;
        QTest::newRow("chinese") << u"股民张三"_s << u"密码口令"_s;
        // The account holds the characters that separate or encode form fields; the password adds
        // quotes and angle brackets, which also try the escaping done by attribute().
        QTest::newRow("reserved characters") << u"a&b=c d+e%f"_s << u"p'w\"<x>&y=z;/?#"_s;
        // Fields without text are still posted, so four pairs are expected here too.
        QTest::newRow("empty") << QString() << QString();
    }
    void pageTextFromMemoryPostsItsFormOnLoading()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        TestWorkDir work({}, false);
        // The one file the directory may hold: the listing at the end of the test expects exactly
        // this name.
        QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(work.file(u"connecting.jpg"_s), "JPG"));
        m_server.setPage("/", "<html><head><title>答复</title></head><body>ok</body></html>");

        const QString root = m_server.url(QString()).toString();
        const QString key = u"0123456789abcdef0123456789abc"_s;
        const QString stockPage = root + u"/StockList.asp?code=SZ000001"_s;
        // The form submits itself from the body's load event, which fires only after the picture
        // has been loaded or has failed. Inside the inline handler, "mail" finds the form by its
        // name.
        const QString page =
            u"<html ><body onload='mail.submit()'><img src=connecting.jpg>"
            u"<form id=\"form1\" name=mail method=\"post\" action="_s +
            attribute(root) + u">"_s + u"<input name=\"userName\" type=\"password\" value="_s +
            attribute(account) + u" />"_s + u"<input name=\"passWord\" type=\"password\" value="_s +
            attribute(password) + u" />"_s +
            u"<input name=\"loginKey\" type=\"password\" value="_s + attribute(key) + u" />"_s +
            u"<input name=\"URL\" type=\"password\" value="_s + attribute(stockPage) + u" />"_s +
            u"</form></html>"_s;

        rt::WebBrowser browser;
        browser.resize(600, 400);
        browser.show();
        browser.LoadPageText(page);

        QTRY_COMPARE_WITH_TIMEOUT(m_server.received("POST", "/").size(), 1, kWait);
        const LocalHttpServer::Request post = m_server.received("POST", "/").first();
        // Only the start is compared, as a charset parameter may follow. The key is in lower case
        // because the server stores header names that way.
        QVERIFY(post.headers.value("content-type").startsWith("application/x-www-form-urlencoded"));
        // Browsers post fields in document order, and comparing lists checks that order along with
        // names and values. The stock page's address contains "?" and "=", so it must survive
        // encoding as well.
        const QList<std::pair<QString, QString>> expected{{u"userName"_s, account},
                                                          {u"passWord"_s, password},
                                                          {u"loginKey"_s, key},
                                                          {u"URL"_s, stockPage}};
        QCOMPARE(formFields(post.body), expected);

        // the service's answer is what the control shows next
        QTRY_COMPARE_WITH_TIMEOUT(browser.view()->title(), u"答复"_s, kWait);

        // neither the page nor anything of the browser's state lands on disk
        QCOMPARE(
            QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{u"connecting.jpg"_s});
        // The folders looked at are the ones main sets inside a temporary directory, so storage
        // left by other programs cannot show up here.
        QCOMPARE(webEngineStorage(), QStringList());
    }

    void relativePictureResolvesAgainstTheWorkingDirectory()
    {
        TestWorkDir work({}, false);
        // Two different, unusual sides: a swapped or default size cannot pass for this picture.
        QImage picture(37, 23, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        QVERIFY(picture.save(work.file(u"connecting.jpg"_s), "JPG"));

        rt::WebBrowser browser;
        browser.resize(600, 400);
        browser.show();
        // Set up before the load starts, so that its end cannot be missed.
        QSignalSpy loaded(browser.view(), &QWebEngineView::loadFinished);
        browser.LoadPageText(u"<html ><body><img id=pic src=connecting.jpg></body></html>"_s);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, kWait);
        QVERIFY(loaded.first().first().toBool());
        // The load event waits for pictures, so the size is known by now. A picture that was not
        // found would report 0.
        QCOMPARE(evaluate(browser, u"document.getElementById('pic').naturalWidth"_s).toInt(), 37);
        QCOMPARE(evaluate(browser, u"document.getElementById('pic').naturalHeight"_s).toInt(), 23);
    }

    void navigateShowsTheServedPage()
    {
        // The query is part of the key: the page is stored, and the request looked up, under the
        // path with "?day=1".
        m_server.setPage("/news?day=1", "<html><head><title>新闻</title></head></html>");
        rt::WebBrowser browser;
        browser.resize(600, 400);
        browser.show();
        browser.Navigate(m_server.url(u"/news?day=1"_s).toString());
        QTRY_COMPARE_WITH_TIMEOUT(browser.view()->title(), u"新闻"_s, kWait);
        QCOMPARE(m_server.received("GET", "/news?day=1").size(), 1);
    }

    void theEngineStartsAfterTheFirstPaintAndLoadsWhatWasAsked()
    {
        m_server.setPage("/one", "<html><head><title>one</title></head></html>");
        m_server.setPage("/two", "<html><head><title>two</title></head></html>");
        QWidget window;
        auto *edit = new QLineEdit(&window);
        auto *browser = new rt::WebBrowser(&window);
        browser->setGeometry(0, 30, 600, 400);
        browser->Navigate(m_server.url(u"/one"_s).toString());
        browser->Navigate(m_server.url(u"/two"_s).toString());
        // Looks for the child directly instead of asking the control for its view.
        QVERIFY(!browser->findChild<QWebEngineView *>());
        window.resize(600, 430);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        // The focus is put outside the browser on purpose, so that the check at the end can notice
        // a view that takes it.
        edit->setFocus();
        // Adding an accelerated view to a window already shown can make Qt recreate the native
        // window. The id noted here would then differ at the end.
        const WId native = window.winId();

        // both requests reach the view in order, once it is there
        QTRY_VERIFY_WITH_TIMEOUT(browser->findChild<QWebEngineView *>(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(browser->view()->title(), u"two"_s, kWait);
        // Requests for "/one" are not counted, since the second navigation may cut the first short
        // before it reaches the server.
        QCOMPARE(m_server.received("GET", "/two").size(), 1);
        // the window on screen stays the same one, active, with its focus where it was
        QCOMPARE(window.winId(), native);
        QCOMPARE(QApplication::activeWindow(), &window);
        QVERIFY(edit->hasFocus());
    }

    void thePageIsDrawnOnScreen()
    {
        // read back from the display, not from the widgets: what the user sees
        m_server.setPage("/red", "<html><head><title>red</title></head>"
                                 "<body style=\"margin:0;background:#ff0000\"></body></html>");
        QWidget window;
        auto *browser = new rt::WebBrowser(&window);
        browser->setGeometry(0, 0, 400, 300);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        browser->Navigate(m_server.url(u"/red"_s).toString());
        QTRY_COMPARE_WITH_TIMEOUT(browser->view()->title(), u"red"_s, kWait);
        // A grab that gives no image yields an invalid colour, which is not equal to red, so the
        // polling below simply goes on.
        const auto centre = [&] {
            const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
            return shot.isNull() ? QColor() : shot.pixelColor(shot.rect().center());
        };
        // Polled again although the title is there, because a title can arrive before the page's
        // first frame is on screen.
        QTRY_COMPARE_WITH_TIMEOUT(centre(), QColor(Qt::red), kWait);
    }

    void contextMenuGoesBackAndForward()
    {
        m_server.setPage("/one", "<html><head><title>one</title></head><body>1</body></html>");
        m_server.setPage("/two", "<html><head><title>two</title></head><body>2</body></html>");
        rt::WebBrowser browser;
        browser.resize(600, 400);
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        browser.Navigate(m_server.url(u"/one"_s).toString());
        // The first page must have arrived before the second is asked for, or the history might
        // lack the entry to go back to.
        QTRY_COMPARE_WITH_TIMEOUT(browser.view()->title(), u"one"_s, kWait);
        browser.Navigate(m_server.url(u"/two"_s).toString());
        QTRY_COMPARE_WITH_TIMEOUT(browser.view()->title(), u"two"_s, kWait);

        // A guarded pointer, as a context menu may be deleted once it closes.
        QPointer<QMenu> menu = openContextMenu(browser);
        QVERIFY(menu);
        QAction *back = actionNamed(menu, u"返回"_s);
        QAction *forward = actionNamed(menu, u"前进"_s);
        QVERIFY(back && forward);
        // At the newest of two history entries there is a page behind and none ahead.
        QVERIFY(back->isEnabled());
        QVERIFY(!forward->isEnabled());
        back->trigger();
        // Triggering an action from code does not close the menu, and an open one would be taken
        // for the new menu by the next openContextMenu call.
        menu->close();
        QTRY_COMPARE_WITH_TIMEOUT(browser.view()->title(), u"one"_s, kWait);

        menu = openContextMenu(browser);
        QVERIFY(menu);
        // Looked up afresh: the pointer taken from the first menu may be stale.
        forward = actionNamed(menu, u"前进"_s);
        QTRY_VERIFY_WITH_TIMEOUT(forward->isEnabled(), kWait);
        forward->trigger();
        menu->close();
        QTRY_COMPARE_WITH_TIMEOUT(browser.view()->title(), u"two"_s, kWait);
    }

    void keysOnThePageAreReportedAndStillTyped()
    {
        rt::WebBrowser browser;
        browser.resize(600, 400);
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QApplication::setActiveWindow(&browser);
        QSignalSpy loaded(browser.view(), &QWebEngineView::loadFinished);
        browser.LoadPageText(u"<html><body><input id=f autofocus></body></html>"_s);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(browser.view()->focusProxy(), kWait);
        // Focus is given to the control, and the next check expects it on the page widget inside,
        // so the control has to pass it on.
        browser.setFocus();
        QWidget *page = browser.view()->focusProxy();
        QTRY_VERIFY_WITH_TIMEOUT(page->hasFocus(), kWait);
        // Qt's focus and the page's own are separate, and keys sent before the page has its focus
        // could be lost. The script gives "false" until then and "f", the id of the input,
        // afterwards.
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(browser, u"document.hasFocus() && document.activeElement.id"_s).toString(),
            u"f"_s, kWait);

        // Created only now, so that the list holds nothing but the keys sent below.
        QSignalSpy keys(&browser, &rt::WebBrowser::key);
        QTest::keyClick(page, Qt::Key_Escape);
        QTest::keyClicks(page, u"ab"_s);
        QTest::keyClick(page, Qt::Key_Tab, Qt::ShiftModifier);
        // Shift is a key of its own, pressed before Tab
        const QList<QList<QVariant>> expected{{27, 0}, {65, 0}, {66, 0}, {16, 1}, {9, 1}};
        // One entry per press and none for releases: five presses give five entries. Letters carry
        // their capital's code, 65 for "a", and the second value is 1 while Shift is held,
        // including for Shift's own press.
        QCOMPARE(keys, expected);
        // Reporting a key must not consume it, so the letters still have to reach the input.
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(browser, u"document.getElementById('f').value"_s).toString(), u"ab"_s, kWait);
    }

    void ownerMayDeleteTheControlOnEsc()
    {
        // On the heap and without a parent, because the key handler deletes it; an object on the
        // stack would be destroyed twice.
        auto *browser = new rt::WebBrowser;
        QPointer<rt::WebBrowser> alive = browser;
        browser->resize(600, 400);
        browser->show();
        QSignalSpy loaded(browser->view(), &QWebEngineView::loadFinished);
        browser->LoadPageText(u"<html><body>x</body></html>"_s);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(browser->view()->focusProxy(), kWait);
        // The connection is direct, so the control is destroyed while it is still sending the
        // signal. After sending, it may not touch its own members again.
        connect(browser, &rt::WebBrowser::key, browser, [browser](int code) {
            if (code == 27)
                delete browser;
        });
        // the press alone: nothing is left to take a release
        QTest::keyPress(browser->view()->focusProxy(), Qt::Key_Escape);
        // Checked without returning to the event loop, so a deletion put off until later would not
        // pass.
        QVERIFY(alive.isNull());
    }

    void theBrowsersOwnPagesAreInChinese()
    {
        // the tests run under LANG=C.UTF-8; a port that nobody listens on gives the
        // browser's own error page
        QTcpServer closed;
        // The system picks a free port; once the listener is closed, a connection to that port is
        // refused.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        rt::WebBrowser browser;
        browser.resize(600, 400);
        browser.show();
        QSignalSpy loaded(browser.view(), &QWebEngineView::loadFinished);
        browser.Navigate(u"http://127.0.0.1:"_s + QString::number(port) + u"/"_s);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, kWait);
        // The failed load still reports its end, with false as the argument.
        QVERIFY(!loaded.first().first().toBool());
        // Counts characters from U+4E00 to U+9FFF, the basic block of Chinese characters;
        // punctuation and Latin letters do not count.
        const auto han = [](const QString &text) {
            return std::count_if(text.begin(), text.end(), [](QChar c) {
                return c.unicode() >= 0x4e00 && c <= QChar(0x9fff);
            });
        };
        QString text;
        // The comma expression stores the text and then tests it, so the last text read is still
        // there for the check below. The script allows for a page that has no body yet.
        QTRY_VERIFY_WITH_TIMEOUT(
            (text = evaluate(browser, u"document.body ? document.body.innerText : ''"_s).toString(),
             han(text) >= 6),
            kWait);
        // Chinese characters alone would not rule out a mixed page, so words of the English
        // message must be absent too.
        QVERIFY2(!text.contains(u"refused"_s) && !text.contains(u"reached"_s), qPrintable(text));
    }

    void runtimeKeyCodes_data()
    {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("code");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 9;
        QTest::newRow("Return") << int(Qt::Key_Return) << 13;
        // Both Enter keys share one code, though Qt tells them apart.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 13;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << 27;
        QTest::newRow("digit 7") << int(Qt::Key_7) << 55;
        // Function keys are numbered in a row: F12 is 112 + 11 = 123.
        QTest::newRow("F1") << int(Qt::Key_F1) << 112;
        QTest::newRow("F12") << int(Qt::Key_F12) << 123;
        QTest::newRow("Down") << int(Qt::Key_Down) << 40;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 46;
        // A key without a code gives 0 rather than Qt's own number.
        QTest::newRow("no code") << int(Qt::Key_Launch0) << 0;
    }
    void runtimeKeyCodes()
    {
        QFETCH(int, qtKey);
        QFETCH(int, code);
        QCOMPARE(rt::runtimeKeyCode(qtKey), code);
    }

private:
    // Lives as long as the test object, so its address and port stay the same for the whole run.
    LocalHttpServer m_server;
};

int main(int argc, char *argv[])
{
    // WebEngine would keep a disk profile's files here; they must stay empty
    QTemporaryDir home;
    // Set before anything of Qt WebEngine runs, so that the folders are in force from the start.
    // The temporary directory is declared before the application and so is removed after it is
    // gone.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(u"data"_s)));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(u"cache"_s)));
    rt::prepareWebEngine();
    QApplication app(argc, argv);
    TestWebBrowser test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webbrowser.moc"
