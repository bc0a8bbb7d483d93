#pragma once

#include "platform/grid/GridNumber.h"

#include <QVariant>

#include <array>

namespace rt {

class DataStore;

// What a pass over the rows remembers as it goes: where each column name leads,
// and the numbers of the reals read so far. Passes that run side by side each
// keep their own.
struct GridLookup
{
    struct Name
    {
        const QChar *text = nullptr;
        QString given; // the name as asked for; the text at `text` may have changed since
        int resolved = -1;
    };
    std::array<Name, 16> names;
    size_t nextName = 0;
    RealNumbers reals;
};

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
    GridRow(const DataStore &store, qsizetype index, GridLookup *lookup)
        : m_store(store)
        , m_index(index)
        , m_lookup(lookup)
    {
    }

    GridNumber operator[](QStringView column) const;
    QVariant value(QStringView column) const;
    qsizetype index() const { return m_index; }

private:
    const DataStore &m_store;
    qsizetype m_index;
    GridLookup *m_lookup = nullptr; // none: the store's own
};

} // namespace rt
