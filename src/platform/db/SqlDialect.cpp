#include "platform/db/SqlDialect.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace rt {
namespace {

// "YYYY-MM-DD HH:MM:SS" written digit by digit: a save binds one per row, and
// the general formatter asks the time zone every time.
QString storedForm(QDate d, QTime t)
{
    if (d.year() < 1000 || d.year() > 9999 || !t.isValid())
        return QDateTime(d, t).toString(u"yyyy-MM-dd HH:mm:ss"_s);
    char16_t text[19];
    const auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char16_t(u'0' + value % 10);
    };
    put(0, d.year(), 4);
    put(5, d.month(), 2);
    put(8, d.day(), 2);
    put(11, t.hour(), 2);
    put(14, t.minute(), 2);
    put(17, t.second(), 2);
    text[4] = text[7] = u'-';
    text[10] = u' ';
    text[13] = text[16] = u':';
    return QString(reinterpret_cast<const QChar *>(text), 19);
}

class SqliteDialect : public SqlDialect
{
public:
    // the most of a database file read through its mapping
    static constexpr qint64 kMappedBytes = qint64(1) << 30;

    QString name() const override { return u"SQLite"_s; }

    // Datetimes are text "YYYY-MM-DD HH:MM:SS", one form only, so that equality
    // and order work in SQL.
    QVariant bindValue(const QVariant &value) const override
    {
        switch (value.typeId()) {
        case QMetaType::QDate: {
            const QDate d = value.toDate();
            return d.isNull() ? QVariant(QMetaType::fromType<QString>())
                              : QVariant(storedForm(d, QTime(0, 0)));
        }
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            return dt.isNull() ? QVariant(QMetaType::fromType<QString>())
                               : QVariant(storedForm(dt.date(), dt.time()));
        }
        default:
            return value;
        }
    }

    bool afterOpen(QSqlDatabase &db, QString &errorText) const override
    {
        // A save that reported success must survive a power cut: rollback journal
        // with EXTRA sync (FULL alone is not durable in DELETE mode).
        QSqlQuery q(db);
        if (!q.exec(u"PRAGMA journal_mode=DELETE"_s) || !q.exec(u"PRAGMA synchronous=EXTRA"_s)) {
            errorText = q.lastError().text();
            return false;
        }
        // Read both back; this is also the first real read of the file, which
        // fails for anything that is not an SQLite database.
        if (!q.exec(u"PRAGMA journal_mode"_s) || !q.next() ||
            q.value(0).toString().compare(u"delete"_s, Qt::CaseInsensitive) != 0) {
            errorText = u"journal mode could not be set: "_s + q.lastError().text();
            return false;
        }
        if (!q.exec(u"PRAGMA synchronous"_s) || !q.next() || q.value(0).toInt() != 3) {
            errorText = u"synchronous mode could not be set: "_s + q.lastError().text();
            return false;
        }
        if (!q.exec(u"SELECT count(*) FROM sqlite_master"_s)) {
            errorText = q.lastError().text();
            return false;
        }
        addTradeIndexes(db);
        // Pages are read from the file's mapping rather than copied by a system
        // call each: a query by code after a list of every trade finds none of
        // its few hundred pages in SQLite's own cache, and copying them was half
        // of the query. Writes still go through the journal; a build without
        // mapping ignores this.
        q.exec(u"PRAGMA mmap_size = "_s + QString::number(kMappedBytes));
        return true;
    }

    // The trade grids read one day's buys or sells at a time, and the trade query
    // finds a code or a name among every trade; a file made before the schema had
    // these indexes gets them now. Only indexes are added, no table or row
    // changes, and a file that cannot take them (read-only, locked, without the
    // table) still opens.
    static void addTradeIndexes(QSqlDatabase &db)
    {
        QSqlQuery q(db);
        q.exec(u"CREATE INDEX IF NOT EXISTS RURezadTrade_tradetime_direction "
               u"ON RURezadTrade (tradetime, direction)"_s);
        q.exec(u"CREATE INDEX IF NOT EXISTS RURezadTrade_stockcode ON RURezadTrade (stockcode)"_s);
        q.exec(u"CREATE INDEX IF NOT EXISTS RURezadTrade_stockname ON RURezadTrade (stockname)"_s);
    }

    bool hasSavepoints() const override { return true; }

    // Reached when the driver cannot tell the key (QODBC): Transaction::lastInsertId
    // has already asked one that can (QSQLITE)
    QVariant lastInsertId(QSqlDatabase &db, QSqlQuery &) const override
    {
        QSqlQuery q(db);
        if (q.exec(u"SELECT last_insert_rowid()"_s) && q.next())
            return q.value(0);
        return {};
    }
};

class AccessDialect : public SqlDialect
{
public:
    QString name() const override { return u"Access"_s; }
    QVariant bindValue(const QVariant &value) const override
    {
        if (value.typeId() == QMetaType::QDate && !value.toDate().isNull())
            return QDateTime(value.toDate(), QTime(0, 0));
        return value;
    }
    bool afterOpen(QSqlDatabase &, QString &) const override { return true; }
    bool hasSavepoints() const override { return false; }
    QVariant lastInsertId(QSqlDatabase &db, QSqlQuery &) const override
    {
        QSqlQuery q(db);
        if (q.exec(u"SELECT @@IDENTITY"_s) && q.next())
            return q.value(0);
        return {};
    }
};

} // namespace

const SqlDialect &SqlDialect::sqlite()
{
    static const SqliteDialect d;
    return d;
}

const SqlDialect &SqlDialect::access()
{
    static const AccessDialect d;
    return d;
}

} // namespace rt
