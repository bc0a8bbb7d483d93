#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QSqlQuery;
class QSqlError;

namespace rt {

class SqlDialect;

// The runtime's transaction object: one database connection with its settings
// and the result of the last statement. With AutoCommit off a transaction is
// always open: it begins on connect and again after every commit or rollback.
// Every value enters a statement as a bound parameter ("?" placeholders).
class Transaction
{
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // settings, as the start-up sets them before connecting
    QString DBMS = QStringLiteral("SQLITE"); // "SQLITE" or "ODBC"
    bool AutoCommit = false;
    QString Database; // SQLite: the file, relative to the working directory
    QString DBParm;   // ODBC: ConnectString='...'
    // How long a statement waits for another process's lock before it fails, so
    // that a short lock (a backup copy) does not fail a save.
    int LockTimeout = 5000; // milliseconds

    // result of the last operation: 0 success, 100 no row (select into), -1 error
    long SQLCode = 0;
    long SQLDBCode = 0;
    long SQLNRows = 0;
    QString SQLErrText;

    int connect();
    void disconnect();
    bool isConnected() const;

    // Runs one statement. A write that fails undoes only its own work (it runs
    // inside a savepoint of its own where the database has savepoints): what
    // other statements left pending stays pending.
    int execute(const QString &sql, const QVariantList &args = {});
    // Reads the first row of the result into `into`; SQLCode 100 when there is none.
    int selectInto(const QString &sql, const QVariantList &args, QVariantList &into);
    int commit();
    int rollback();
    // A point of the open transaction to come back to: `savepoint` sets it,
    // `rollbackTo` undoes what was written since and forgets the point. Both
    // return 0, or -1 where the dialect has no savepoints or the statement fails;
    // they leave SQLCode and SQLErrText of the last statement as they were.
    int savepoint(const QString &name);
    int rollbackTo(const QString &name);

    // For the grid engine: a prepared statement with every value bound.
    bool prepare(QSqlQuery &query, const QString &sql, const QVariantList &args);
    bool exec(QSqlQuery &query);
    QVariant lastInsertId(QSqlQuery &insert);
    QVariant bindValue(const QVariant &value) const;
    QSqlDatabase database() const;
    const SqlDialect &dialect() const;
    // For a reader that runs its statement below Qt SQL: the outcome, as exec() sets it.
    void reportOk(long rows = 0) { setOk(rows); }
    void reportError(const QString &text, long nativeCode);

    // A stored datetime, whatever form the driver gave it in.
    static QDateTime toDateTime(const QVariant &value);
    // The value of the ConnectString parameter of a DBParm text.
    static QString connectStringOf(const QString &dbparm);

private:
    void setOk(long rows = 0);
    void setError(const QSqlError &error);
    void setError(const QString &text);
    void begin();
    // After a failed statement or commit: SQLite ends the whole transaction on
    // some errors (disk full, I/O); open a fresh one so that nothing that follows
    // becomes durable without a commit.
    void keepTransactionOpen();
    enum class Control { Begin, Commit, Rollback };
    bool control(Control what);
    bool savepointStatement(const QString &sql);

    QString m_connectionName;
    const SqlDialect *m_dialect = nullptr;
    bool m_connected = false;
    bool m_pendingWrites = false; // a write ran since the last commit or rollback
};

} // namespace rt
