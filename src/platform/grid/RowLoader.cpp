/*
 * Matches a grid's columns to a query's result and backs the loader that fills a RowBuffer row by
 * row. Each distinct text is remembered by its bytes, and a table with linear probing leads from
 * its hash to its number in the buffer's pool. beginRow() must come before any cell is set.
 */
#include "platform/grid/RowLoader.h"

#include "platform/grid/GridDefinition.h"

using namespace Qt::Literals::StringLiterals;

namespace rt {

bool resultColumns(const GridDefinition &definition, int count,
                   const std::function<int(const QString &)> &indexOf, std::vector<int> &from,
                   QString &error)
{
    const int n = int(definition.columns.size());
    from.assign(size_t(n), -1);
    for (int c = 0; c < n; ++c) {
        const QString &name = definition.columns.at(c).name;
        int i = indexOf(name);
        // A third column (c = 2) whose name is not found takes result column 2, if there are at
        // least three.
        if (i < 0)
            i = c < count ? c : -1;
        if (i < 0) {
            error = u"the SELECT gives no column "_s + name;
            return false;
        }
        from[size_t(c)] = i;
    }
    return true;
}

RowBuffer::Loader::Loader(RowBuffer &rows)
    : m_rows(rows)
    , m_table(1024)
    , m_mask(1023)
{
}

RowBuffer::Loader::~Loader()
{
    // a few hundred bytes a row less than one big vector grown by doubling
    std::vector<Row> &r = m_rows.m_rows;
    if (r.capacity() > r.size() + r.size() / 16)
        r.shrink_to_fit();
}

quint32 RowBuffer::Loader::add(quint32 *entry, size_t hash, const char *bytes, size_t size)
{
    m_keys.push_back({hash, m_bytes.size(), size, 0});
    m_bytes.append(bytes, size);
    const auto key = quint32(m_keys.size());
    *entry = key;
    // Runs after the entry is written, since grow() replaces the table it points into. At the
    // 513th key 1024 entries become 2048, so a probe always meets a free one.
    if (m_keys.size() * 2 > m_table.size())
        grow();
    return key;
}

void RowBuffer::Loader::grow()
{
    std::vector<quint32> table(m_table.size() * 2);
    m_mask = table.size() - 1;
    for (quint32 e : m_table) {
        if (!e)
            continue;
        size_t i = m_keys[e - 1].hash & m_mask;
        while (table[i])
            i = (i + 1) & m_mask;
        table[i] = e;
    }
    m_table.swap(table);
}

void RowBuffer::Loader::setValue(int column, const QVariant &value)
{
    if (value.typeId() == QMetaType::QString && !value.isNull()) {
        const QString s = value.toString();
        // a null text never enters the table, so no empty one can stand in for it
        if (!s.isNull()) {
            setText(column, reinterpret_cast<const char *>(s.constData()),
                    size_t(s.size()) * sizeof(QChar), [&] { return s; });
            return;
        }
    }
    m_rows.store(m_rows.m_rows.back().slot, column, value);
}

// The remembered text numbers no longer fit the emptied pool, so load nothing more with this
// loader.
void RowBuffer::Loader::discard()
{
    m_rows.clear();
}

} // namespace rt
