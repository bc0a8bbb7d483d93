// Times the grid engine against the limits it stands on: a bare sqlite3_step
// loop reading every column by its type, a prepared-insert loop.
//   dz_bench_grid [--rows N] [--history N] [--dir DIR]
// Generates DIR/DIZuvurIrozDB.mdb with N trades (default 1,000,000) and N
// look-up history rows (default 100,000; DIR a temporary folder unless given),
// then prints each measure with its ratio against the baseline of the same run.
#include "TradeData.h"
#include "TradeQueryBench.h"
#include "ledger/TradeGridDefinitions.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataStore.h"
#include "platform/grid/DataWindow.h"
#include "quotes/HistoryGridDefinitions.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shared by the SELECT over all rows and the one for a single day, so both bare loops read the
// same ten columns.
const QString kColumns = u"id, stockcode, stockname, tradecount, memo, direction, tradetime, "
                         "feerate, taxrate, tradeprice"_s;

// Returns the shortest of `runs` timings in milliseconds, as the run least disturbed by the rest
// of the machine. `prepare` runs before the clock starts, once for each run, so set-up that the
// measured step uses up can be renewed there. With no runs the result stays at 1e300.
double bestOf(int runs, const std::function<void()> &prepare, const std::function<void()> &measured)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer t;
        t.start();
        measured();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

volatile quint64 g_sink; // keeps the bare loop's reads from being optimised away

// The limit below every reader: step through the rows on a connection of its
// own and read each column by its type, touching every text.
double bareLoop(const QString &file, const QString &sql, int runs, long &rowsRead)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        std::fprintf(stderr, "sqlite3_open failed\n");
        return 0;
    }
    // read as the grid's own connection reads: through the file's mapping
    sqlite3_exec(db, "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr);
    quint64 checksum = 0;
    const double best = bestOf(
        runs, [] {},
        [&] {
            // Preparing and finalizing the statement are inside the timing, while opening the
            // connection is not. The row count restarts with each run, so the caller gets that of
            // the last run and not a sum.
            sqlite3_stmt *stmt = nullptr;
            const QByteArray utf8 = sql.toUtf8();
            sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr);
            const int n = sqlite3_column_count(stmt);
            rowsRead = 0;
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                ++rowsRead;
                for (int i = 0; i < n; ++i) {
                    switch (sqlite3_column_type(stmt, i)) {
                    case SQLITE_INTEGER:
                        checksum += quint64(sqlite3_column_int64(stmt, i));
                        break;
                    case SQLITE_FLOAT:
                        checksum += quint64(sqlite3_column_double(stmt, i));
                        break;
                    case SQLITE_TEXT: {
                        const unsigned char *t = sqlite3_column_text(stmt, i);
                        const int bytes = sqlite3_column_bytes(stmt, i);
                        // Touches the first and last byte, so the text is really fetched: "600123"
                        // adds 54 + 51 = 105. An empty text adds 0, because bytes - 1 would index
                        // before its start.
                        checksum += bytes ? t[0] + t[bytes - 1] : 0;
                        break;
                    }
                    default:
                        break;
                    }
                }
            }
            sqlite3_finalize(stmt);
        });
    sqlite3_close(db);
    g_sink = checksum;
    return best;
}

// Heap in use, the big blocks that malloc maps on their own included.
size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Spreads the rows over 2000 stocks in turn, so 100,000 rows name each stock 50 times. It stops at
// the first insert that fails, before the commit.
bool fillHistory(rt::Transaction &t, int count)
{
    QSqlQuery q(t.database());
    q.prepare(u"INSERT INTO RURezadRecord (stockcode, stockname) VALUES (?, ?)"_s);
    for (int i = 0; i < count; ++i) {
        q.bindValue(0, QString::number(600000 + i % 2000));
        q.bindValue(1, QString(u"Stock "_s + QString::number(i % 2000)));
        if (!q.exec())
            return false;
    }
    return t.commit() == 0;
}

// Prints one comparison, both times in milliseconds. The ratio is ours over the baseline, so lower
// is better: 150 ms against 120 ms gives 1.25, which meets a goal of 1.5.
void line(const char *what, double ours, double theirs, const char *against, double goal)
{
    const double ratio = ours / theirs;
    std::printf("%-34s %10.1f ms  %-20s %10.1f ms  ratio %5.2f  (goal <= %.1f) %s\n", what, ours,
                against, theirs, ratio, goal, ratio <= goal ? "ok" : "MISSED");
}

// Loads `ds` with the same nine columns that plainLoop in main inserts, leaving the id unset as
// that loop does. The Retrieve comes first so that the rows of an earlier round are replaced;
// `day` must have no trades in the file, or those rows would stand among the new ones.
void fillNewRows(rt::DataStore &ds, const QDate &day, int count)
{
    const QString buy = u"买进"_s;
    ds.Retrieve({day, buy});
    for (int i = 0; i < count; ++i) {
        const long r = ds.InsertRow(0);
        ds.SetItem(r, u"stockcode", QString::number(600000 + i % 2000));
        ds.SetItem(r, u"stockname", QString(u"Stock "_s + QString::number(i % 2000)));
        ds.SetItem(r, u"tradecount", 100 * (1 + i % 50));
        ds.SetItem(r, u"memo", u"note"_s);
        ds.SetItem(r, u"direction", buy);
        ds.SetItem(r, u"tradetime", day);
        ds.SetItem(r, u"feerate", 0.003);
        ds.SetItem(r, u"taxrate", 0.001);
        ds.SetItem(r, u"tradeprice", 10.25 + i % 100);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, which picks its platform plugin then. A
    // platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rows = bench::option(args, u"--rows"_s, u"1000000"_s).toInt();
    const int history = bench::option(args, u"--history"_s, u"100000"_s).toInt();
    // The folder is deleted with its contents when main returns, so a generated file is only kept
    // when --dir is given.
    QTemporaryDir temp;
    const QString dir = bench::option(args, u"--dir"_s, temp.path());
    // The connection below names the database without a folder, so the current directory has to be
    // set before connect.
    QDir::setCurrent(dir);
    const QString file = QDir(dir).filePath(u"DIZuvurIrozDB.mdb"_s);

    QElapsedTimer gen;
    gen.start();
    bench::TradeData data;
    QString error;
    if (!bench::generateTrades(file, rows, data, error)) {
        std::fprintf(stderr, "generating failed: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("generated %d trades over %d days in %.1f s (%s)\n\n", rows, data.days,
                double(gen.elapsed()) / 1000.0, qPrintable(file));

    rt::Transaction t;
    t.Database = u"DIZuvurIrozDB.mdb"_s;
    if (t.connect() != 0) {
        std::fprintf(stderr, "connect failed: %s\n", qPrintable(t.SQLErrText));
        return 1;
    }
    const QString buy = u"买进"_s;
    // A day from the middle of the data: 1,000,000 trades cover 2000 days, so this is 1000 days
    // after the first, 2012-09-30, with trades 500,000 to 500,499. About half of them are buys.
    const QDate day = data.firstDay.addDays(data.days / 2);
    const QString allSql = u"SELECT "_s + kColumns + u" FROM RURezadTrade"_s;
    // The time is compared as text, so it must be spelled exactly as generateTrades wrote it,
    // midnight included; the date alone would match nothing.
    const QString daySql = u"SELECT "_s + kColumns + u" FROM RURezadTrade WHERE tradetime = '"_s +
                           day.toString(u"yyyy-MM-dd"_s) + u" 00:00:00' AND direction = '"_s + buy +
                           u"'"_s;
    const int runs = 3;

    // all rows
    rt::DataStore all(dw_stockbuy());
    all.SetTransObject(&t);
    // Takes the place of the SELECT in the definition, so that the store and the bare loop run the
    // same text. It has no condition, and both row counts are printed below to show that the two
    // read equally many.
    all.SetSQLSelect(allSql);
    long count = 0;
    const double oursAll = bestOf(
        runs, [] {},
        [&] {
            count = all.Retrieve({day, buy});
        });
    long bareRows = 0;
    const double bareAll = bareLoop(file, allSql, runs, bareRows);
    line("Retrieve, all rows", oursAll, bareAll, "bare sqlite3_step", 1.5);
    std::printf("%-34s %ld rows (bare loop %ld)\n", "", count, bareRows);

    // everything the rows hold, values and shared texts included
    {
        rt::DataStore fresh(dw_stockbuy());
        fresh.SetTransObject(&t);
        fresh.SetSQLSelect(allSql);
        // Taken once the store is set up, so the difference holds what Retrieve left allocated.
        // The rows of `all` are still loaded and count in both readings, so they cancel out. A
        // growth of 120 MB over 1,000,000 rows would be 120 bytes a row.
        const size_t before = heapInUse();
        const long n = fresh.Retrieve({day, buy});
        const size_t after = heapInUse();
        const double perRow = double(after - before) / double(n);
        std::printf("%-34s %10.1f B/row  (%.0f MB for %ld rows)  goal <= 150 %s\n",
                    "memory of the rows, all told", perRow, double(after - before) / 1e6, n,
                    perRow <= 150 ? "ok" : "MISSED");
    }
    {
        QElapsedTimer sums;
        sums.start();
        QStringList texts;
        // The index passed to sum() is the position in the whole summary, so items without a sumOf
        // are skipped and not filtered out beforehand.
        for (int i = 0; i < int(all.definition().summary.size()); ++i)
            if (!all.definition().summary.at(i).sumOf.isEmpty())
                texts << all.definition().summary.at(i).name + u" "_s + all.sum(i).toString();
        std::printf("%-34s %10.1f ms  (%s)\n", "totals, already worked out in Retrieve",
                    double(sums.nsecsElapsed()) / 1e6, qPrintable(texts.join(u", "_s)));
    }
    all.Retrieve({day.addYears(100), buy}); // let the million rows go

    // one day
    rt::DataStore oneDay(dw_stockbuy());
    // This store keeps the SELECT of its definition and gets day and direction as arguments, while
    // the bare loop runs daySql with both values written into it.
    oneDay.SetTransObject(&t);
    const double oursDay = bestOf(
        runs, [] {},
        [&] {
            count = oneDay.Retrieve({day, buy});
        });
    const double bareDay = bareLoop(file, daySql, runs, bareRows);
    line("Retrieve, one day's buys", oursDay, bareDay, "bare sqlite3_step", 1.5);
    std::printf("%-34s %ld rows\n", "", count);

    // 10,000 new rows in one transaction
    const int newRows = 10000;
    // Ten days before the first trade, 2009-12-25, so fillNewRows retrieves nothing and the store
    // holds just the rows it adds.
    const QDate emptyDay = data.firstDay.addDays(-10);
    // The baseline for Update: it prepares once and inserts on the same connection `t`, without
    // committing.
    const auto plainLoop = [&] {
        QSqlQuery q(t.database());
        q.prepare(u"INSERT INTO RURezadTrade (stockcode, stockname, tradecount, memo, direction, "
                  "tradetime, feerate, taxrate, tradeprice) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
        const QString time = emptyDay.toString(u"yyyy-MM-dd"_s) + u" 00:00:00"_s;
        for (int i = 0; i < newRows; ++i) {
            q.bindValue(0, QString::number(600000 + i % 2000));
            q.bindValue(1, QString(u"Stock "_s + QString::number(i % 2000)));
            q.bindValue(2, 100 * (1 + i % 50));
            q.bindValue(3, u"note"_s);
            q.bindValue(4, buy);
            q.bindValue(5, time);
            q.bindValue(6, 0.003);
            q.bindValue(7, 0.001);
            q.bindValue(8, 10.25 + i % 100);
            q.exec();
        }
    };
    rt::DataStore inserts(dw_stockbuy());
    inserts.SetTransObject(&t);
    int rc = 0;
    double oursInsert = 1e300, plainInsert = 1e300;
    for (int round = 0; round < runs; ++round) {
        plainInsert = std::min(plainInsert, bestOf(
                                                1, [] {}, plainLoop));
        // Takes the inserted rows out again, so that each side starts from the same table in each
        // round. The clock has stopped by then, so undoing the work is not part of either time.
        t.rollback();
        // Filling the store is the prepare step, so the time covers Update and not the InsertRow
        // and SetItem calls. One run per call lets the two sides take turns, which spreads any
        // slow spell of the machine over both.
        oursInsert = std::min(oursInsert, bestOf(
                                              1, [&] { fillNewRows(inserts, emptyDay, newRows); },
                                              [&] { rc = inserts.Update(); }));
        t.rollback();
    }
    line("Update, 10,000 new rows", oursInsert, plainInsert, "prepared-insert loop", 1.2);
    std::printf("%-34s Update returned %d, keys read back\n", "", rc);

    // the control over all rows: only the lines on screen are painted
    rt::DataWindow dw(dw_stockbuy());
    // The fixed size settles how many lines a paint draws, which keeps paint times comparable
    // between runs.
    dw.resize(1400, 700);
    dw.SetTransObject(&t);
    dw.SetSQLSelect(allSql);
    const double retrieveMs = bestOf(
        runs, [] {},
        [&] {
            dw.Retrieve({day, buy});
        });
    QElapsedTimer paint;
    dw.show();
    // Started after show(), so only the grab is timed; grab() renders the control into a pixmap
    // before it returns, with no wait for the event loop.
    paint.start();
    dw.grab();
    const double firstPaint = double(paint.nsecsElapsed()) / 1e6;
    paint.restart();
    for (long r : {250000L, 500000L, 750000L, dw.RowCount()}) {
        dw.ScrollToRow(r);
        dw.grab();
    }
    // A mean over the four scroll steps, not a best: 40 ms in total gives 10 ms a step.
    const double scrolled = double(paint.nsecsElapsed()) / 1e6 / 4.0;
    std::printf("\ncontrol over %ld rows: Retrieve %.0f ms, first paint %.0f ms (goal <= 50 %s), "
                "scroll and repaint %.1f ms a step (goal < 16 %s)\n",
                dw.RowCount(), retrieveMs, firstPaint, firstPaint <= 50 ? "ok" : "MISSED", scrolled,
                scrolled < 16 ? "ok" : "MISSED");
    dw.Retrieve({day.addYears(100), buy});

    // the look-up history list as the main window shows it at start
    if (!fillHistory(t, history)) {
        std::fprintf(stderr, "filling the history failed\n");
        return 1;
    }
    rt::DataWindow list(dw_stockrecord());
    list.resize(300, 400);
    list.SetTransObject(&t);
    list.show();
    long listed = 0;
    // Retrieval and painting are timed together, since the goal is for the list to be visible and
    // not merely loaded.
    const double listMs = bestOf(
        runs, [] {},
        [&] {
            listed = list.Retrieve();
            list.grab();
        });
    std::printf("history list of %ld rows: Retrieve and paint %.1f ms (goal < 100 %s)\n", listed,
                listMs, listMs < 100 ? "ok" : "MISSED");

    // The code must be one the generator can draw, 600000 to 601999. The window benchmark derives
    // the name "Stock 123" from it for its query by name; with 1,000,000 trades, about 500 belong
    // to each stock. It runs on `t`, which must still be connected.
    bench::benchTradeQuery(t, file, u"600123"_s, runs);
    return 0;
}
