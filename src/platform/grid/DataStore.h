#pragma once

#include "platform/grid/GridDefinition.h"
#include "platform/grid/GridNumber.h"
#include "platform/grid/GridRow.h"
#include "platform/grid/RowBuffer.h"

#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace rt {

class Transaction;
class UpdateWriter;

// A grid without a window: one definition, its rows and marks, retrieval,
// computed columns, sums and the save. Rows count from 1 as in the runtime; 0
// where an operation takes it means "none" or "the end", as each one says.
class DataStore
{
public:
    explicit DataStore(const GridDefinition &definition);
    ~DataStore();

    const GridDefinition &definition() const { return m_def; }
    const RowBuffer &rows() const { return m_rows; }

    // Binds the store to a transaction for its life; not owned.
    int SetTransObject(Transaction *transaction);
    Transaction *transaction() const { return m_trans; }

    // Replaces all rows with what the SELECT gives for the arguments, in the
    // order of the definition's retrieve arguments. Drops every pending change
    // and the deleted list. Returns the row count, or -1 (the store is then empty).
    long Retrieve(const QVariantList &arguments = {});

    // Appends an empty new row (row 0) or inserts it before `row`; returns its number.
    long InsertRow(long row);
    // Deletes `row` (0: the current row); a stored row goes to the deleted list.
    int DeleteRow(long row);
    // Sets a value and marks it changed. Returns 1, or -1 for no such row or
    // column, or a value the column cannot hold.
    int SetItem(long row, QStringView column, const QVariant &value);

    QString GetItemString(long row, QStringView column) const;
    GridNumber GetItemDecimal(long row, QStringView column) const;
    double GetItemNumber(long row, QStringView column) const;
    QDateTime GetItemDateTime(long row, QStringView column) const;
    QDate GetItemDate(long row, QStringView column) const;
    QVariant GetItemValue(long row, QStringView column) const;
    RowStatus GetItemStatus(long row) const;

    // While on, Retrieve sets the rows it replaces aside for releaseOldRows()
    // instead of freeing them: giving a million rows' memory back takes longer
    // than reading a few hundred, and a window shows the new lines first.
    void setKeepOldRows(bool on) { m_keepOldRows = on; }
    bool holdsOldRows() const { return !m_oldRows.empty(); }
    void releaseOldRows() { m_oldRows.clear(); }

    long RowCount() const { return long(m_rows.rowCount()); }
    long DeletedCount() const { return long(m_rows.deletedCount()); }
    long ModifiedCount() const;
    long GetRow() const { return m_current; }
    int SetRow(long row);

    int SelectRow(long row, bool select);
    bool IsSelected(long row) const;

    // The SELECT with its named placeholders. A replacement may name further
    // placeholders, whose values are given here and bound at every retrieval.
    QString GetSQLSelect() const { return m_select; }
    int SetSQLSelect(const QString &select, const QVariantMap &bound = {});

    // Writes the pending changes (see UpdateWriter); 1 or -1. Never commits.
    // With `resetFlag` off every mark stays until ResetUpdate(), which the save
    // calls once its commit went through: a failed commit then keeps every edit.
    int Update(bool resetFlag = true);
    int ResetUpdate();
    QString lastError() const { return m_error; }

    using Lookup = GridLookup;

    // Computed values and sums for the presentation.
    GridNumber numberAt(qsizetype index, QStringView column) const
    {
        return numberAt(index, column, m_lookup);
    }
    GridNumber numberAt(qsizetype index, QStringView column, Lookup &lookup) const;
    GridNumber computed(qsizetype index, int computedColumn) const
    {
        return computed(index, computedColumn, m_lookup);
    }
    GridNumber computed(qsizetype index, int computedColumn, Lookup &lookup) const;
    // The sum of a totals-band object over all rows shown; empty values are skipped.
    GridNumber sum(int summaryItem) const;

    // A value as the column keeps it: typed, or nullopt when it cannot be.
    static std::optional<QVariant> normalise(const QVariant &value, ColumnType type);

private:
    // Retrieve through Qt SQL (ODBC): the row count or -1.
    long readByQuery(const QString &sql, const QVariantList &values);
    // Empties the rows for a retrieval: frees them, or sets them aside.
    void dropRows();
    bool validRow(long row) const { return row >= 1 && row <= RowCount(); }
    // A column or computed column by name; computed ones come back as -2 - index.
    int resolve(QStringView name, Lookup &lookup) const;
    // Puts the rows in the definition's sort order, if it has one.
    void applySort();
    // A result column's number, read from its cell without a QVariant where it can.
    GridNumber cellNumber(qsizetype index, int column, Lookup &lookup) const;
    // Works out every sum of the totals band over all rows, the rows shared
    // out among a few threads.
    void sumAll();
    void invalidateSums();
    void addToSums(qsizetype index, int sign) const;

    const GridDefinition &m_def;
    RowBuffer m_rows;
    bool m_keepOldRows = false;
    std::vector<std::unique_ptr<RowBuffer>> m_oldRows; // replaced, not yet freed
    Transaction *m_trans = nullptr;
    QString m_select;
    QVariantMap m_bound;
    long m_current = 0;
    QString m_error;
    std::unique_ptr<UpdateWriter> m_unreset; // the write that ResetUpdate() confirms
    // sums are worked out when first asked for, then kept up to date row by row
    mutable std::vector<std::optional<GridNumber>> m_sums;
    // computed columns name their operands with literals: remember where those live
    mutable Lookup m_lookup;
};

} // namespace rt
