/*
 * Keeps cell values in chunks of slots, and rows as small records that point to a slot, so
 * reordering or removing rows leaves the cells where they are. Texts and values of other types sit
 * in two pools that cells refer to by index. Slots and pool entries are only added until clear()
 * drops them together, which lets copied cells share them. The first set() on a stored row copies
 * its cells to a second slot, and original() reads that one until markSaved().
 */
#include "platform/grid/RowBuffer.h"

#include <QDateTime>

#include <cstring>

namespace rt {
RowBuffer::RowBuffer(int columnCount)
    : m_columns(columnCount)
{
    // the changed columns of a row are one 64-bit mask
    Q_ASSERT(columnCount >= 0 && columnCount <= 64);
}

RowBuffer::~RowBuffer() = default;

// Slots are numbered in sequence, 1024 to a chunk: slot 1023 lies in chunk 0, and asking for slot
// 1024 adds chunk 1. Growing m_chunks moves only the pointers, so cell addresses stay good.
quint32 RowBuffer::newSlot()
{
    if ((m_slots >> kChunkBits) >= m_chunks.size()) {
        // payloads and kinds of a chunk in one zeroed block: every cell starts Invalid
        const size_t cells = size_t(kChunkRows) * size_t(m_columns);
        m_chunks.push_back(std::make_unique<std::byte[]>(cells * (sizeof(quint64) + sizeof(Kind))));
    }
    return m_slots++;
}

QVariant RowBuffer::cellValue(quint32 slot, int column) const
{
    const quint64 bits = payloads(slot)[column];
    switch (kinds(slot)[column]) {
    case Kind::Invalid:
        break;
    case Kind::Null:
        // The payload of a null is its type id, so a null comes back with its type.
        return QVariant(QMetaType(int(bits)));
    case Kind::Int64:
        return QVariant(qlonglong(bits));
    case Kind::Int32:
        return QVariant(int(qint32(quint32(bits))));
    case Kind::Double: {
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return QVariant(d);
    }
    case Kind::Text:
        return QVariant(m_texts[size_t(bits)]);
    case Kind::Date:
        return QVariant(QDate::fromJulianDay(qint64(bits)));
    case Kind::Other:
        return m_others[size_t(bits)];
    }
    return {};
}

quint32 RowBuffer::addText(const QString &text)
{
    // Appended even when the cell held a text before: the copy kept for original() may still point
    // to the old entry.
    m_texts.push_back(text);
    return quint32(m_texts.size() - 1);
}

void RowBuffer::store(quint32 slot, int column, const QVariant &value)
{
    quint64 &bits = payloads(slot)[column];
    Kind &kind = kinds(slot)[column];
    if (!value.isValid()) {
        kind = Kind::Invalid;
        bits = 0;
        return;
    }
    // Tested before the type, since a null int would otherwise be stored as the number 0.
    if (value.isNull()) {
        kind = Kind::Null;
        bits = quint32(value.typeId());
        return;
    }
    switch (value.typeId()) {
    case QMetaType::LongLong:
        kind = Kind::Int64;
        bits = quint64(value.toLongLong());
        return;
    case QMetaType::Int:
        kind = Kind::Int32;
        // -1 is stored as 4294967295, and the cast to qint32 in cellValue() turns it back into -1.
        bits = quint32(value.toInt());
        return;
    case QMetaType::Double: {
        const double d = value.toDouble();
        kind = Kind::Double;
        std::memcpy(&bits, &d, sizeof d);
        return;
    }
    case QMetaType::QString:
        kind = Kind::Text;
        bits = addText(value.toString());
        return;
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        // An invalid date has no day number to keep, so it goes aside as a whole QVariant.
        if (!d.isValid())
            break;
        kind = Kind::Date;
        bits = quint64(d.toJulianDay());
        return;
    }
    default:
        break;
    }
    kind = Kind::Other;
    m_others.push_back(value);
    bits = m_others.size() - 1;
}

// Zero is a value: a number cell holding 0 is not empty.
bool RowBuffer::isEmpty(qsizetype row, int column) const
{
    const quint32 slot = m_rows[size_t(row)].slot;
    const quint64 bits = payloads(slot)[column];
    switch (kinds(slot)[column]) {
    case Kind::Invalid:
    case Kind::Null:
        return true;
    case Kind::Text:
        return m_texts[size_t(bits)].isEmpty();
    case Kind::Other:
        return m_others[size_t(bits)].isNull();
    default:
        return false;
    }
}

// A new row has no change record, so this stays false for it even after set().
bool RowBuffer::isChanged(qsizetype row, int column) const
{
    const Row &r = m_rows[size_t(row)];
    return r.change && (m_changes[r.change - 1].columns >> column & 1U);
}

QVariant RowBuffer::original(qsizetype row, int column) const
{
    return cellValue(originalSlot(m_rows[size_t(row)]), column);
}

void RowBuffer::clear()
{
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_deleted.clear();
    m_changes.clear();
    m_chunks.clear();
    // Must go back to 0 along with the chunks: newSlot() adds one chunk at a time and counts on
    // slot numbers following on from them.
    m_slots = 0;
    m_texts.clear();
    m_texts.shrink_to_fit();
    m_others.clear();
}

void RowBuffer::swap(RowBuffer &other)
{
    // The column count is not traded, and the position of every cell in a chunk is worked out from
    // it.
    Q_ASSERT(m_columns == other.m_columns);
    m_rows.swap(other.m_rows);
    m_deleted.swap(other.m_deleted);
    m_changes.swap(other.m_changes);
    m_chunks.swap(other.m_chunks);
    std::swap(m_slots, other.m_slots);
    m_texts.swap(other.m_texts);
    m_others.swap(other.m_others);
}

qsizetype RowBuffer::appendStored()
{
    m_rows.push_back({.slot = newSlot()});
    return rowCount() - 1;
}

qsizetype RowBuffer::insertNew(qsizetype row)
{
    const Row r{.slot = newSlot(), .status = RowStatus::New};
    const auto at = m_rows.insert(m_rows.begin() + row, r);
    return at - m_rows.begin();
}

void RowBuffer::set(qsizetype row, int column, const QVariant &value)
{
    Row &r = m_rows[size_t(row)];
    switch (r.status) {
    case RowStatus::New:
        r.status = RowStatus::NewModified;
        break;
    case RowStatus::NewModified:
        break;
    case RowStatus::NotModified:
    case RowStatus::DataModified:
        // Copied before the new value is stored, and only once per row; later changes find the
        // record and leave the original alone.
        if (!r.change) {
            const quint32 original = newSlot();
            const size_t n = size_t(m_columns);
            std::memcpy(payloads(original), payloads(r.slot), n * sizeof(quint64));
            // texts and values aside are never changed in place, so both copies may share them
            std::memcpy(kinds(original), kinds(r.slot), n * sizeof(Kind));
            m_changes.push_back({.original = original});
            // Counted from 1, so that 0 can mean no record: the first changed row gets 1 and uses
            // m_changes[0].
            r.change = quint32(m_changes.size());
        }
        // Column 3 sets the bit of value 8. The bit stays even if the old value is set again, as
        // nothing is compared.
        m_changes[r.change - 1].columns |= quint64(1) << column;
        r.status = RowStatus::DataModified;
        break;
    }
    store(r.slot, column, value);
}

// On a stored row without a change record, original() returns this value too, because both read
// the same slot.
void RowBuffer::setUnmarked(qsizetype row, int column, const QVariant &value)
{
    store(m_rows[size_t(row)].slot, column, value);
}

void RowBuffer::remove(qsizetype row)
{
    const auto it = m_rows.begin() + row;
    // The copied row keeps its change index, so entries of m_changes must stay in place while
    // m_deleted refers to them.
    if (it->status == RowStatus::NotModified || it->status == RowStatus::DataModified)
        m_deleted.push_back(*it);
    m_rows.erase(it);
}

// With order {2, 0, 1} the row at 2 comes first, followed by those at 0 and 1.
void RowBuffer::reorder(const std::vector<qsizetype> &order)
{
    Q_ASSERT(order.size() == m_rows.size());
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    for (qsizetype from : order)
        sorted.push_back(std::move(m_rows[size_t(from)]));
    m_rows = std::move(sorted);
}

QVariant RowBuffer::deletedOriginal(qsizetype index, int column) const
{
    return cellValue(originalSlot(m_deleted[size_t(index)]), column);
}

// With the change index at 0, a row's present values become its originals for the next save.
// `stillNew` holds row positions as they are now, and those rows return to New even if they were
// NewModified.
void RowBuffer::markSaved(const std::vector<qsizetype> &stillNew)
{
    for (Row &r : m_rows) {
        r.change = 0;
        r.status = RowStatus::NotModified;
    }
    for (qsizetype row : stillNew)
        m_rows[size_t(row)].status = RowStatus::New;
    // Both lists go together, as deleted rows may hold indexes into m_changes.
    m_deleted.clear();
    m_changes.clear();
}

} // namespace rt
