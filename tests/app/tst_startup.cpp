/*
 * Tests the application from start to end: create, open, the main window, and destroy. Each test
 * makes a working directory first, writes a Config.ini into it and records the message boxes, then
 * drives a fresh application object. The cases cover a good database, a failed connection, the two
 * ways of closing the main window, and rows still uncommitted at the end. Whatever windows remain
 * are deleted after each test.
 */
#include "TestWorkDir.h"
#include "WindowTestMain.h"
#include "app/dizuvuriroz.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MessageService.h"
#include "shell/w_rurezad_main.h"

#include <QApplication>
#include <QFile>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Writes to the current directory, so a TestWorkDir has to exist first. The file is flushed and
// closed when f goes out of scope, before the application reads it.
void useTestDatabase()
{
    // the ODBC run starts the application through unixODBC's SQLite3 driver; the news
    // page stays empty
    QFile f(u"Config.ini"_s);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Settings]\nNewsPageAddress=about:blank\n");
    // These lines continue the [Settings] section begun above.
    if (TestWorkDir::usingOdbc())
        f.write("DatabaseInterface=ODBC\nOdbcDriver=SQLite3\n");
}

// Qt lists hidden top-level widgets too, so each one is asked whether it shows.
bool anyWindowVisible()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            return true;
    return false;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    // Keeps Qt from ending the event loop by itself when the last window closes.
    void init() { QApplication::setQuitOnLastWindowClosed(false); }
    void cleanup()
    {
        // Deleting one window may take another in the list with it; the QPointer is then null, and
        // deleting null does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!w->parentWidget()) // popups and child windows go with their owners
                windows << w;
        for (const auto &w : windows)
            delete w.data();
    }

    void opensTheMainWindowOnAGoodDatabase()
    {
        // Declared before the application object and so destroyed after it.
        TestWorkDir wd;
        useTestDatabase();
        rt::MessageRecorder boxes;
        dizuvuriroz app;
        app.create();
        QVERIFY(dz::message && dz::sqlca);
        QVERIFY(app.open());
        QCOMPARE(app.AppName, u"dizuvuriroz"_s);
        QVERIFY(boxes.shown.isEmpty());
        QVERIFY(dz::w_rurezad_main);
        QVERIFY(dz::w_rurezad_main->isVisible());
        QVERIFY(dz::w_rurezad_main->isMaximized());
        QVERIFY(dz::sqlca->isConnected());
        // Changes stay pending until a commit, which the history test below relies on.
        QVERIFY(!dz::sqlca->AutoCommit);
        app.destroy();
        QVERIFY(!dz::sqlca && !dz::message);
    }

    // a window opened without a parent stays open, yet closing the main window ends the run
    void closingTheMainWindowEndsTheRun()
    {
        TestWorkDir wd;
        useTestDatabase();
        rt::MessageRecorder boxes;
        dizuvuriroz app;
        app.create();
        QVERIFY(app.open());
        QWidget withoutParent;
        withoutParent.show();
        QVERIFY(withoutParent.isVisible());
        // Runs only once exec has started the event loop; if the window were gone by then, the
        // call would be dropped.
        QTimer::singleShot(0, dz::w_rurezad_main.data(), [] { dz::w_rurezad_main->close(); });
        // a run that did not end would hang here until the test's time-out
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(dz::w_rurezad_main.isNull());
        app.destroy();
    }

    void reportsAFailedConnectionAndOpensNoWindow_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Empty content means that no file is written at all; the other row writes 30 characters
        // 100 times, 3000 bytes that are no database.
        QTest::newRow("no database file") << QByteArray();
        QTest::newRow("not a database")
            << QByteArray("Standard Jet DB, or so it says").repeated(100);
    }
    void reportsAFailedConnectionAndOpensNoWindow()
    {
        QFETCH(QByteArray, content);
        // Starts without a database file, so that the data row alone decides what is there.
        TestWorkDir wd({}, false);
        useTestDatabase();
        if (!content.isEmpty()) {
            QFile f(wd.databaseFile());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        rt::MessageRecorder boxes;
        dizuvuriroz app;
        app.create();
        QVERIFY(!app.open());
        // Checked first, because a failure returns here and the entry below is then not read.
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].title, u"错误提示"_s);
        QCOMPARE(boxes.shown[0].text, u"数据库连接失败，请确认数据库是否运行或者网络是否连接！"_s);
        QVERIFY(!dz::w_rurezad_main);
        QVERIFY(!anyWindowVisible());
        // A failed connection must not leave a newly created file behind.
        QCOMPARE(QFile::exists(wd.databaseFile()), !content.isEmpty());
        app.destroy();
    }

    void escapeInTheMainWindowEndsTheRun()
    {
        TestWorkDir wd;
        useTestDatabase();
        rt::MessageRecorder boxes;
        dizuvuriroz app;
        app.create();
        QVERIFY(app.open());
        // A copy of its own that turns null when the window is deleted.
        QPointer<QWidget> main = dz::w_rurezad_main.data();
        QApplication::setActiveWindow(main);
        QVERIFY(QTest::qWaitForWindowActive(main));
        // The key goes to the focused control, as in real use, or to the window if none has the
        // focus.
        QTest::keyClick(main->focusWidget() ? main->focusWidget() : main.data(), Qt::Key_Escape);
        // the window is gone and none is left, so the event loop would end the run
        QTRY_VERIFY(main.isNull());
        QVERIFY(!anyWindowVisible());
        app.destroy();
    }

    void pendingHistoryRowsSurviveTheEndOfTheRun()
    {
        TestWorkDir wd;
        useTestDatabase();
        rt::MessageRecorder boxes;
        dizuvuriroz app;
        app.create();
        QVERIFY(app.open());
        // Adds a row without committing it; 0 means the statement succeeded.
        QCOMPARE(
            dz::sqlca->execute(u"INSERT INTO RURezadRecord (stockcode, stockname) VALUES (?, ?)"_s,
                               {u"600036"_s, u"招商银行"_s}),
            0);
        // Deleted directly instead of closed, so the row has to be saved by the window's
        // destruction or by destroy.
        delete dz::w_rurezad_main.data();
        app.destroy();
        // Reads the database file after the application has let go of it, so only a committed row
        // can be found.
        QCOMPARE(TestWorkDir::column(wd.databaseFile(), u"SELECT stockname FROM RURezadRecord"_s),
                 QVariantList{u"招商银行"_s});
    }
};

DZ_WINDOW_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
