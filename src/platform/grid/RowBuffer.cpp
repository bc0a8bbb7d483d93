#include "platform/grid/RowBuffer.h"

namespace rt {

RowBuffer::RowBuffer(int columnCount)
    : m_columns(columnCount)
{
    // the changed columns of a row are one 64-bit mask
    Q_ASSERT(columnCount >= 0 && columnCount <= 64);
}

RowBuffer::~RowBuffer() = default;

std::unique_ptr<QVariant[]> RowBuffer::emptyValues() const
{
    return std::make_unique<QVariant[]>(size_t(m_columns));
}

bool RowBuffer::isChanged(qsizetype row, int column) const
{
    const Row &r = m_rows[row];
    return r.change && (r.change->columns >> column & 1U);
}

const QVariant &RowBuffer::original(qsizetype row, int column) const
{
    const Row &r = m_rows[row];
    return r.change ? r.change->values[column] : r.values[column];
}

void RowBuffer::clear()
{
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_deleted.clear();
}

QVariant *RowBuffer::appendStored()
{
    Row &r = m_rows.emplace_back();
    r.values = emptyValues();
    return r.values.get();
}

qsizetype RowBuffer::insertNew(qsizetype row)
{
    Row r;
    r.values = emptyValues();
    r.status = RowStatus::New;
    const auto at = m_rows.insert(m_rows.begin() + row, std::move(r));
    return at - m_rows.begin();
}

void RowBuffer::set(qsizetype row, int column, const QVariant &value)
{
    Row &r = m_rows[row];
    switch (r.status) {
    case RowStatus::New:
        r.status = RowStatus::NewModified;
        break;
    case RowStatus::NewModified:
        break;
    case RowStatus::NotModified:
    case RowStatus::DataModified:
        if (!r.change) {
            r.change = std::make_unique<Change>();
            r.change->values = emptyValues();
            for (int c = 0; c < m_columns; ++c)
                r.change->values[c] = r.values[c];
        }
        r.change->columns |= quint64(1) << column;
        r.status = RowStatus::DataModified;
        break;
    }
    r.values[column] = value;
}

void RowBuffer::setUnmarked(qsizetype row, int column, const QVariant &value)
{
    m_rows[row].values[column] = value;
}

void RowBuffer::remove(qsizetype row)
{
    const auto it = m_rows.begin() + row;
    if (it->status == RowStatus::NotModified || it->status == RowStatus::DataModified)
        m_deleted.push_back(std::move(*it));
    m_rows.erase(it);
}

void RowBuffer::reorder(const std::vector<qsizetype> &order)
{
    Q_ASSERT(order.size() == m_rows.size());
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    for (qsizetype from : order)
        sorted.push_back(std::move(m_rows[size_t(from)]));
    m_rows = std::move(sorted);
}

const QVariant &RowBuffer::deletedOriginal(qsizetype index, int column) const
{
    const Row &r = m_deleted[size_t(index)];
    return r.change ? r.change->values[column] : r.values[column];
}

void RowBuffer::markSaved(const std::vector<qsizetype> &stillNew)
{
    for (Row &r : m_rows) {
        r.change.reset();
        r.status = RowStatus::NotModified;
    }
    for (qsizetype row : stillNew)
        m_rows[size_t(row)].status = RowStatus::New;
    m_deleted.clear();
}

} // namespace rt
