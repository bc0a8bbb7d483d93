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

bool isWrite(const QString &sql)
{
    static const QRegularExpression re(u"^\\s*(INSERT|UPDATE|DELETE|REPLACE)\\b"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

// The one stored form "yyyy-MM-dd HH:mm:ss", read by hand: the general parser
// takes twenty times as long, and a grid reads the date of every line it shows
// for the first time. Anything else, and any date or time the local clock
// cannot show as it stands (a gap of daylight saving), is left to the parser.
QDateTime storedForm(QStringView s)
{
    if (s.size() != 19 || s[4] != u'-' || s[7] != u'-' || s[10] != u' ' || s[13] != u':' ||
        s[16] != u':')
        return {};
    const auto number = [&](int from, int digits) {
        int n = 0;
        for (int i = from; i < from + digits; ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            n = n * 10 + (c - u'0');
        }
        return n;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return {};
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return {};
    QDateTime dt(date, time);
    if (!dt.isValid() || dt.date() != date || dt.time() != time)
        return {};
    return dt;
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
        // the SQLite ODBC driver keeps a busy handler of its own, set from its Timeout
        db.setDatabaseName(m_dialect == &SqlDialect::sqlite()
                               ? cs + u";Timeout="_s + QString::number(LockTimeout)
                               : cs);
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
            control(Control::Rollback);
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

// SQLite is told BEGIN, COMMIT and ROLLBACK itself, whichever driver reaches it:
// SQLite ends a transaction on its own after some errors (disk full, I/O), and
// only SQLite knows; a driver keeping its own idea of the state (the ODBC one
// does) would then run every later statement outside any transaction.
bool Transaction::control(Control what)
{
    QSqlDatabase db = database();
    if (m_dialect != &SqlDialect::sqlite()) {
        switch (what) {
        case Control::Begin:
            return db.transaction();
        case Control::Commit:
            return db.commit() || (setError(db.lastError()), false);
        case Control::Rollback:
            return db.rollback() || (setError(db.lastError()), false);
        }
    }
    static const QString texts[] = {u"BEGIN"_s, u"COMMIT"_s, u"ROLLBACK"_s};
    QSqlQuery q(db);
    if (q.exec(texts[int(what)]))
        return true;
    if (what != Control::Begin)
        setError(q.lastError());
    return false;
}

void Transaction::begin()
{
    if (!AutoCommit)
        control(Control::Begin);
}

void Transaction::keepTransactionOpen()
{
    // BEGIN fails harmlessly inside a transaction; it succeeds only when SQLite
    // has ended the transaction, and everything written in it is gone
    if (!AutoCommit && m_dialect == &SqlDialect::sqlite() && control(Control::Begin))
        m_pendingWrites = false;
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
    if (!AutoCommit && !m_pendingWrites && isWrite(sql) && control(Control::Commit))
        begin();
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
    if (!prepare(q, sql, args))
        return SQLCode;
    static const QString point = u"dz_statement"_s;
    const bool own = !AutoCommit && isWrite(sql) && savepoint(point) == 0;
    if (exec(q)) {
        if (own)
            savepointStatement(u"RELEASE "_s + point);
    } else if (own) {
        // a statement that stopped half way (RAISE(FAIL), a constraint of a later
        // row) leaves nothing of itself behind
        rollbackTo(point);
    }
    return SQLCode;
}

bool Transaction::savepointStatement(const QString &sql)
{
    if (!m_connected || !m_dialect->hasSavepoints())
        return false;
    QSqlQuery q(database());
    return q.exec(sql);
}

int Transaction::savepoint(const QString &name)
{
    return savepointStatement(u"SAVEPOINT "_s + name) ? 0 : -1;
}

int Transaction::rollbackTo(const QString &name)
{
    // when SQLite has ended the whole transaction itself, the point is gone
    // with it and there is nothing left to undo
    if (!savepointStatement(u"ROLLBACK TO "_s + name))
        return -1;
    return savepointStatement(u"RELEASE "_s + name) ? 0 : -1;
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
    if (AutoCommit) {
        setOk();
        return SQLCode;
    }
    if (!control(Control::Commit)) {
        // still pending unless SQLite ended the transaction: the caller rolls back
        keepTransactionOpen();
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
    if (AutoCommit) {
        setOk();
        return SQLCode;
    }
    const bool ok = control(Control::Rollback);
    // when SQLite had ended the transaction itself, nothing was left to undo
    const bool nothingOpen =
        !ok && m_dialect == &SqlDialect::sqlite() && SQLErrText.contains(u"no transaction"_s);
    m_pendingWrites = false;
    // a transaction is open again whatever the rollback said, so that nothing
    // written from here on becomes durable without a commit
    begin();
    if (!ok && !nothingOpen)
        return SQLCode;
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
    QDateTime dt = storedForm(s);
    if (dt.isValid())
        return dt;
    dt = QDateTime::fromString(s, u"yyyy-MM-dd HH:mm:ss"_s);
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
