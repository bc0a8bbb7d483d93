/*
 * Runs one prepared SELECT straight on the driver's SQLite handle and streams its rows into a
 * RowBuffer. read() goes through fixed stages: fetch the handle, prepare, bind, match result
 * columns to the definition, then step row by row through a Loader that shares equal texts. The
 * rows are cleared first and discarded on a failed step, so each -1 return leaves the buffer
 * empty. The transaction is told the outcome once per read, at the first failure or the first
 * successful step. The helpers above read() copy the Qt driver's wording, binding and column
 * naming.
 */
#include "platform/grid/SqliteReader.h"

#include "platform/db/Transaction.h"
#include "platform/grid/GridDefinition.h"
#include "platform/grid/RowLoader.h"

#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace rt {
namespace {

// Gives null for a closed connection or another driver, which canRead() turns into false and
// read() into an error.
sqlite3 *handleOf(const Transaction &transaction)
{
    const QSqlDatabase db = transaction.database();
    if (!db.isOpen() || db.driverName() != u"QSQLITE"_s)
        return nullptr;
    const QVariant h = db.driver()->handle();
    // The handle arrives as a variant holding a pointer. Its type name is compared before the
    // cast, since constData() is untyped and a different handle type would be read as garbage.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.constData());
}

// The error as the Qt driver words it: SQLite's message, then what failed.
QString errorText(sqlite3 *db, const QString &what)
{
    // SQLite returns a zero-terminated UTF-16 string here, and the length -1 makes QString measure
    // it.
    const QString message = QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(db)), -1);
    return message.isEmpty() ? what : message + u' ' + what;
}

// Owns the prepared statement, so that each early return in read() releases it. Finalizing null
// does nothing, which covers a failed prepare.
class Statement
{
public:
    ~Statement() { sqlite3_finalize(m_stmt); }
    sqlite3_stmt *&ref() { return m_stmt; }
    sqlite3_stmt *get() const { return m_stmt; }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// Binds as the Qt driver does, so that a value compares in SQL exactly as before.
int bind(sqlite3_stmt *stmt, int i, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(stmt, i);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. The local array is gone by
        // the time the statement is stepped, and the same holds for the temporary strings below.
        return sqlite3_bind_blob(stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, i, v.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, i, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, i, v.toLongLong());
    case QMetaType::ULongLong:
        // SQLite integers are signed 64-bit, so values above 2^63 - 1 wrap: 2^64 - 1 is bound as
        // -1.
        return sqlite3_bind_int64(stmt, i, sqlite3_int64(v.toULongLong()));
    case QMetaType::QDateTime:
        return sqlite3_bind_text16(stmt, i, v.toDateTime().toString(Qt::ISODateWithMs).utf16(), -1,
                                   SQLITE_TRANSIENT);
    case QMetaType::QTime:
        return sqlite3_bind_text16(stmt, i, v.toTime().toString(u"hh:mm:ss.zzz"_s).utf16(), -1,
                                   SQLITE_TRANSIENT);
    default: {
        const QString s = v.toString();
        // The length is in bytes, not characters: "abc" is passed as 6.
        return sqlite3_bind_text16(stmt, i, s.utf16(), int(s.size() * sizeof(QChar)),
                                   SQLITE_TRANSIENT);
    }
    }
}

bool isAscii(const char *text, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

// The column name as the Qt driver reports it in the record.
QString columnName(sqlite3_stmt *stmt, int i)
{
    return QString(reinterpret_cast<const QChar *>(sqlite3_column_name16(stmt, i)), -1)
        .remove(u'"');
}

} // namespace

bool SqliteReader::canRead(const Transaction &transaction)
{
    return transaction.isConnected() && handleOf(transaction) != nullptr;
}

long SqliteReader::read(Transaction &transaction, const QString &sql, const QVariantList &values,
                        const GridDefinition &definition, RowBuffer &rows, QString &error)
{
    // Cleared before the first check, so that a failure at any stage cannot leave rows of an
    // earlier read behind.
    rows.clear();
    sqlite3 *db = handleOf(transaction);
    if (!db) {
        error = u"the connection has no SQLite handle"_s;
        transaction.reportError(error, 0);
        return -1;
    }
    Statement stmt;
    const void *tail = nullptr;
    int rc =
        sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * sizeof(QChar)), &stmt.ref(), &tail);
    if (rc != SQLITE_OK) {
        error = errorText(db, u"Unable to execute statement"_s);
        transaction.reportError(error, rc);
        return -1;
    }
    // After the prepare, tail points just past the first statement. "SELECT 1; " leaves only
    // blanks and passes, while "SELECT 1; SELECT 2" is refused before anything runs.
    if (tail && !QStringView(static_cast<const QChar *>(tail)).trimmed().isEmpty()) {
        error = u"Unable to execute multiple statements at a time"_s;
        transaction.reportError(error, SQLITE_MISUSE);
        return -1;
    }
    if (sqlite3_bind_parameter_count(stmt.get()) != values.size()) {
        error = u"Parameter count mismatch"_s;
        transaction.reportError(error, 0);
        return -1;
    }
    for (qsizetype i = 0; i < values.size(); ++i) {
        // SQLite numbers parameters from 1, so values[0] goes to parameter 1. The transaction's
        // bindValue() has its say on each value first.
        rc = bind(stmt.get(), int(i + 1), transaction.bindValue(values.at(i)));
        if (rc != SQLITE_OK) {
            error = errorText(db, u"Unable to bind parameters"_s);
            transaction.reportError(error, rc);
            return -1;
        }
    }

    const int count = sqlite3_column_count(stmt.get());
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << columnName(stmt.get(), i);
    std::vector<int> from;
    // Matches without regard to case; of two result columns with the same name the first one wins.
    const auto indexOf = [&](const QString &name) {
        for (int i = 0; i < count; ++i)
            if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    if (!resultColumns(definition, count, indexOf, from, error)) {
        // the driver would have run the statement before this was found out
        transaction.reportOk();
        return -1;
    }
    const int n = rows.columnCount();

    RowBuffer::Loader load(rows);
    // `first` marks the step that decides what the transaction is told: SQLite runs the statement
    // lazily, so an execution error shows up only at the first step.
    for (bool first = true;; first = false) {
        rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            // The reset ends the failed run and returns its error code again; the message is
            // fetched after it.
            rc = sqlite3_reset(stmt.get());
            error = errorText(db, u"Unable to fetch row"_s);
            // Once a row has arrived, success has already been reported. A later failure therefore
            // reaches the caller only through -1 and `error`.
            if (first)
                transaction.reportError(error, rc);
            load.discard();
            return -1;
        }
        if (first)
            transaction.reportOk();
        load.beginRow();
        for (int c = 0; c < n; ++c) {
            // Translates the buffer's column to its place in the result: with from = {2, 0},
            // buffer column 0 is read from result column 2.
            const int i = from[size_t(c)];
            switch (sqlite3_column_type(stmt.get(), i)) {
            case SQLITE_INTEGER:
                load.setInt64(c, sqlite3_column_int64(stmt.get(), i));
                break;
            case SQLITE_FLOAT:
                load.setDouble(c, sqlite3_column_double(stmt.get(), i));
                break;
            case SQLITE_NULL:
                load.setNull(c, QMetaType::QString);
                break;
            case SQLITE_BLOB:
                // The QByteArray copies the blob, whose memory SQLite may reuse at the next step.
                load.setValue(
                    c, QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt.get(), i)),
                                  sqlite3_column_bytes(stmt.get(), i)));
                break;
            default: {
                // no pointer only when SQLite ran out of memory: read as an empty text
                const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(stmt.get(), i));
                const char *text = t ? t : "";
                // Asked after sqlite3_column_text(), so that the size is that of the UTF-8 form
                // just fetched.
                const int bytes = sqlite3_column_bytes(stmt.get(), i);
                // the driver's own conversion, so that even a malformed text reads the
                // same; plain ASCII (codes, numbers) reads the same without it
                load.setText(c, text, size_t(bytes), [&] {
                    if (isAscii(text, bytes))
                        return QString::fromLatin1(text, bytes);
                    // This call may convert the value in place and invalidate `text`, so the ASCII
                    // test has to come before it. The byte count is likewise asked afterwards, and
                    // halved: 6 bytes are 3 characters.
                    const void *u = sqlite3_column_text16(stmt.get(), i);
                    return QString(static_cast<const QChar *>(u),
                                   sqlite3_column_bytes16(stmt.get(), i) / int(sizeof(QChar)));
                });
                break;
            }
            }
        }
    }
    // An empty result finishes at the very first step without passing the report inside the loop,
    // so success is reported here.
    if (rows.rowCount() == 0)
        transaction.reportOk();
    return long(rows.rowCount());
}

} // namespace rt
