/*
 * Tests the analysis window against a local HTTP server: it must log in by posting the saved
 * account as a form, lay out its controls in units when resized, and close together with the main
 * window on Escape. For each run init() builds a work directory with database and Config.ini and
 * sets the globals, open() creates the window, and cleanup() undoes it all in reverse order. The
 * server outlives the single runs, and the requests it recorded are what the log-in test examines.
 * main() sets the environment and prepares WebEngine before the application exists.
 */
#include "../platform/browser/LocalHttpServer.h"
#include "TestWorkDir.h"
#include "WindowTestMain.h"
#include "platform/browser/WebBrowser.h"
#include "platform/db/Transaction.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Units.h"
#include "platform/ui/Window.h"
#include "quotes/w_rurezad_analyse.h"
#include "quotes/w_rurezad_capflow.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWebEngineView>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Milliseconds, used as an upper limit while polling for WebEngine; a wait ends as soon as its
// condition holds.
constexpr int kWait = 20000;
// init() writes this into Config.ini, and the log-in test expects it back unchanged in the form's
// loginKey field.
const QString kLoginKey = u"0123456789abcdef0123456789abc"_s;

// Every file under `dir` whose bytes hold `secret`.
QStringList filesHolding(const QString &dir, const QByteArray &secret)
{
    QStringList out;
    // Hidden files are included and subdirectories are walked, so a secret in a dot file or a
    // nested cache is found too.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (TestWorkDir::readFile(path).contains(secret))
            out << path;
    }
    return out;
}

} // namespace

class TestAnalyseWindow : public QObject
{
    Q_OBJECT

    LocalHttpServer server;
    std::unique_ptr<TestWorkDir> wd;
    std::unique_ptr<rt::Transaction> sqlca;
    rt::Message message;
    // Becomes null when the window is destroyed, so cleanup() may delete it even if the test or
    // the window itself has already done so.
    QPointer<w_rurezad_analyse> win;

    // Opens without a parent, with the stock code as the window's parameter, and keeps the window
    // in win for the test and for cleanup().
    w_rurezad_analyse *open(const QString &code)
    {
        win = rt::OpenWithParm<w_rurezad_analyse>(code, nullptr);
        return win.data();
    }

private slots:
    void init()
    {
        QVERIFY(server.listening());
        // The server is shared by all runs; requests left from the previous data row would spoil
        // the count of exactly one POST.
        server.requests.clear();
        // The title serves as a signal: once the view shows "service", the answer to the POST has
        // been loaded.
        server.setPage("/", "<html><head><title>service</title></head><body>ok</body></html>");
        wd = std::make_unique<TestWorkDir>(
            QStringList{u"RURezad.ico"_s, u"connecting.jpg"_s, u"RURezadLogo.jpg"_s});
        for (const QString &sql :
             {u"INSERT INTO RURezad (stockcode, stockname) VALUES ('000001', '平安银行')"_s,
              u"INSERT INTO RURezad (stockcode, stockname) VALUES ('600000', '浦发银行')"_s})
            QVERIFY(TestWorkDir::exec(wd->databaseFile(), sql));
        // The server's port is known only at run time, so the host entry is written here and not
        // kept as a fixed file.
        TestWorkDir::writeFile(
            wd->file(u"Config.ini"_s),
            "[Settings]\nCapFlowHost=127.0.0.1:" + QByteArray::number(server.url().port()) +
                "\nCapFlowLoginKey=" + kLoginKey.toLatin1() + "\n");
        sqlca = std::make_unique<rt::Transaction>();
        QCOMPARE(TestWorkDir::connect(*sqlca), 0);
        dz::sqlca = sqlca.get();
        dz::message = &message;
    }
    void cleanup()
    {
        // The window goes first, while the message object, the transaction and the work directory
        // still exist; the directory goes last, after the connection is gone.
        delete win.data();
        dz::message = nullptr;
        dz::sqlca = nullptr;
        sqlca.reset();
        wd.reset();
    }

    void logsInWithTheSavedAccount_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("clearInFile");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("market");
        // Quotes, angle brackets, &, %, =, + and Chinese text all mean something to HTML or to
        // form encoding, so each must be escaped on the page and arrive as typed.
        QTest::newRow("markup characters, Shenzhen")
            << u"a'b\"c<d>e&f%g 股民"_s << u"p'w\"<x>&y%z;=+ 密码"_s << false << u"000001"_s
            << u"平安银行(000001)"_s << u"SZ"_s;
        QTest::newRow("Shanghai") << u"trader01"_s << u"s3cret"_s << false << u"600000"_s
                                  << u"浦发银行(600000)"_s << u"SH"_s;
        // a password written into the file by hand is the password itself
        QTest::newRow("clear password in the file")
            << u"plain"_s << u"it's clear"_s << true << u"600000"_s << u"浦发银行(600000)"_s
            << u"SH"_s;
        // A code missing from the stock table gives an empty name, so the title is just "( 12 )".
        // The blanks are kept, and the market falls to SH.
        QTest::newRow("unknown code, nothing saved")
            << QString() << QString() << true << u" 12 "_s << u"( 12 )"_s << u"SH"_s;
    }
    void logsInWithTheSavedAccount()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(bool, clearInFile);
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(QString, market);
        // Two ways to save the account: written straight into the file, or through the account
        // window, whose Save button is clicked here. With an empty account nothing is written at
        // all.
        if (clearInFile) {
            if (!account.isEmpty()) {
                rt::SetProfileString(u"Config.ini"_s, u"DIZUVURIROZ"_s, u"CapFlowAccount"_s,
                                     account);
                rt::SetProfileString(u"Config.ini"_s, u"DIZUVURIROZ"_s, u"CapFlowPassword"_s,
                                     password);
            }
        } else {
            rt::MessageRecorder boxes;
            auto *account_window = rt::Open<w_rurezad_capflow>();
            account_window->sle_account->setText(account);
            account_window->sle_password->setText(password);
            account_window->cb_save->click();
            QCOMPARE(boxes.shown.size(), 1);
            QCOMPARE(boxes.shown[0].text, u"---保存成功！"_s);
            delete account_window;
        }

        QVERIFY(open(code));
        QCOMPARE(win->windowTitle(), title + u"---青鸾筹码云图（筹码和资金流向分析平台)"_s);
        win->show();

        // The log-in is sent only after the window is shown and the engine has started, so the
        // request is waited for.
        QTRY_COMPARE_WITH_TIMEOUT(server.received("POST", "/").size(), 1, kWait);
        const LocalHttpServer::Request post = server.received("POST", "/").first();
        QVERIFY(post.headers.value("content-type").startsWith("application/x-www-form-urlencoded"));
        const QString root = server.url(QString()).toString();
        // Comparing a list of pairs fixes the order and number of the fields as well as their
        // values. For code 000001 the URL field ends in /StockList.asp?code=SZ000001.
        const QList<std::pair<QString, QString>> expected{
            {u"userName"_s, account},
            {u"passWord"_s, password},
            {u"loginKey"_s, kLoginKey},
            {u"URL"_s, root + u"/StockList.asp?code="_s + market + code}};
        QCOMPARE(formFields(post.body), expected);
        QTRY_COMPARE_WITH_TIMEOUT(win->ole_1->view()->title(), u"service"_s, kWait);

        // the page never reached the disk, nor anything of the browser's state
        delete win.data();
        // An empty byte string is contained in any file, so the search would report every one of
        // them for the row without a password.
        if (!password.isEmpty()) {
            // as typed, or as it stood on the page
            QStringList holding = filesHolding(wd->path(), password.toUtf8()) +
                                  filesHolding(wd->path(), password.toHtmlEscaped().toUtf8());
            // In this row the test itself put the plain password into Config.ini, so that one file
            // is expected to hold it.
            if (clearInFile)
                holding.removeAll(wd->file(u"Config.ini"_s));
            QCOMPARE(holding, QStringList());
        }
        QCOMPARE(webEngineStorage(), QStringList());
    }

    void windowAndResize()
    {
        QVERIFY(open(u"600000"_s));
        QVERIFY(!win->parentWidget());
        QVERIFY(win->windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(!win->windowIcon().isNull());
        QCOMPARE(win->st_1->text(), u"右键菜单中有“返回”和“前进”菜单，可浏览前一页和后一页！"_s);

        win->ue_resize(0, 3000, 2000);
        // The browser loses 20 units of width and 110 of height: 3000 - 20 = 2980 and 2000 - 110 =
        // 1890. The hint line sits 70 above the bottom, at 1930, with a fixed size.
        QCOMPARE(rt::unitGeometry(win->ole_1), QRect(9, 8, 2980, 1890));
        QCOMPARE(rt::unitGeometry(win->st_1), QRect(18, 1930, 2331, 52));
        // smaller than the margins: the browser has no room left, never less
        win->ue_resize(0, 15, 100);
        // 15 - 20 and 100 - 110 are both negative and are held at 0, while the hint line still
        // follows the height: 100 - 70 = 30.
        QCOMPARE(rt::unitGeometry(win->ole_1), QRect(9, 8, 0, 0));
        QCOMPARE(rt::unitGeometry(win->st_1), QRect(18, 30, 2331, 52));

        // the window's own resizing runs the same step
        win->show();
        win->resize(700, 500);
        // The resize was given in pixels, so the expected sizes are converted to units before the
        // same margins come off.
        QTRY_COMPARE(rt::unitGeometry(win->ole_1).width(), rt::pixelsToUnitsX(700) - 20);
        QCOMPARE(rt::unitGeometry(win->ole_1).height(), rt::pixelsToUnitsY(500) - 110);
        QCOMPARE(rt::unitGeometry(win->st_1).y(), rt::pixelsToUnitsY(500) - 70);
    }

    void escapeInTheBrowserClosesTheMainWindowAndThisOne()
    {
        QPointer<QWidget> mainWindow = new QWidget;
        mainWindow->setAttribute(Qt::WA_DeleteOnClose);
        mainWindow->show();
        // A plain widget does for the main window here, since all that is checked is that it gets
        // closed.
        dz::w_rurezad_main = mainWindow.data();
        QVERIFY(open(u"000001"_s));
        win->show();
        // The focus proxy is the inner widget that takes the page's keys. It has to exist first,
        // and it is fetched only after the load, in case loading replaces it.
        QTRY_VERIFY_WITH_TIMEOUT(win->ole_1->view()->focusProxy(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(win->ole_1->view()->title(), u"service"_s, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(win->ole_1->view()->focusProxy(), kWait);
        QWidget *page = win->ole_1->view()->focusProxy();
        // other keys go to the page as usual
        QTest::keyClick(page, Qt::Key_A);
        QVERIFY(win && mainWindow);
        QTest::keyClick(page, Qt::Key_Escape);
        QTRY_VERIFY(win.isNull());
        QTRY_VERIFY(mainWindow.isNull());
        // cleanup() leaves this global alone, so the test that set it resets it.
        dz::w_rurezad_main = nullptr;
    }
};

// Order matters here: the directory variables and the WebEngine preparation come before
// QApplication is built. The temporary home is declared first and so is removed last, after the
// application has gone.
int main(int argc, char *argv[])
{
    // the user's configuration (with the key) and WebEngine's storage places
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u"config"_s)));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(u"data"_s)));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(u"cache"_s)));
    rt::prepareWebEngine();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    rt::installFontSubstitutes();
    TestAnalyseWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_analysewindow.moc"
