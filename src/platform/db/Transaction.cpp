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

using namespace Qt::Literals::StringLiterals;

namespace rt {
namespace {
QAtomicInt g_connections;
}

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
    m_connected = true;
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

bool Transaction::prepare(QSqlQuery &query, const QString &sql, const QVariantList &args)
{
    if (!m_connected) {
        setError(u"not connected"_s);
        return false;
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
        return false;
    }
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
        setError(db.lastError());
        return SQLCode;
    }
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
    if (!db.rollback()) {
        setError(db.lastError());
        return SQLCode;
    }
    begin();
    setOk();
    return SQLCode;
}

QVariant Transaction::lastInsertId(QSqlQuery &insert)
{
    // a driver that knows the key (QSQLITE) is asked without looking the connection up
    if (m_dialect == &SqlDialect::sqlite() && insert.driver() &&
        insert.driver()->hasFeature(QSqlDriver::LastInsertId)) {
        const QVariant id = insert.lastInsertId();
        if (id.isValid())
            return id;
    }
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

void Transaction::reportError(const QString &text, long nativeCode)
{
    setError(text);
    SQLDBCode = nativeCode;
}

void Transaction::setError(const QString &text)
{
    SQLCode = -1;
    SQLDBCode = 0;
    SQLNRows = 0;
    SQLErrText = text;
}

} // namespace rt
