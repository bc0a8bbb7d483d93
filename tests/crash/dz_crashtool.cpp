// dz_crashtool: the saves of the system under kill -9.
//
// saves <dir>: the trade page's buy save, the journal and the rules saves in a
//     loop on <dir>/DIZuvurIrozDB.mdb; check-saves <dir>: what a kill left
//     (integrity, every acknowledged save whole).
// ini <dir>: rewrites one key of <dir>/Config.ini in a loop; check-ini <dir>.
// key <dir>: re-creates the key file under <dir>/config in a loop; check-key <dir>.
// hold <db> read|write <ms>: holds a lock for <ms> (or until stdin closes).
//
// The loops write one line per save to <dir>/acks.log after the save reported
// success, straight to the file, so that the line survives the kill; <dir>/ready
// appears once the loop runs. A check prints what it saw and exits 1 on a fault.

#include "ledger/JournalPage.h"
#include "ledger/RulesPage.h"
#include "ledger/TradePage.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataWindow.h"
#include "platform/richtext/RichTextEdit.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProtectedData.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QThread>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Save k works on day k % 5 from here, so save 1 goes to 2 March and save 5 comes back to 1 March.
// checkSaves takes its days from the log, not from this date.
const QDate kFirstDay(2011, 3, 1);
const int kDays = 5; // journal saves cycle over these days: new rows and updates

// A Windows-written section that every Config.ini write must leave byte for byte.
const QByteArray kWindowsSection = "[Settings]\r\n; \xd7\xa2\xca\xcd\r\n"
                                   "NewsPageAddress=http://127.0.0.1/\xd0\xc2\xce\xc5\r\n\r\n";

// Stays -1 until openAcks has run. ack() writes to it without looking, so each loop opens the log
// before its first save. It stays open until the process dies.
int g_acks = -1;

void ack(const QByteArray &line)
{
    // Text and newline go out in one write call, so a kill cannot fall between two halves of a
    // record. Once write returns, the kernel holds the bytes and the death of the process does not
    // lose them. A short write ends the run, since a save without its record would weaken the
    // check.
    const QByteArray l = line + '\n';
    if (::write(g_acks, l.constData(), size_t(l.size())) != l.size())
        ::_exit(3);
}

void openAcks(const QString &dir)
{
    // O_APPEND keeps the lines already in the log and puts each new record at its end.
    g_acks = ::open(QFile::encodeName(dir + u"/acks.log"_s).constData(),
                    O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (g_acks < 0)
        ::_exit(3);
}

void ready(const QString &dir)
{
    // An empty file is enough, as only its existence counts. The loops call this after openAcks,
    // so whoever sees it knows that the log exists too.
    QFile f(dir + u"/ready"_s);
    if (!f.open(QIODevice::WriteOnly))
        ::_exit(3);
}

QList<QByteArray> readAcks(const QString &dir)
{
    QFile f(dir + u"/acks.log"_s);
    // No log reads as no acknowledged save, so a kill before the first record is not a fault by
    // itself.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The newline after the last record leaves an empty last element, which the callers have to
    // pass over.
    return f.readAll().split('\n');
}

// Long enough that a save spans several pages and is caught half way now and then.
QString padding(int k)
{
    // The length runs from 1500 to 3300 characters and repeats every seven saves: k = 8 gives
    // 1800, which is 5400 bytes in UTF-8. Rewriting a row therefore also changes its size.
    return QString(1500 + (k % 7) * 300, QChar(u'记'));
}

// Drives the real pages through their buttons, so that the kill hits the same code as a user's
// save. It returns only when the connection fails; after that the loop ends by the kill or by a
// failed log write.
int runSaves(const QString &dir)
{
    rt::Transaction sqlca;
    sqlca.AutoCommit = false;
    sqlca.Database = dir + u"/DIZuvurIrozDB.mdb"_s;
    if (sqlca.connect() != 0) {
        std::fprintf(stderr, "connect: %s\n", qPrintable(sqlca.SQLErrText));
        return 2;
    }
    dz::sqlca = &sqlca;
    rt::MessageRecorder boxes;
    JournalPage journal;
    RulesPage rules;
    TradePage trade;
    trade.bind(sqlca);
    rt::DataWindow &buy = *trade.dw_stockbuy;
    openAcks(dir);
    ready(dir);

    for (int k = 1;; ++k) {
        // the trade page's buy save: a few lines added with "新增", all written by
        // one Update and one commit
        const QDate day = kFirstDay.addDays(k % kDays);
        dz::daworkdateglobal = day;
        trade.retrieveDay(day);
        const int rows = 1 + k % 8;
        // The tag carries the save number and the row count, so checkSaves can judge a group
        // without its log line. Save 10 writes 1 + 10 % 8 = 3 rows, each tagged g10/3.
        const QString tag = u"g%1/%2"_s.arg(k).arg(rows);
        for (int r = 0; r < rows; ++r) {
            trade.cb_insertbuy->click();
            // The new line is taken to be the last one, with rows counted from 1.
            const long row = buy.RowCount();
            buy.SetItem(row, u"StockCode"_s, u"600000"_s);
            buy.SetItem(row, u"StockName"_s, u"浦发银行"_s);
            buy.SetItem(row, u"tradecount"_s, 100 * (r + 1));
            buy.SetItem(row, u"tradeprice"_s, 10.5);
            // All rows of one save get the same memo, which lets checkSaves group by it. The
            // filler starts with a non-digit, so the row count in the tag ends where it should.
            buy.SetItem(row, u"memo"_s, QString(tag + QString(200, u'注')));
        }
        // Without this, the success message of an earlier save could be taken for the outcome of
        // this one.
        boxes.shown.clear();
        trade.cb_buysave->click();
        if (!boxes.shown.isEmpty() && boxes.shown.last().text == u"---买入记录保存成功！"_s)
            ack("grid " + tag.toUtf8());

        // journal: the three texts of one day
        journal.loadDay(day);
        const QString n = QString::number(k);
        // The letter names the field and the number names the save, as in p12:, s12: and l12:.
        // checkSaves uses them to find a text in the wrong column or a row mixed from two saves.
        journal.mle_beforemarketplan->setPlainText(u"p"_s + n + u":"_s + padding(k));
        journal.mle_aftermarketsummary->setPlainText(u"s"_s + n + u":"_s + padding(k + 1));
        journal.mle_explesson->setPlainText(u"l"_s + n + u":"_s + padding(k + 2));
        boxes.shown.clear();
        journal.cb_save->click();
        if (!boxes.shown.isEmpty() && (boxes.shown.last().text == u"----保存完成！"_s ||
                                       boxes.shown.last().text == u"----更新成功！"_s))
            ack("journal " + n.toUtf8() + ' ' + day.toString(Qt::ISODate).toUtf8());

        // rules: one RTF document
        rules.rte_operaterule->editor()->setPlainText(u"rules "_s + n + u" "_s + padding(k));
        boxes.shown.clear();
        rules.cb_saverule->click();
        if (!boxes.shown.isEmpty() && boxes.shown.last().text == u"---保存成功!"_s)
            ack("rules " + n.toUtf8());
    }
}

struct Db
{
    sqlite3 *h = nullptr;
    // The default flags leave out SQLITE_OPEN_CREATE, so a missing database makes the open fail
    // instead of leaving a new empty file to be checked.
    explicit Db(const QString &file, int flags = SQLITE_OPEN_READWRITE)
    {
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &h, flags, nullptr) != SQLITE_OK) {
            // SQLite usually hands out a handle even when the open fails, and it has to be closed.
            // Setting it to null lets callers test h and makes the close in the destructor do
            // nothing.
            sqlite3_close(h);
            h = nullptr;
        }
        if (h)
            sqlite3_busy_timeout(h, 5000);
    }
    ~Db() { sqlite3_close(h); }
    // Every row of a query as text columns.
    QList<QStringList> rows(const char *sql) const
    {
        // A query that cannot be prepared comes back as one row holding the error text. In
        // checkSaves such a row is not "ok" and matches neither the tag nor the journal pattern,
        // so it ends as a fault there.
        QList<QStringList> out;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK)
            return {{u"error: "_s + QString::fromUtf8(sqlite3_errmsg(h))}};
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList r;
            // A NULL column becomes an empty string.
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                r << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
            out << r;
        }
        sqlite3_finalize(st);
        return out;
    }
};

// Returns 1 so that a check can pass the result straight on as its exit code; the first fault ends
// the check.
int fault(const QString &text)
{
    std::fprintf(stdout, "FAULT %s\n", qPrintable(text));
    return 1;
}

// The log is a lower bound: what it lists must be stored, while a save that landed just before the
// kill may lack its line. Wholeness is therefore tested on all stored rows first, and the log is
// compared afterwards.
int checkSaves(const QString &dir)
{
    const QList<QByteArray> acks = readAcks(dir);
    // opening the file rolls back what the kill left half written (the hot journal)
    Db db(dir + u"/DIZuvurIrozDB.mdb"_s);
    if (!db.h)
        return fault(u"the database does not open"_s);
    // A sound file gives exactly one row, "ok"; a damaged one gives a row for each problem found.
    const auto integrity = db.rows("PRAGMA integrity_check");
    if (integrity.size() != 1 || integrity[0].value(0) != u"ok"_s)
        return fault(u"integrity_check: "_s + integrity.value(0).join(u' '));

    // buy rows grouped by their save: each group whole (the tag names its size)
    std::map<QString, int> groups;
    static const QRegularExpression tagRe(u"^(g\\d+/(\\d+))"_s);
    for (const QStringList &r : db.rows("SELECT memo, count(*) FROM RURezadTrade GROUP BY memo")) {
        const auto m = tagRe.match(r.value(0));
        if (!m.hasMatch())
            return fault(u"a trade row of no save: "_s + r.value(0).left(20));
        // Two rows tagged g10/3 would mean that part of a commit is missing.
        if (r.value(1).toInt() != m.captured(2).toInt())
            return fault(u"grid save %1 half there: %2 rows"_s.arg(m.captured(1), r.value(1)));
        groups[m.captured(1)] = r.value(1).toInt();
    }
    // journal rows: one per day, all three texts from the same save
    std::map<QString, int> journal; // day -> save number stored
    static const QRegularExpression textRe(u"^([psl])(\\d+):"_s);
    for (const QStringList &r : db.rows("SELECT substr(StockDate, 1, 10), BeforeMarketPlan, "
                                        "AfterMarketSummary, ExpLesson FROM QZOperationLog")) {
        QStringList numbers;
        for (int c = 1; c <= 3; ++c) {
            const auto m = textRe.match(r.value(c));
            // Columns 1, 2 and 3 must start with p, s and l in that order. An empty or cut-off
            // text has no match and fails here as well.
            if (!m.hasMatch() || m.captured(1) != QString(u"psl"_s.at(c - 1)))
                return fault(u"journal row of %1 half there"_s.arg(r.value(0)));
            numbers << m.captured(2);
        }
        if (numbers[0] != numbers[1] || numbers[1] != numbers[2])
            return fault(u"journal row of %1 mixes saves %2"_s.arg(r.value(0), numbers.join(u',')));
        if (journal.count(r.value(0)))
            return fault(u"two journal rows for "_s + r.value(0));
        journal[r.value(0)] = numbers[0].toInt();
    }
    const auto rule = db.rows("SELECT OperateRule FROM QZOperateRule");
    // One row is required even if the kill came before the first rules save, so the starting
    // database must already hold one.
    if (rule.size() != 1)
        return fault(u"the rules table holds %1 rows"_s.arg(rule.size()));
    // Not anchored, because the stored document is RTF and has markup before the text. The space
    // after the digits makes sure that the number is complete.
    static const QRegularExpression ruleRe(u"rules (\\d+) "_s);
    const auto rm = ruleRe.match(rule[0].value(0));
    // 0 stands for a document that none of the loop's saves has written yet.
    const int storedRule = rm.hasMatch() ? rm.captured(1).toInt() : 0;

    int grids = 0, journals = 0, ruleSaves = 0, lastRule = 0;
    // The empty last element splits into one empty field and matches no branch.
    for (const QByteArray &a : acks) {
        const QList<QByteArray> f = a.split(' ');
        if (f[0] == "grid") {
            ++grids;
            if (!groups.count(QString::fromUtf8(f.value(1))))
                return fault(u"acknowledged grid save missing: "_s + QString::fromUtf8(f.value(1)));
        } else if (f[0] == "journal") {
            // A day is overwritten every five saves. After "journal 3 2011-03-04" the row may hold
            // save 8, which also satisfies the older line.
            ++journals;
            const QString day = QString::fromUtf8(f.value(2));
            // a later save of the day may have landed without its acknowledgement
            if (!journal.count(day) || journal[day] < f.value(1).toInt())
                return fault(u"acknowledged journal save %1 of %2 missing"_s.arg(
                    QString::fromUtf8(f.value(1)), day));
        } else if (f[0] == "rules") {
            ++ruleSaves;
            lastRule = f.value(1).toInt();
        }
    }
    // A kill between the commit and its log line leaves the table one save ahead. With 12
    // acknowledged last, 12 and 13 pass, while 11 and 14 are faults. With none acknowledged there
    // is no upper limit.
    if (storedRule < lastRule || (lastRule > 0 && storedRule > lastRule + 1))
        return fault(u"rules hold save %1, last acknowledged %2"_s.arg(storedRule).arg(lastRule));
    std::fprintf(stdout, "ok acknowledged grid %d journal %d rules %d\n", grids, journals,
                 ruleSaves);
    return 0;
}

// Depends on k alone, so checkIni can rebuild the exact value. The filler goes through 0, 400,
// 800, 1200 and 1600 characters, so the file both grows and shrinks; k = 7 gives "acct-7-" and 800
// characters.
QString iniValue(int k)
{
    return u"acct-%1-"_s.arg(k) + QString(k % 5 * 400, u'账');
}

int runIni(const QString &dir)
{
    // The profile functions get the bare name Config.ini, which is resolved against the current
    // directory.
    QDir::setCurrent(dir);
    QFile ini(u"Config.ini"_s);
    if (!ini.exists() && (!ini.open(QIODevice::WriteOnly) || ini.write(kWindowsSection) < 0))
        return 2;
    // Flushes the new section to disk before SetProfileString opens the same file by name.
    ini.close();
    openAcks(dir);
    ready(dir);
    for (int k = 1;; ++k) {
        if (rt::SetProfileString(u"Config.ini"_s, u"DIZUVURIROZ"_s, u"CapFlowAccount"_s,
                                 iniValue(k)) == 1)
            ack("ini " + QByteArray::number(k));
    }
}

int checkIni(const QString &dir)
{
    QDir::setCurrent(dir);
    // Stays 0 if no write was acknowledged, and then the key may still be absent.
    int last = 0;
    for (const QByteArray &a : readAcks(dir))
        if (a.startsWith("ini "))
            last = a.mid(4).toInt();
    QFile f(dir + u"/Config.ini"_s);
    if (!f.open(QIODevice::ReadOnly))
        return fault(u"Config.ini is gone"_s);
    // Compared as raw bytes, so a changed line ending or a re-encoded character counts as a
    // change.
    const QByteArray bytes = f.readAll();
    if (!bytes.startsWith(kWindowsSection))
        return fault(u"the Windows-written section changed"_s);
    const QString v =
        rt::ProfileString(u"Config.ini"_s, u"DIZUVURIROZ"_s, u"CapFlowAccount"_s, u"<none>"_s);
    if (rt::ProfileString(u"Config.ini"_s, u"Settings"_s, u"NewsPageAddress"_s, {}) !=
        u"http://127.0.0.1/新闻"_s)
        return fault(u"the other section reads wrong: "_s +
                     rt::ProfileString(u"Config.ini"_s, u"Settings"_s, u"NewsPageAddress"_s, {}));
    // The write in progress at the kill may have landed: after "ini 7" the value of 7 or of 8 is
    // accepted. The whole value is compared, so a truncated one fails.
    if (v != iniValue(last) && v != iniValue(last + 1) && !(last == 0 && v == u"<none>"_s))
        return fault(u"Config.ini holds neither write %1 nor the next: "_s.arg(last) + v.left(20));
    std::fprintf(stdout, "ok acknowledged ini %d\n", last);
    return 0;
}

// Must agree with the XDG_CONFIG_HOME that main sets for the key modes, or the loop would unlink
// one file while the key is kept in another.
QString keyFolder(const QString &dir)
{
    return dir + u"/config/DIZuvurIroz"_s;
}

int runKey(const QString &dir)
{
    openAcks(dir);
    ready(dir);
    const QByteArray key = QFile::encodeName(keyFolder(dir) + u"/secret.key"_s);
    for (int k = 1;; ++k) {
        // Logged before the unlink. If the kill comes while the key is gone, the last line is then
        // not "sealed", and checkKey does not ask for a key that opens the previous seal.
        ack("removing " + QByteArray::number(k));
        ::unlink(key.constData());
        const QString sealed = rt::protectSecret(u"secret "_s + QString::number(k));
        // An empty result means that sealing failed and is not acknowledged. checkKey splits the
        // line at spaces and takes the sealed text as its third field.
        if (!sealed.isEmpty())
            ack("sealed " + QByteArray::number(k) + ' ' + sealed.toLatin1());
    }
}

int checkKey(const QString &dir)
{
    QByteArray last;
    for (const QByteArray &a : readAcks(dir))
        if (!a.isEmpty())
            last = a;
    const QString folder = keyFolder(dir);
    struct stat st;
    // The folder may be missing if the kill came before any seal was acknowledged, but not after
    // one.
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return last.startsWith("sealed") ? fault(u"key folder missing"_s) : 0;
    if ((st.st_mode & 0777) != 0700)
        return fault(u"key folder mode %1"_s.arg(st.st_mode & 0777, 0, 8));
    int files = 0;
    // Hidden and system entries are listed too, so that a leftover of an interrupted key creation
    // is seen.
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        ++files;
        if (::stat(QFile::encodeName(folder + u'/' + name).constData(), &st) != 0 ||
            (st.st_mode & 0777) != 0600)
            return fault(name + u" mode %1"_s.arg(st.st_mode & 0777, 0, 8));
        if (name != u"secret.key"_s)
            return fault(u"a second file beside the key: "_s + name);
        // A key file is either absent or complete; any other length means that it was caught half
        // written.
        if (st.st_size != 32)
            return fault(u"key file of %1 bytes"_s.arg(qlonglong(st.st_size)));
    }
    if (last.startsWith("sealed")) {
        // the key of the last acknowledged seal must still open it
        const QList<QByteArray> f = last.split(' ');
        // For "sealed 5 ..." the text must open to "secret 5". If the last line is "removing",
        // this is skipped, as the key may be the old one, a new one or none.
        if (files != 1 || rt::unprotectSecret(QString::fromLatin1(f.value(2))) !=
                              u"secret "_s + QString::fromLatin1(f.value(1)))
            return fault(u"the key no longer opens seal "_s + QString::fromLatin1(f.value(1)));
    }
    std::fprintf(stdout, "ok key %s\n", files ? "whole" : "absent");
    return 0;
}

int hold(const QString &file, bool write, int ms)
{
    Db db(file);
    if (!db.h)
        return 2;
    // BEGIN IMMEDIATE takes the write lock at once. A plain BEGIN locks nothing until the first
    // read, so the SELECT below is what takes the shared lock, and the open transaction keeps it.
    const char *begin = write ? "BEGIN IMMEDIATE" : "BEGIN";
    if (sqlite3_exec(db.h, begin, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db.h, "SELECT count(*) FROM QZOperateRule", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
        return 2;
    std::fputs("locked\n", stdout);
    // Output to a pipe is buffered, so without the flush a parent waiting for this line would not
    // see it while the lock is held.
    std::fflush(stdout);
    if (ms >= 0) {
        QThread::msleep(ulong(ms));
    } else {
        char c;
        // A negative time waits for end of input: bytes that arrive are dropped, and read returns
        // 0 once the other end is closed.
        while (::read(0, &c, 1) > 0) {
        }
    }
    sqlite3_exec(db.h, "ROLLBACK", nullptr, nullptr, nullptr);
    return 0;
}

} // namespace

// Exit codes: 0 for a passed check or a finished hold, 1 for a fault, 2 for wrong usage or a
// failed setup, 3 when the log or the ready file cannot be written.
int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fputs("usage: dz_crashtool saves|check-saves|ini|check-ini|key|check-key <dir>\n"
                   "       dz_crashtool hold <db> read|write <ms>\n",
                   stderr);
        return 2;
    }
    const QByteArray mode = argv[1];
    // Made absolute here because the ini modes change the current directory later. For hold this
    // is the path of the database file.
    const QString dir = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    // Any word other than "write" gives a read lock. With another number of arguments, hold falls
    // through to the unknown mode message.
    if (mode == "hold" && argc == 5)
        return hold(dir, qstrcmp(argv[3], "write") == 0, atoi(argv[4]));
    // Set before any key call, so that the key lands under the given directory and not in the
    // user's own configuration.
    if (mode == "key" || mode == "check-key")
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir + u"/config"_s));
    if (mode == "saves") {
        // Lets the pages run without a display; it has to be set before QApplication picks its
        // platform plugin.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return runSaves(dir);
    }
    // The remaining modes show no widgets, so the core application is enough.
    QCoreApplication app(argc, argv);
    if (mode == "check-saves")
        return checkSaves(dir);
    if (mode == "ini")
        return runIni(dir);
    if (mode == "check-ini")
        return checkIni(dir);
    if (mode == "key")
        return runKey(dir);
    if (mode == "check-key")
        return checkKey(dir);
    std::fprintf(stderr, "unknown mode %s\n", argv[1]);
    return 2;
}
