#pragma once

#include <QString>
#include <QVariantList>

namespace rt {

class RowBuffer;
class Transaction;
struct GridDefinition;

// Reads a grid's SELECT on a QSQLITE connection through SQLite's own C API, on
// the driver's own handle and so inside the open transaction. The values come
// out exactly as QSqlQuery would give them (integers as qlonglong, reals as
// double, texts as QString, blobs as QByteArray, nulls as null QString), the
// outcome lands in the transaction as exec() would set it, and the texts are
// shared as the rows arrive; only the conversion through QVariant is saved.
class SqliteReader
{
public:
    // True when the transaction's connection is a QSQLITE one with a handle.
    static bool canRead(const Transaction &transaction);

    // Replaces the rows with the result of `sql` ("?" placeholders, `values` in
    // order); result columns are found by the definition's names, else by place.
    // Returns the row count, or -1 with `error` set and the rows empty.
    static long read(Transaction &transaction, const QString &sql, const QVariantList &values,
                     const GridDefinition &definition, RowBuffer &rows, QString &error);
};

} // namespace rt
