/*
 * Builds the input of the benchmarks: a new SQLite file of generated trades and a working
 * directory filled by the repository's script. generateTrades runs the statements from schemaText
 * one by one, then inserts the trades in a single transaction on a named connection of its own.
 * Both the script and the schema are found through DZ_SOURCE_DIR, which the build must define.
 */
#include "TradeData.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace bench {

bool prepareWorkDir(const QString &dir, QString &error)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start(u"bash"_s,
                 {QStringLiteral(DZ_SOURCE_DIR) + u"/scripts/prepare-workdir.sh"_s, dir});
    if (!script.waitForFinished(60000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0) {
        error = u"preparing the working directory failed"_s;
        return false;
    }
    return true;
}

QString schemaText()
{
    QFile f(QStringLiteral(DZ_SOURCE_DIR) + u"/data/schema.sql"_s);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Whole-line comments go because generateTrades splits this text at each semicolon, and one
    // inside a comment would cut a statement in two.
    QStringList lines;
    for (const QString &l : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!l.trimmed().startsWith(u"--"_s))
            lines << l;
    return lines.join(u'\n');
}

// The search accepts no match at index 0, the program's own name. A `name` that comes last has no
// value after it and also yields `fallback`.
QString option(const QStringList &args, const QString &name, const QString &fallback)
{
    const qsizetype at = args.indexOf(name);
    return at > 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}

bool generateTrades(const QString &file, int count, TradeData &data, QString &error)
{
    QFile::remove(file);
    const QString name = u"bench-generator"_s;
    bool ok = true;
    {
        // This block ends the life of `db` and `q` before removeDatabase, which needs the
        // connection to be out of use.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(file);
        if (!db.open()) {
            error = db.lastError().text();
            ok = false;
        }
        QSqlQuery q(db);
        for (const QString &stmt : schemaText().split(u';')) {
            if (!ok || stmt.trimmed().isEmpty())
                continue;
            if (!q.exec(stmt)) {
                error = q.lastError().text();
                ok = false;
            }
        }
        if (ok) {
            // Must come before the transaction, since SQLite does not change this setting inside
            // one.
            q.exec(u"PRAGMA synchronous=OFF"_s);
            db.transaction();
            q.prepare(
                u"INSERT INTO RURezadTrade (stockcode, stockname, tradecount, memo, direction, "
                "tradetime, feerate, taxrate, tradeprice) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
            // The fixed seed makes each run draw the same trades; adding or reordering draws
            // changes all that follow.
            QRandomGenerator rng(20240305);
            const int perDay = 500;
            data.firstDay = QDate(2010, 1, 4);
            // Rounds up, so a part-filled last day counts: 1001 trades give 3 days.
            data.days = (count + perDay - 1) / perDay;
            const QString buy = u"买进"_s;
            const QString sell = u"卖出"_s;
            for (int i = 0; ok && i < count; ++i) {
                const int stock = int(rng.bounded(2000));
                const bool buying = rng.bounded(2) == 0;
                const QDate day = data.firstDay.addDays(i / perDay);
                q.bindValue(0, QString::number(600000 + stock));
                q.bindValue(1, QString(u"Stock "_s + QString::number(stock)));
                q.bindValue(2, 100 * (1 + int(rng.bounded(50))));
                q.bindValue(3, i % 10 == 0 ? QString(u"note "_s + QString::number(i)) : QString());
                q.bindValue(4, buying ? buy : sell);
                q.bindValue(5, QString(day.toString(u"yyyy-MM-dd"_s) + u" 00:00:00"_s));
                q.bindValue(6, 0.003);
                q.bindValue(7, buying ? 0.0 : 0.001);
                q.bindValue(8, double(100 + rng.bounded(9900)) / 100.0);
                if (!q.exec()) {
                    error = q.lastError().text();
                    ok = false;
                }
            }
            ok = ok && db.commit();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace bench
