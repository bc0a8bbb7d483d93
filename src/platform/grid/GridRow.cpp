/*
 * Reads a row's cells by column name, as numbers through the pass's lookup or the store's own, or
 * as plain variants.
 */
#include "platform/grid/GridRow.h"

#include "platform/grid/DataStore.h"

namespace rt {

GridNumber GridRow::operator[](QStringView column) const
{
    return m_lookup ? m_store.numberAt(m_index, column, *m_lookup)
                    : m_store.numberAt(m_index, column);
}

QVariant GridRow::value(QStringView column) const
{
    const int c = m_store.definition().columnIndex(column);
    return c < 0 ? QVariant() : m_store.rows().value(m_index, c);
}

} // namespace rt
