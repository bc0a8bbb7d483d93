#pragma once

#include <QString>
#include <QVariant>

class QSqlDatabase;
class QSqlQuery;

namespace rt {

// What differs between the databases the system can stand on: the SQLite file
// (directly, or through unixODBC's SQLite3 driver) and the Access file through
// its ODBC driver.
class SqlDialect
{
public:
    virtual ~SqlDialect() = default;
    virtual QString name() const = 0;
    // The value as it enters a statement: dates and times in the one stored form.
    virtual QVariant bindValue(const QVariant &value) const = 0;
    // Runs right after the connection opens, before any transaction; false with
    // errorText set when the database is not usable.
    virtual bool afterOpen(QSqlDatabase &db, QString &errorText) const = 0;
    // The key the database gave the row inserted last on this connection.
    virtual QVariant lastInsertId(QSqlDatabase &db, QSqlQuery &insert) const = 0;
    // Whether a transaction can be rolled back to a point inside it (SAVEPOINT,
    // ROLLBACK TO, RELEASE). Access SQL has no such statements: there a failing
    // statement is undone by the database engine alone.
    virtual bool hasSavepoints() const = 0;

    static const SqlDialect &sqlite();
    static const SqlDialect &access();
};

} // namespace rt
