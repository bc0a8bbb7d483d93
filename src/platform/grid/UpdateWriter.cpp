/*
 * Turns the marks in a row buffer into DELETE, UPDATE and INSERT statements sent through a
 * transaction. Column sets travel as 64-bit masks, bit c for column c, which also key the caches
 * of prepared statements, so rows touching the same columns share one statement. write() first
 * sends everything, noting which rows stay new and which keys came back; only then does apply()
 * pass those notes to the buffer. An error is kept as text by fail() and ends the write at once.
 */
#include "platform/grid/UpdateWriter.h"

#include "platform/db/Transaction.h"
#include "platform/grid/RowBuffer.h"

#include <QSqlError>

using namespace Qt::Literals::StringLiterals;

namespace rt {
namespace {

// An empty string counts as no key, just like a null, while 0 is a key like any other.
bool isEmptyValue(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    return v.typeId() == QMetaType::QString && v.toString().isEmpty();
}

bool hasColumn(quint64 mask, int c)
{
    return (mask >> c) & 1U;
}

} // namespace

UpdateWriter::UpdateWriter(const GridDefinition &definition, Transaction &transaction)
    : m_def(definition)
    , m_trans(transaction)
{
}

// Returns false so that bool methods can end in one statement; callers returning a number or a
// pointer call it first and then give their own failure value.
bool UpdateWriter::fail(const QString &text)
{
    m_error = text;
    return false;
}

bool UpdateWriter::resolveColumns()
{
    if (m_def.update.table.isEmpty())
        return fail(u"the grid has no update table"_s);
    m_key = m_def.columnIndex(m_def.update.key);
    if (m_key < 0)
        return fail(u"the grid's key column is unknown: "_s + m_def.update.key);
    for (const QString &name : m_def.update.writable) {
        const int c = m_def.columnIndex(name);
        if (c < 0)
            return fail(u"the grid's writable column is unknown: "_s + name);
        // Writable columns 0 and 3 give 1 + 8 = 9.
        m_writable |= quint64(1) << c;
    }
    return true;
}

// Gives a null that still carries the column's type, which a bare null QVariant would not.
QVariant UpdateWriter::typedNull(int column) const
{
    switch (m_def.columns.at(column).type) {
    case ColumnType::Long:
        return QVariant(QMetaType::fromType<qlonglong>());
    case ColumnType::Real:
    case ColumnType::Number:
        return QVariant(QMetaType::fromType<double>());
    default:
        return QVariant(QMetaType::fromType<QString>());
    }
}

// The text is used only when the mask is not cached yet, so within one cache it must depend on
// nothing but the mask. The pointer aims into the hash, where a later insertion may move the
// entry, so it has to be used before the next statement is prepared.
QSqlQuery *UpdateWriter::prepared(QHash<quint64, QSqlQuery> &cache, quint64 columns,
                                  const QString &sql)
{
    auto it = cache.find(columns);
    if (it == cache.end()) {
        QSqlQuery q;
        if (!m_trans.prepare(q, sql, {})) {
            fail(m_trans.SQLErrText);
            return nullptr;
        }
        it = cache.insert(columns, q);
    }
    return &it.value();
}

// Binding goes by position, so the values must stand in the order of the statement's question
// marks.
bool UpdateWriter::run(QSqlQuery &query, const QVariantList &values, bool mustTouchRow)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant &v = values.at(i);
        query.bindValue(int(i), m_trans.bindValue(v));
    }
    if (!m_trans.exec(query))
        return fail(m_trans.SQLErrText);
    // A row that is gone (or that never got its key back) must not pass as saved.
    if (mustTouchRow && m_trans.SQLNRows == 0) {
        // A statement that matches no row is no error to the database, so the transaction's code
        // and text are set by hand to show the same failure as errorText().
        m_trans.SQLCode = -1;
        m_trans.SQLErrText = u"the row to write was not found in "_s + m_def.update.table;
        return fail(m_trans.SQLErrText);
    }
    return true;
}

int UpdateWriter::write(RowBuffer &rows, bool resetFlags)
{
    m_wrote = false;
    m_stillNew.clear();
    m_newKeys.clear();
    // Rows that are merely New hold nothing to send, so a buffer with no other marks returns
    // before the columns are resolved.
    const bool nothingPending = [&] {
        if (rows.deletedCount() > 0)
            return false;
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            if (rows.status(r) == RowStatus::DataModified ||
                rows.status(r) == RowStatus::NewModified)
                return false;
        return true;
    }();
    if (nothingPending)
        return 1;
    if (!resolveColumns())
        return -1;

    const QString &table = m_def.update.table;
    const QString &keyName = m_def.columns.at(m_key).name;
    const int n = rows.columnCount();

    if (rows.deletedCount() > 0) {
        QSqlQuery del;
        if (!m_trans.prepare(del, u"DELETE FROM "_s + table + u" WHERE "_s + keyName + u" = ?"_s,
                             {})) {
            fail(m_trans.SQLErrText);
            return -1;
        }
        for (qsizetype d = 0; d < rows.deletedCount(); ++d) {
            const QVariant &key = rows.deletedOriginal(d, m_key);
            if (isEmptyValue(key)) {
                fail(u"a deleted row has no key"_s);
                return -1;
            }
            // a row already gone (deleted elsewhere, or its insert rolled back) is
            // as deleted as it can be: a save that could never succeed helps nobody
            if (!run(del, {key}, false))
                return -1;
        }
    }

    std::vector<qsizetype> &stillNew = m_stillNew;
    std::vector<std::pair<qsizetype, QVariant>> &newKeys = m_newKeys;
    QVariantList values;
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        const RowStatus status = rows.status(r);
        values.clear();
        if (status == RowStatus::DataModified) {
            quint64 set = 0;
            QString sql;
            for (int c = 0; c < n; ++c) {
                if (!hasColumn(m_writable, c) || !rows.isChanged(r, c))
                    continue;
                set |= quint64(1) << c;
                const QVariant &v = rows.value(r, c);
                values << (v.isNull() ? typedNull(c) : v);
                sql += (sql.isEmpty() ? QString() : u", "_s) + m_def.columns.at(c).name + u" = ?"_s;
            }
            // An UPDATE needs at least one column to set, so a row changed only in unwritable
            // columns sends nothing.
            if (!set)
                continue;
            const QVariant &key = rows.original(r, m_key);
            if (isEmptyValue(key)) {
                fail(u"a changed row has no key"_s);
                return -1;
            }
            // The key comes last to match the question mark in WHERE. Being the original value, it
            // still finds the row when the key itself was edited: 5 changed to 7 sets 7 where the
            // key is 5.
            values << key;
            QSqlQuery *q = prepared(m_updates, set,
                                    u"UPDATE "_s + table + u" SET "_s + sql + u" WHERE "_s +
                                        keyName + u" = ?"_s);
            if (!q || !run(*q, values, true))
                return -1;
        } else if (status == RowStatus::NewModified || status == RowStatus::New) {
            quint64 cols = 0;
            for (int c = 0; c < n; ++c) {
                // An identity key is left to the database to assign.
                if (!hasColumn(m_writable, c) || (c == m_key && m_def.update.identityKey))
                    continue;
                if (rows.isEmpty(r, c))
                    continue;
                cols |= quint64(1) << c;
                values << rows.value(r, c);
            }
            if (status == RowStatus::New || !cols) {
                stillNew.push_back(r);
                continue;
            }
            // The cache is searched first so that the text is built only for a new column set. The
            // loops all run in ascending order, so for mask 5 the names, marks and values each
            // list column 0, then column 2.
            const auto cached = m_inserts.find(cols);
            QSqlQuery *q = cached == m_inserts.end() ? nullptr : &cached.value();
            if (!q) {
                QString names, marks;
                for (int c = 0; c < n; ++c) {
                    if (!hasColumn(cols, c))
                        continue;
                    names += (names.isEmpty() ? QString() : u", "_s) + m_def.columns.at(c).name;
                    marks += marks.isEmpty() ? u"?"_s : u", ?"_s;
                }
                q = prepared(m_inserts, cols,
                             u"INSERT INTO "_s + table + u" ("_s + names + u") VALUES ("_s + marks +
                                 u")"_s);
            }
            if (!q || !run(*q, values, false))
                return -1;
            if (m_def.update.readBackKey) {
                const QVariant key = m_trans.lastInsertId(*q);
                if (!key.isValid() || key.isNull()) {
                    fail(u"the new row's key could not be read back"_s);
                    return -1;
                }
                newKeys.emplace_back(r, key);
            }
        }
    }

    // everything went through: only now does the buffer learn of it
    m_keysReadBack = !newKeys.empty();
    m_wrote = true;
    if (resetFlags)
        apply(rows);
    return 1;
}

void UpdateWriter::apply(RowBuffer &rows) const
{
    if (!m_wrote)
        return;
    // The noted row numbers are those write() saw, so the buffer must not gain, lose or reorder
    // rows between the two calls.
    rows.markSaved(m_stillNew);
    for (const auto &[row, key] : m_newKeys)
        rows.setUnmarked(row, m_key, key);
}

} // namespace rt
