#pragma once

#include <QVariant>

#include <memory>
#include <vector>

namespace rt {

enum class RowStatus : quint8 { NotModified, DataModified, New, NewModified };

// The rows of a grid with their marks, plain and without widgets. Rows are
// counted from 0 here; the grid's operations count from 1. A stored row keeps
// its values as read until it first changes; only then are the originals kept,
// so an unchanged row costs its values and a few words more.
class RowBuffer
{
public:
    explicit RowBuffer(int columnCount);
    ~RowBuffer();
    RowBuffer(const RowBuffer &) = delete;
    RowBuffer &operator=(const RowBuffer &) = delete;

    int columnCount() const { return m_columns; }
    qsizetype rowCount() const { return qsizetype(m_rows.size()); }

    const QVariant &value(qsizetype row, int column) const { return m_rows[row].values[column]; }
    RowStatus status(qsizetype row) const { return m_rows[row].status; }
    bool isChanged(qsizetype row, int column) const;
    // The value as read from the database, whatever has been set since.
    const QVariant &original(qsizetype row, int column) const;

    // Drops every row and the deleted list.
    void clear();
    void reserve(qsizetype rows) { m_rows.reserve(size_t(rows)); }
    // A row as read from the database: fill the returned values.
    QVariant *appendStored();
    // An empty new row before `row` (rowCount() appends); returns its index.
    qsizetype insertNew(qsizetype row);
    // Sets a value and marks it changed.
    void set(qsizetype row, int column, const QVariant &value);
    // Sets a value without a mark (a key the database gave the row).
    void setUnmarked(qsizetype row, int column, const QVariant &value);
    // A stored row goes to the deleted list; a new one is simply dropped.
    void remove(qsizetype row);
    // Puts the rows in a new order: row i becomes the row that was at order[i].
    // `order` holds every row index once; marks and selection go with their rows.
    void reorder(const std::vector<qsizetype> &order);

    qsizetype deletedCount() const { return qsizetype(m_deleted.size()); }
    const QVariant &deletedOriginal(qsizetype index, int column) const;

    // After a successful save: every mark cleared, the deleted list emptied; the
    // rows in `stillNew` were not inserted and stay new.
    void markSaved(const std::vector<qsizetype> &stillNew);

    bool isSelected(qsizetype row) const { return m_rows[row].selected; }
    void setSelected(qsizetype row, bool selected) { m_rows[row].selected = selected; }

private:
    struct Change
    {
        quint64 columns = 0;                // changed columns, one bit each
        std::unique_ptr<QVariant[]> values; // the values as read
    };
    struct Row
    {
        std::unique_ptr<QVariant[]> values;
        std::unique_ptr<Change> change; // stored rows that changed only
        RowStatus status = RowStatus::NotModified;
        bool selected = false;
    };

    std::unique_ptr<QVariant[]> emptyValues() const;

    int m_columns;
    std::vector<Row> m_rows;
    std::vector<Row> m_deleted;
};

} // namespace rt
