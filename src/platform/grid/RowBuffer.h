#pragma once

#include <QString>
#include <QVariant>

#include <cstddef>
#include <memory>
#include <vector>

namespace rt {

enum class RowStatus : quint8 { NotModified, DataModified, New, NewModified };

// The rows of a grid with their marks, plain and without widgets. Rows are
// counted from 0 here; the grid's operations count from 1.
//
// Cells are kept compact, since a grid may hold a million rows: eight bytes and
// a kind each, texts as numbers into a pool of shared strings (codes, names and
// directions repeat on every line), and anything else as a QVariant aside (a
// local date and time among them: rebuilding one asks the time zone each time).
// value() hands back exactly the QVariant that was stored. A stored row keeps
// its values as read until it first changes; only then are the originals kept.
class RowBuffer
{
public:
    explicit RowBuffer(int columnCount);
    ~RowBuffer();
    RowBuffer(const RowBuffer &) = delete;
    RowBuffer &operator=(const RowBuffer &) = delete;

    int columnCount() const { return m_columns; }
    qsizetype rowCount() const { return qsizetype(m_rows.size()); }

    QVariant value(qsizetype row, int column) const
    {
        return cellValue(m_rows[size_t(row)].slot, column);
    }
    // A cell as a number reader needs it, without building a QVariant: no value
    // (invalid or null), a whole number (bits: its value), a real (bits: the
    // double's bits), or anything else (ask value()).
    enum class NumberCell : quint8 { Empty, Whole, Real, Other };
    NumberCell numberCell(qsizetype row, int column, quint64 &bits) const
    {
        const quint32 slot = m_rows[size_t(row)].slot;
        bits = payloads(slot)[column];
        switch (kinds(slot)[column]) {
        case Kind::Invalid:
        case Kind::Null:
            return NumberCell::Empty;
        case Kind::Int64:
            return NumberCell::Whole;
        case Kind::Int32:
            bits = quint64(qint64(qint32(quint32(bits))));
            return NumberCell::Whole;
        case Kind::Double:
            return NumberCell::Real;
        default:
            return NumberCell::Other;
        }
    }
    // No value, a null or an empty text: what a save leaves out of an insert.
    bool isEmpty(qsizetype row, int column) const;
    RowStatus status(qsizetype row) const { return m_rows[size_t(row)].status; }
    bool isChanged(qsizetype row, int column) const;
    // The value as read from the database, whatever has been set since.
    QVariant original(qsizetype row, int column) const;

    // Drops every row and the deleted list.
    void clear();
    // Trades every row, mark and value with `other`, which has as many columns.
    void swap(RowBuffer &other);
    void reserve(qsizetype rows) { m_rows.reserve(size_t(rows)); }
    // A row as read from the database, every value empty; returns its index.
    // Fill it with setUnmarked() or through a Loader.
    qsizetype appendStored();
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
    QVariant deletedOriginal(qsizetype index, int column) const;

    // After a successful save: every mark cleared, the deleted list emptied; the
    // rows in `stillNew` were not inserted and stay new.
    void markSaved(const std::vector<qsizetype> &stillNew);

    bool isSelected(qsizetype row) const { return m_rows[size_t(row)].selected; }
    void setSelected(qsizetype row, bool selected) { m_rows[size_t(row)].selected = selected; }

    class Loader;

private:
    enum class Kind : quint8 { Invalid, Null, Int64, Int32, Double, Text, Date, Other };
    struct Row
    {
        quint32 slot = 0;   // where the row's cells live
        quint32 change = 0; // 1 + index into m_changes for a stored row that changed, else 0
        RowStatus status = RowStatus::NotModified;
        bool selected = false;
    };
    struct Change
    {
        quint64 columns = 0;  // changed columns, one bit each
        quint32 original = 0; // slot of the values as read
    };
    // Cells of kChunkRows slots: the payloads, then one kind byte per cell.
    static constexpr quint32 kChunkBits = 10;
    static constexpr quint32 kChunkRows = 1U << kChunkBits;

    quint32 newSlot();
    quint64 *payloads(quint32 slot) const
    {
        return reinterpret_cast<quint64 *>(m_chunks[slot >> kChunkBits].get()) +
               size_t(slot & (kChunkRows - 1)) * size_t(m_columns);
    }
    Kind *kinds(quint32 slot) const
    {
        return reinterpret_cast<Kind *>(m_chunks[slot >> kChunkBits].get() +
                                        size_t(kChunkRows) * size_t(m_columns) * sizeof(quint64)) +
               size_t(slot & (kChunkRows - 1)) * size_t(m_columns);
    }
    QVariant cellValue(quint32 slot, int column) const;
    void store(quint32 slot, int column, const QVariant &value);
    quint32 addText(const QString &text);
    quint32 originalSlot(const Row &r) const
    {
        return r.change ? m_changes[r.change - 1].original : r.slot;
    }

    int m_columns;
    std::vector<Row> m_rows;
    std::vector<Row> m_deleted;
    std::vector<Change> m_changes;
    std::vector<std::unique_ptr<std::byte[]>> m_chunks; // raw storage: cells live in it
    quint32 m_slots = 0;
    std::vector<QString> m_texts;
    std::vector<QVariant> m_others;
};

} // namespace rt
