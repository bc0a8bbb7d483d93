#include "CalendarPoints.h"
#include "LocalHttpServer.h"
#include "TestWorkDir.h"
#include "WindowTestMain.h"
#include "app/dizuvuriroz.h"
#include "calendar/u_timebar_98.h"
#include "ledger/JournalPage.h"
#include "ledger/RulesPage.h"
#include "platform/grid/DataWindow.h"
#include "platform/richtext/RichTextEdit.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Window.h"
#include "shell/w_rurezad_main.h"

#include <QApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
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
    QDateTime now() const override
    {
        if (rt::windowRef<w_rurezad_main>())
            readingsWithWindow.append(dz::w_rurezad_main == rt::windowRef<w_rurezad_main>().data());
        return m_moment;
    }
    mutable QList<bool> readingsWithWindow;

private:
    QDateTime m_moment;
};

struct Journal
{
    QString plan, summary, lesson;
};

const QHash<QDate, Journal> &journals()
{
    static const QHash<QDate, Journal> j = {
        {QDate(2010, 3, 4), {u"计划 4"_s, u"总结 4"_s, u"教训 4"_s}},
        {QDate(2010, 3, 5), {u"计划 5"_s, u"总结 5"_s, u"教训 5"_s}},
        {QDate(2010, 3, 15), {u"计划 15"_s, u"总结 15"_s, u"教训 15"_s}},
    };
    return j;
}

const QByteArray kRules = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b Bold rule} plain\\par}";

} // namespace

class TestWorkingDay : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorkDir> wd;
    std::unique_ptr<LocalHttpServer> server;
    std::unique_ptr<WatchingClock> clock;
    std::unique_ptr<dizuvuriroz> app;
    QPointer<w_rurezad_main> win;

    void fill(bool journalAndRules)
    {
        const QString db = wd->databaseFile();
        if (!journalAndRules)
            return;
        for (auto it = journals().begin(); it != journals().end(); ++it)
            QVERIFY(TestWorkDir::exec(
                db, u"INSERT INTO QZOperationLog VALUES ('%1 00:00:00', '%2', '%3', '%4')"_s.arg(
                        it.key().toString(u"yyyy-MM-dd"_s), it->plan, it->summary, it->lesson)));
        QVERIFY(TestWorkDir::exec(
            db, u"UPDATE QZOperateRule SET OperateRule = '%1'"_s.arg(QString::fromLatin1(kRules))));
        for (const char *code : {"600000", "000001", "600036"})
            QVERIFY(TestWorkDir::exec(
                db, u"INSERT INTO RURezadRecord (stockcode, stockname) VALUES ('%1', 'n%1')"_s.arg(
                        QLatin1String(code))));
    }

    // Starts the application on `today` in the working directory, as a user does.
    void start(QDate today)
    {
        clock = std::make_unique<WatchingClock>(today);
        rt::Clock::install(clock.get());
        QByteArray config =
            "[Settings]\nNewsPageAddress=" + server->url(u"/news"_s).toEncoded() + "\n";
        if (TestWorkDir::usingOdbc())
            config += "DatabaseInterface=ODBC\nOdbcDriver=SQLite3\n";
        TestWorkDir::writeFile(wd->file(u"Config.ini"_s), config);
        app = std::make_unique<dizuvuriroz>();
        app->create();
        QVERIFY(app->open());
        win = qobject_cast<w_rurezad_main *>(dz::w_rurezad_main.data());
        QVERIFY(win);
    }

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
    QString rulesText() const
    {
        return win->tabpage_4->rte_operaterule->document()->toPlainText().trimmed();
    }

private slots:
    void init()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        wd = std::make_unique<TestWorkDir>(
            QStringList{u"RURezad.ico"_s, u"focus.bmp"_s, u"DIZuvurIroz/RURezadLogo.jpg"_s});
        server = std::make_unique<LocalHttpServer>();
        QVERIFY(server->listening());
        server->setPage("/news", "<html><body>news</body></html>");
    }
    void cleanup()
    {
        delete win.data();
        if (app)
            app->destroy();
        app.reset();
        rt::Clock::install(nullptr);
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
        rt::MessageRecorder boxes;
        start(QDate(2010, 3, 5));

        // the open handler found the window variable already set
        QVERIFY(!clock->readingsWithWindow.isEmpty());
        QVERIFY(!clock->readingsWithWindow.contains(false));

        QCOMPARE(dz::daworkdateglobal, QDate(2010, 3, 5));
        QCOMPARE(win->dw_timebar->uof_getdate(), QDate(2010, 3, 5));
        QCOMPARE(win->gb_1->title(), u"2010/3/5"_s);
        QCOMPARE(editors(), stored ? journalOf(QDate(2010, 3, 5)) : QStringList(3, QString()));

        // the whole history, newest first
        rt::DataWindow *history = win->dw_stockrecord;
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
        QTest::newRow("a day without journal after one with")
            << QDate(2010, 3, 5) << calendar::cell(2, 2) << QDate(2010, 3, 8) << u"2010/3/8"_s;
        QTest::newRow("an empty cell")
            << QDate(2010, 3, 5) << calendar::cell(1, 1) << QDate() << QString();
        QTest::newRow("the title reloads the same day")
            << QDate(2010, 3, 5) << calendar::title << QDate(2010, 3, 5) << u"2010/3/5"_s;
        QTest::newRow("next month keeps the 15th from February to March")
            << QDate(2010, 2, 15) << calendar::cbNext << QDate(2010, 3, 15) << u"2010/3/15"_s;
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
        const QString status = win->statusBar()->currentMessage();
        const long historyRows = win->dw_stockrecord->RowCount();

        calendar::click(win->dw_timebar, at);
        QCOMPARE(dz::daworkdateglobal, day);
        QCOMPARE(win->gb_1->title(), caption);
        QCOMPARE(editors(), journalOf(day));
        QCOMPARE(rulesText(), u"Bold rule plain"_s);
        QVERIFY(boxes.shown.isEmpty());
        // neither the status line nor the history is touched
        QCOMPARE(win->statusBar()->currentMessage(), status);
        QCOMPARE(win->dw_stockrecord->RowCount(), historyRows);
    }

    void underNoDayTheJournalIsNotStored()
    {
        start(QDate(2010, 3, 5));
        const QString count = u"SELECT count(*) FROM QZOperationLog"_s;
        calendar::click(win->dw_timebar, calendar::cell(1, 1));
        QVERIFY(dz::daworkdateglobal.isNull());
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
        QTest::keyClicks(win->tabpage_1->mle_beforemarketplan, u"the 2nd"_s);
        rt::MessageRecorder boxes;
        QTest::mouseClick(win->tabpage_1->cb_save, Qt::LeftButton);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].text, u"----保存完成！"_s);
        QCOMPARE(TestWorkDir::column(wd->databaseFile(),
                                     u"SELECT StockDate || BeforeMarketPlan FROM QZOperationLog"_s),
                 QVariantList{u"2010-03-02 00:00:00the 2nd"_s});
    }
};

DZ_WINDOW_TEST_MAIN(TestWorkingDay)
#include "tst_workingday.moc"
