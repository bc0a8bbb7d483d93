#include "platform/db/SqlDialect.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace rt {
namespace {

class SqliteDialect : public SqlDialect
{
public:
    QString name() const override { return u"SQLite"_s; }

    // Datetimes are text "YYYY-MM-DD HH:MM:SS", one form only, so that equality
    // and order work in SQL.
    QVariant bindValue(const QVariant &value) const override
    {
        switch (value.typeId()) {
        case QMetaType::QDate: {
            const QDate d = value.toDate();
            return d.isNull() ? QVariant(QMetaType::fromType<QString>())
                              : QVariant(d.toString(u"yyyy-MM-dd"_s) + u" 00:00:00"_s);
        }
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            return dt.isNull() ? QVariant(QMetaType::fromType<QString>())
                               : QVariant(dt.toString(u"yyyy-MM-dd HH:mm:ss"_s));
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
        addTradeIndex(db);
        return true;
    }

    // The trade grids read one day's buys or sells at a time; a file made before
    // the schema had this index gets it now. Only the index is added, no table or
    // row changes, and a file that cannot take it (read-only, locked, without the
    // table) still opens.
    static void addTradeIndex(QSqlDatabase &db)
    {
        QSqlQuery q(db);
        q.exec(u"CREATE INDEX IF NOT EXISTS RURezadTrade_tradetime_direction "
               u"ON RURezadTrade (tradetime, direction)"_s);
    }

    QVariant lastInsertId(QSqlDatabase &db, QSqlQuery &insert) const override
    {
        // QSQLITE knows the key; QODBC has no such feature and says so on every call
        if (db.driver()->hasFeature(QSqlDriver::LastInsertId)) {
            const QVariant id = insert.lastInsertId();
            if (id.isValid())
                return id;
        }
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
