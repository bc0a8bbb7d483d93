#include "TestWorkDir.h"
#include "ledger/JournalPage.h"
#include "ledger/RulesPage.h"
#include "ledger/TradeGridDefinitions.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataStore.h"
#include "platform/richtext/RichTextEdit.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MessageService.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QDate kDay(2012, 6, 8);

// One working directory with every save's page or grid, bound to one sqlca.
struct Fixture
{
    TestWorkDir wd;
    rt::Transaction sqlca;
    rt::MessageRecorder boxes;
    std::unique_ptr<JournalPage> journal;
    std::unique_ptr<RulesPage> rules;
    rt::DataStore buy{dw_stockbuy()};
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
        buy.SetTransObject(&sqlca);
        return true;
    }
    ~Fixture()
    {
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
};

// Each edit spans several pages, so that a full disk stops it too.
const QString kMemo = QString(200, u'备');
const QString kText = QString(3000, u'文');
const QString kRules = u"规则标记 "_s + QString(6000, u'则');
const int kRows = 20;

const QList<Save> &saves()
{
    static const QList<Save> list = {
        // the trade page's save writes its grid and commits, or rolls back
        {"buy grid",
         [](Fixture &f) {
             f.buy.Retrieve({kDay, u"买进"_s});
             for (int i = 0; i < kRows; ++i) {
                 const long r = f.buy.InsertRow(0);
                 f.buy.SetItem(r, u"TradeTime"_s, kDay);
                 f.buy.SetItem(r, u"Direction"_s, u"买进"_s);
                 f.buy.SetItem(r, u"StockCode"_s, u"600000"_s);
                 f.buy.SetItem(r, u"tradecount"_s, 100 + i);
                 f.buy.SetItem(r, u"memo"_s, kMemo);
             }
         },
         [](Fixture &f) {
             if (f.buy.Update(false) == 1 && f.sqlca.commit() == 0)
                 return QString::number(f.buy.ResetUpdate());
             f.sqlca.rollback();
             return u"-1"_s;
         },
         u"1"_s, u"-1"_s, [](Fixture &f) { return f.buy.ModifiedCount() == kRows; },
         [](Fixture &f) {
             return f.stored(u"SELECT count(*) || ':' || count(DISTINCT tradecount) FROM "
                             u"RURezadTrade"_s);
         },
         u"20:20"_s},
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
         [](Fixture &f) { f.sqlca.execute(u"PRAGMA max_page_count = 1073741823"_s); }},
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
