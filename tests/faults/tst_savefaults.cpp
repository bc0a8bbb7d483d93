#include "TestWorkDir.h"
#include "ledger/JournalPage.h"
#include "ledger/RulesPage.h"
#include "ledger/TradePage.h"
#include "ledger/w_rurezad_rate.h"
#include "ledger/w_rurezad_stock.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataWindow.h"
#include "platform/richtext/RichTextEdit.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Window.h"
#include "quotes/w_rurezad_findrecord_handle.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QDate kDay(2012, 6, 8);
const int kHistory = 50;
const QString kName = u"浦发银行"_s;

// One working directory with every save's page or grid, bound to one sqlca.
struct Fixture
{
    TestWorkDir wd;
    rt::Transaction sqlca;
    rt::MessageRecorder boxes;
    std::unique_ptr<JournalPage> journal;
    std::unique_ptr<RulesPage> rules;
    std::unique_ptr<TradePage> trade;
    QPointer<TableMaintenanceWindow> table; // the rate or the stock window
    QPointer<w_rurezad_findrecord_handle> history;
    rlimit fileSize{};
    QProcess holder; // another process with a lock on the file

    bool connect(int lockTimeout = 5000)
    {
        sqlca.LockTimeout = lockTimeout;
        if (TestWorkDir::connect(sqlca) != 0)
            return false;
        dz::sqlca = &sqlca;
        dz::daworkdateglobal = kDay;
        journal = std::make_unique<JournalPage>();
        rules = std::make_unique<RulesPage>();
        trade = std::make_unique<TradePage>();
        trade->bind(sqlca);
        return true;
    }
    ~Fixture()
    {
        delete table.data();
        delete history.data();
        trade.reset();
        journal.reset();
        rules.reset();
        dz::sqlca = nullptr;
    }
    QString lastMessage() const
    {
        return boxes.shown.isEmpty() ? QString() : boxes.shown.last().text;
    }
    QString stored(const QString &sql) const
    {
        return TestWorkDir::column(wd.databaseFile(), sql).value(0).toString();
    }
    rt::DataWindow *tableGrid() const { return table->findChild<rt::DataWindow *>(); }
    void click(QWidget *in, const QString &button)
    {
        auto *b = in->findChild<QPushButton *>(button);
        QVERIFY2(b, qPrintable(button));
        b->click();
    }
    // A committed history of `count` look-ups, listed in the history window.
    void openHistory(int count)
    {
        for (int i = 0; i < count; ++i)
            QVERIFY(
                sqlca.execute(u"INSERT INTO RURezadRecord (stockcode, stockname) VALUES (?, ?)"_s,
                              {QString::number(600000 + i), kName}) == 0);
        QCOMPARE(sqlca.commit(), 0);
        history = rt::Open<w_rurezad_findrecord_handle>();
        QCOMPARE(history->dw_stockrecord_handle->RowCount(), long(count));
    }

    bool hold(const char *kind, int ms)
    {
        holder.start(
            QStringLiteral(DZ_CRASHTOOL),
            {u"hold"_s, wd.databaseFile(), QString::fromLatin1(kind), QString::number(ms)});
        return holder.waitForReadyRead(10000) && holder.readLine() == "locked\n";
    }
    void release()
    {
        holder.closeWriteChannel();
        holder.waitForFinished(10000);
    }
};

// A save of the system: the pending edit it writes, the save itself (its
// reported outcome), and what a successful save stores.
struct Save
{
    const char *name;
    std::function<void(Fixture &)> edit;
    std::function<QString(Fixture &)> run;
    QString okText, failText;
    std::function<bool(Fixture &)> pendingKept;
    std::function<QString(Fixture &)> stored;
    QString storedOnce;
    bool onlyDeletes = false; // needs no new page, only its journal
};

// Each edit spans several pages, so that a full disk stops it too.
const QString kMemo = QString(200, u'备');
const QString kText = QString(3000, u'文');
const QString kRules = u"规则标记 "_s + QString(6000, u'则');
const int kRows = 20;
// The rate and stock rows are short: this many fill more than the free pages.
const int kTableRows = 300;
const QString kClearQuestion = u"---将从数据库里直接清空所有的行情查询记录,要清空吗!"_s;

// A half of the trade page: its lines added with "新增" and saved with "保存".
Save tradeHalf(const char *name, const QString &word, QPushButton *TradePage::*insert,
               QPushButton *TradePage::*save, rt::DataWindow *TradePage::*grid,
               const QString &direction)
{
    return {name,
            [=](Fixture &f) {
                f.trade->retrieveDay(kDay);
                rt::DataWindow *g = f.trade.get()->*grid;
                for (int i = 0; i < kRows; ++i) {
                    (f.trade.get()->*insert)->click();
                    const long r = g->RowCount();
                    g->SetItem(r, u"StockCode"_s, u"600000"_s);
                    g->SetItem(r, u"tradecount"_s, 100 + i);
                    g->SetItem(r, u"memo"_s, kMemo);
                }
            },
            [=](Fixture &f) {
                (f.trade.get()->*save)->click();
                return f.lastMessage();
            },
            u"---"_s + word + u"记录保存成功！"_s,
            u"---"_s + word + u"记录保存失败！"_s,
            [=](Fixture &f) { return (f.trade.get()->*grid)->store().ModifiedCount() == kRows; },
            [=](Fixture &f) {
                return f.stored(u"SELECT count(*) || ':' || count(DISTINCT tradecount) FROM "
                                u"RURezadTrade WHERE direction = '"_s +
                                direction + u"' AND tradetime LIKE '2012-06-08%'"_s);
            },
            u"20:20"_s};
}

// The rate or the stock window, its rows added with "新增" and saved with its own button.
template <class W>
Save tableWindow(const char *name, const QString &saveButton,
                 void (*fill)(rt::DataWindow *, long, int), const QString &table,
                 const QString &distinct)
{
    return {name,
            [=](Fixture &f) {
                f.table = rt::Open<W>();
                for (int i = 0; i < kTableRows; ++i) {
                    f.click(f.table, u"cb_insertbuy"_s);
                    fill(f.tableGrid(), f.tableGrid()->RowCount(), i);
                }
            },
            [=](Fixture &f) {
                f.click(f.table, saveButton);
                return f.lastMessage();
            },
            u"---保存成功！"_s,
            u"---保存失败！"_s,
            [](Fixture &f) { return f.tableGrid()->store().ModifiedCount() == kTableRows; },
            [=](Fixture &f) {
                return f.stored(u"SELECT count(*) || ':' || count(DISTINCT "_s + distinct +
                                u") FROM "_s + table);
            },
            u"300:300"_s};
}

const QList<Save> &saves()
{
    static const QList<Save> list = {
        tradeHalf("buy", u"买入"_s, &TradePage::cb_insertbuy, &TradePage::cb_buysave,
                  &TradePage::dw_stockbuy, u"买进"_s),
        tradeHalf("sell", u"卖出"_s, &TradePage::cb_insertsale, &TradePage::cb_salesave,
                  &TradePage::dw_stocksale, u"卖出"_s),
        tableWindow<w_rurezad_rate>(
            "rate window", u"cb_save"_s,
            [](rt::DataWindow *g, long r, int i) {
                g->SetItem(r, u"class"_s, u"佣金"_s);
                g->SetItem(r, u"rate"_s, 0.0001 * (i + 1));
                g->SetItem(r, u"direction"_s, u"买进"_s);
            },
            u"RURezadRate"_s, u"rate"_s),
        tableWindow<w_rurezad_stock>(
            "stock window", u"cb_1"_s,
            [](rt::DataWindow *g, long r, int i) {
                g->SetItem(r, u"stockcode"_s, QString::number(600000 + i));
                g->SetItem(r, u"stockname"_s, kName);
            },
            u"RURezad"_s, u"stockcode"_s),
        // deletions only: the newest rows go, the oldest stay
        {"history save",
         [](Fixture &f) {
             f.openHistory(kHistory);
             for (int i = 0; i < kRows; ++i)
                 f.history->cb_deletebuy->click();
         },
         [](Fixture &f) {
             f.history->cb_save->click();
             return f.lastMessage();
         },
         u"---保存成功！"_s, u"---保存失败！"_s,
         [](Fixture &f) {
             return f.history->dw_stockrecord_handle->store().DeletedCount() == kRows &&
                    f.history->dw_stockrecord_handle->RowCount() == kHistory - kRows;
         },
         [](Fixture &f) {
             return f.stored(u"SELECT count(*) || ':' || max(id) FROM RURezadRecord"_s);
         },
         u"30:30"_s, true},
        // a failed clear says nothing (as ever): both lists read back the history still there
        {"history clearing", [](Fixture &f) { f.openHistory(kHistory); },
         [](Fixture &f) -> QString {
             f.boxes.answers = {1};
             f.history->cb_clear->click();
             return QString::number(f.history->dw_stockrecord_handle->RowCount()) +
                    u" listed after "_s + f.lastMessage();
         },
         u"0 listed after "_s + kClearQuestion, u"50 listed after "_s + kClearQuestion,
         [](Fixture &f) { return f.history->dw_stockrecord_handle->RowCount() == kHistory; },
         [](Fixture &f) { return f.stored(u"SELECT count(*) FROM RURezadRecord"_s); }, u"0"_s,
         true},
        {"journal",
         [](Fixture &f) {
             f.journal->loadDay(kDay);
             f.journal->mle_beforemarketplan->setPlainText(u"计划"_s + kText);
             f.journal->mle_aftermarketsummary->setPlainText(u"总结"_s + kText);
             f.journal->mle_explesson->setPlainText(u"教训"_s + kText);
         },
         [](Fixture &f) {
             f.journal->cb_save->click();
             return f.lastMessage();
         },
         u"----保存完成！"_s, u"---保存失败!"_s,
         [](Fixture &f) {
             return f.journal->mle_beforemarketplan->toPlainText() == u"计划"_s + kText &&
                    f.journal->mle_aftermarketsummary->toPlainText() == u"总结"_s + kText &&
                    f.journal->mle_explesson->toPlainText() == u"教训"_s + kText;
         },
         [](Fixture &f) {
             return f.stored(u"SELECT count(*) || ':' || sum(length(BeforeMarketPlan) + "
                             u"length(AfterMarketSummary) + length(ExpLesson)) FROM "
                             u"QZOperationLog"_s);
         },
         u"1:9006"_s},
        {"rules",
         [](Fixture &f) {
             f.rules->loadRules();
             f.rules->rte_operaterule->editor()->setPlainText(kRules);
         },
         [](Fixture &f) {
             f.rules->cb_saverule->click();
             return f.lastMessage();
         },
         u"---保存成功!"_s, u"---保存失败!"_s,
         [](Fixture &f) { return f.rules->rte_operaterule->editor()->toPlainText() == kRules; },
         [](Fixture &f) -> QString {
             // the stored RTF, read back as the next start reads it
             RulesPage fresh;
             fresh.loadRules();
             return f.stored(u"SELECT count(*) FROM QZOperateRule"_s) + u":"_s +
                    (fresh.rte_operaterule->editor()->toPlainText() == kRules ? u"same"_s
                                                                              : u"differs"_s);
         },
         u"1:same"_s},
    };
    return list;
}

// A fault: what brings it about and what takes it away again.
struct Fault
{
    const char *name;
    std::function<bool(Fixture &)> apply;
    std::function<void(Fixture &)> cure;
    bool onlyNewPages = false; // a save that only deletes is not stopped
};

const QList<Fault> &faults()
{
    static const QList<Fault> list = {
        // as root, file modes stop nothing: the connection itself refuses writes
        {"database read-only",
         [](Fixture &f) { return f.sqlca.execute(u"PRAGMA query_only = 1"_s) == 0; },
         [](Fixture &f) { f.sqlca.execute(u"PRAGMA query_only = 0"_s); }},
        // the rollback journal cannot be created beside the file; root is turned
        // into an ordinary user for the save, since it may write anywhere
        {"folder read-only",
         [](Fixture &f) {
             return ::chmod(QFile::encodeName(f.wd.path()).constData(), 0555) == 0 &&
                    (::geteuid() != 0 || ::seteuid(65534) == 0);
         },
         [](Fixture &f) {
             if (::getuid() == 0)
                 QVERIFY(::seteuid(0) == 0);
             ::chmod(QFile::encodeName(f.wd.path()).constData(), 0700);
         }},
        {"locked by a writer", [](Fixture &f) { return f.hold("write", -1); },
         [](Fixture &f) { f.release(); }},
        // the writes succeed; the commit cannot take the file from the reader
        {"read by another process", [](Fixture &f) { return f.hold("read", -1); },
         [](Fixture &f) { f.release(); }},
        {"disk full",
         [](Fixture &f) {
             QVariantList pages;
             return f.sqlca.selectInto(u"PRAGMA page_count"_s, {}, pages) == 0 &&
                    f.sqlca.execute(u"PRAGMA max_page_count = "_s + pages.value(0).toString()) == 0;
         },
         [](Fixture &f) { f.sqlca.execute(u"PRAGMA max_page_count = 1073741823"_s); }, true},
        // no file grows past its first page: the rollback journal cannot be written
        // either, as on a full disk
        {"disk full, journal too",
         [](Fixture &f) {
             std::signal(SIGXFSZ, SIG_IGN);
             if (::getrlimit(RLIMIT_FSIZE, &f.fileSize) != 0)
                 return false;
             rlimit full = f.fileSize;
             full.rlim_cur = 4096;
             return ::setrlimit(RLIMIT_FSIZE, &full) == 0;
         },
         [](Fixture &f) { QVERIFY(::setrlimit(RLIMIT_FSIZE, &f.fileSize) == 0); }},
    };
    return list;
}

} // namespace

class TestSaveFaults : public QObject
{
    Q_OBJECT

private slots:
    void failedSaveLeavesNothingAndRetryWritesOnce_data()
    {
        QTest::addColumn<int>("save");
        QTest::addColumn<int>("fault");
        for (int s = 0; s < saves().size(); ++s)
            for (int f = 0; f < faults().size(); ++f)
                if (!(saves()[s].onlyDeletes && faults()[f].onlyNewPages))
                    QTest::addRow("%s, %s", saves()[s].name, faults()[f].name) << s << f;
    }
    void failedSaveLeavesNothingAndRetryWritesOnce()
    {
        QFETCH(int, save);
        QFETCH(int, fault);
        const Save &s = saves()[save];
        const Fault &flt = faults()[fault];
        Fixture f;
        QVERIFY(f.connect(300)); // a lock held throughout fails the save after this wait
        s.edit(f);
        const QByteArray before = TestWorkDir::readFile(f.wd.databaseFile());

        QVERIFY(flt.apply(f));
        const QString outcome = s.run(f);
        flt.cure(f);
        QCOMPARE(outcome, s.failText);
        // a later commit, such as the one at exit, stores nothing of the failed save
        QVERIFY2(f.sqlca.commit() == 0, qPrintable(f.sqlca.SQLErrText));
        QVERIFY(TestWorkDir::readFile(f.wd.databaseFile()) == before);
        QVERIFY(s.pendingKept(f));

        QCOMPARE(s.run(f), s.okText);
        QCOMPARE(s.stored(f), s.storedOnce);
    }

    // a lock shorter than the busy timeout (a backup copy, another writer) only delays
    void shortLockDoesNotFailASave_data()
    {
        QTest::addColumn<int>("save");
        QTest::addColumn<QString>("kind");
        for (int s = 0; s < saves().size(); ++s)
            for (const char *kind : {"read", "write"})
                QTest::addRow("%s, %s lock", saves()[s].name, kind)
                    << s << QString::fromLatin1(kind);
    }
    void shortLockDoesNotFailASave()
    {
        QFETCH(int, save);
        QFETCH(QString, kind);
        const Save &s = saves()[save];
        Fixture f;
        QVERIFY(f.connect());
        s.edit(f);
        QVERIFY(f.hold(kind.toLatin1().constData(), 1500));
        QCOMPARE(s.run(f), s.okText);
        f.release();
        QCOMPARE(s.stored(f), s.storedOnce);
    }
};

QTEST_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
