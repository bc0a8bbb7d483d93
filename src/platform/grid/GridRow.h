#pragma once

#include "platform/grid/GridNumber.h"

#include <QVariant>

namespace rt {

class DataStore;

// One row as a computed column sees it: its numbers by column name (data or
// computed), empty where the row holds no value.
class GridRow
{
public:
    GridRow(const DataStore &store, qsizetype index)
        : m_store(store)
        , m_index(index)
    {
    }

    GridNumber operator[](QStringView column) const;
    QVariant value(QStringView column) const;
    qsizetype index() const { return m_index; }

private:
    const DataStore &m_store;
    qsizetype m_index;
};

} // namespace rt
