#include "platform/db/Transaction.h"

#include "platform/db/SqlDialect.h"
#include "platform/sys/Paths.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace rt {
namespace {
QAtomicInt g_connections;

bool isWrite(const QString &sql)
{
    static const QRegularExpression re(u"^\\s*(INSERT|UPDATE|DELETE|REPLACE)\\b"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}
} // namespace

Transaction::Transaction()
    : m_connectionName(u"sqlca-"_s + QString::number(g_connections.fetchAndAddRelaxed(1)))
    , m_dialect(&SqlDialect::sqlite())
{
}

Transaction::~Transaction()
{
    disconnect();
}

QString Transaction::connectStringOf(const QString &dbparm)
{
    static const QRegularExpression re(u"ConnectString\\s*=\\s*'(.*)'"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(dbparm);
    return m.hasMatch() ? m.captured(1) : QString();
}

int Transaction::connect()
{
    disconnect();
    QSqlDatabase db;
    if (DBMS.compare(u"ODBC"_s, Qt::CaseInsensitive) == 0) {
        const QString cs = connectStringOf(DBParm);
        // A SQLite file reached through unixODBC keeps the SQLite rules; only a
        // real Access driver speaks Access.
        m_dialect = cs.contains(u"Access"_s, Qt::CaseInsensitive) ? &SqlDialect::access()
                                                                  : &SqlDialect::sqlite();
        db = QSqlDatabase::addDatabase(u"QODBC"_s, m_connectionName);
        db.setDatabaseName(cs);
    } else {
        m_dialect = &SqlDialect::sqlite();
        const QString path = resolvePath(Database);
        // QSQLITE would silently create an empty file in place of a missing one
        if (!QFileInfo(path).isFile()) {
            setError(u"database file not found: "_s + Database);
            return SQLCode;
        }
        db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connectionName);
        db.setDatabaseName(path);
    }
    if (!db.open()) {
        setError(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        return SQLCode;
    }
    QString err;
    if (!m_dialect->afterOpen(db, err)) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        setError(err);
        return SQLCode;
    }
    if (m_dialect == &SqlDialect::sqlite()) {
        QSqlQuery q(db);
        if (!q.exec(u"PRAGMA busy_timeout = "_s + QString::number(LockTimeout))) {
            setError(q.lastError());
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            return SQLCode;
        }
    }
    m_connected = true;
    m_pendingWrites = false;
    begin();
    setOk();
    return SQLCode;
}

void Transaction::disconnect()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        // what nobody committed is not kept; this also ends the always-open transaction
        if (db.isOpen() && m_connected && !AutoCommit)
            db.rollback();
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connected = false;
}

bool Transaction::isConnected() const
{
    return m_connected;
}

QSqlDatabase Transaction::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

const SqlDialect &Transaction::dialect() const
{
    return *m_dialect;
}

QVariant Transaction::bindValue(const QVariant &value) const
{
    return m_dialect->bindValue(value);
}

void Transaction::begin()
{
    if (!AutoCommit)
        database().transaction();
}

int Transaction::inTransaction() const
{
    const QVariant handle = database().driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        sqlite3 *s = *static_cast<sqlite3 *const *>(handle.constData());
        if (s)
            return sqlite3_get_autocommit(s) == 0 ? 1 : 0;
    }
    return -1;
}

void Transaction::keepTransactionOpen()
{
    if (AutoCommit || inTransaction() != 0)
        return;
    m_pendingWrites = false;
    begin();
}

bool Transaction::prepare(QSqlQuery &query, const QString &sql, const QVariantList &args)
{
    if (!m_connected) {
        setError(u"not connected"_s);
        return false;
    }
    // SQLite does not wait for another writer's lock while this connection holds
    // a read snapshot: end the snapshot of a transaction that has written nothing
    // yet, so that the first write waits out a short lock instead of failing.
    if (!AutoCommit && !m_pendingWrites && isWrite(sql)) {
        QSqlDatabase db = database();
        db.commit();
        begin();
    }
    query = QSqlQuery(database());
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        setError(query.lastError());
        return false;
    }
    for (qsizetype i = 0; i < args.size(); ++i)
        query.bindValue(int(i), bindValue(args.at(i)));
    return true;
}

bool Transaction::exec(QSqlQuery &query)
{
    if (!query.exec()) {
        setError(query.lastError());
        keepTransactionOpen();
        return false;
    }
    if (!query.isSelect())
        m_pendingWrites = true;
    setOk(query.isSelect() ? 0 : query.numRowsAffected());
    return true;
}

int Transaction::execute(const QString &sql, const QVariantList &args)
{
    QSqlQuery q;
    if (prepare(q, sql, args))
        exec(q);
    return SQLCode;
}

int Transaction::selectInto(const QString &sql, const QVariantList &args, QVariantList &into)
{
    QSqlQuery q;
    if (!prepare(q, sql, args) || !exec(q))
        return SQLCode;
    if (!q.next()) {
        SQLCode = 100;
        SQLNRows = 0;
        return SQLCode;
    }
    into.clear();
    const int n = q.record().count();
    for (int i = 0; i < n; ++i)
        into.append(q.value(i));
    setOk(1);
    return SQLCode;
}

int Transaction::commit()
{
    if (!m_connected) {
        setError(u"not connected"_s);
        return SQLCode;
    }
    QSqlDatabase db = database();
    if (AutoCommit) {
        setOk();
        return SQLCode;
    }
    if (!db.commit()) {
        // still pending unless SQLite ended the transaction: the caller rolls back
        const QSqlError error = db.lastError();
        keepTransactionOpen();
        setError(error);
        return SQLCode;
    }
    m_pendingWrites = false;
    begin();
    setOk();
    return SQLCode;
}

int Transaction::rollback()
{
    if (!m_connected) {
        setError(u"not connected"_s);
        return SQLCode;
    }
    QSqlDatabase db = database();
    if (AutoCommit) {
        setOk();
        return SQLCode;
    }
    const bool wasOpen = inTransaction() != 0;
    const bool ok = db.rollback();
    const QSqlError error = db.lastError();
    // a transaction is open again whatever the rollback said, so that nothing
    // written from here on becomes durable without a commit
    m_pendingWrites = false;
    begin();
    // SQLite may have ended the transaction itself (disk full): nothing was left to undo
    if (!ok && wasOpen) {
        setError(error);
        return SQLCode;
    }
    setOk();
    return SQLCode;
}

QVariant Transaction::lastInsertId(QSqlQuery &insert)
{
    QSqlDatabase db = database();
    return m_dialect->lastInsertId(db, insert);
}

QDateTime Transaction::toDateTime(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    default:
        break;
    }
    const QString s = value.toString().trimmed();
    if (s.isEmpty())
        return {};
    QDateTime dt = QDateTime::fromString(s, u"yyyy-MM-dd HH:mm:ss"_s);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s.left(10), u"yyyy-MM-dd"_s);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

void Transaction::setOk(long rows)
{
    SQLCode = 0;
    SQLDBCode = 0;
    SQLNRows = rows;
    SQLErrText.clear();
}

void Transaction::setError(const QSqlError &error)
{
    SQLCode = -1;
    SQLDBCode = error.nativeErrorCode().toLong();
    SQLNRows = 0;
    SQLErrText = error.text();
}

void Transaction::setError(const QString &text)
{
    SQLCode = -1;
    SQLDBCode = 0;
    SQLNRows = 0;
    SQLErrText = text;
}

} // namespace rt
