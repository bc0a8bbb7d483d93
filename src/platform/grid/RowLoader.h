#pragma once

#include "platform/grid/RowBuffer.h"

#include <QHashFunctions>

#include <cstring>
#include <functional>
#include <string>

namespace rt {

struct GridDefinition;

// Where each of the definition's columns lies in a result of `count` columns:
// where `indexOf` finds its name, else in its own place. False, with `error`
// set, when a column is in neither.
bool resultColumns(const GridDefinition &definition, int count,
                   const std::function<int(const QString &)> &indexOf, std::vector<int> &from,
                   QString &error);

// Fills a RowBuffer with stored rows as fast as a database hands them over.
// Equal texts share one string: they are recognised by their bytes (in
// whatever single encoding the caller uses for one load), so a text seen
// before costs a hash and no conversion.
class RowBuffer::Loader
{
public:
    explicit Loader(RowBuffer &rows);
    ~Loader();
    Loader(const Loader &) = delete;
    Loader &operator=(const Loader &) = delete;

    // Starts the next stored row; every cell is empty until set.
    void beginRow()
    {
        const quint32 slot = m_rows.newSlot();
        m_rows.m_rows.push_back({.slot = slot});
        m_payloads = m_rows.payloads(slot);
        m_kinds = m_rows.kinds(slot);
    }
    // A null of the given type, as the driver gives it.
    void setNull(int column, int typeId) { put(column, Kind::Null, quint64(quint32(typeId))); }
    void setInt64(int column, qint64 value) { put(column, Kind::Int64, quint64(value)); }
    void setDouble(int column, double value)
    {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        put(column, Kind::Double, bits);
    }
    // A text known by its bytes; `make()` builds its QString the first time.
    template <typename Make> void setText(int column, const char *bytes, size_t size, Make &&make)
    {
        const size_t h = qHashBits(bytes, size, 0);
        quint32 *entry = find(h, bytes, size);
        quint32 key = *entry;
        if (!key) {
            // the bytes first: making the string may invalidate them
            key = add(entry, h, bytes, size);
            m_keys[key - 1].text = m_rows.addText(make());
        }
        put(column, Kind::Text, m_keys[key - 1].text);
    }
    // Any value; texts are shared by their content.
    void setValue(int column, const QVariant &value);
    // Drops the rows loaded so far (a failed read).
    void discard();

private:
    using Kind = RowBuffer::Kind;
    struct Key
    {
        size_t hash;
        size_t offset; // into m_bytes
        size_t size;
        quint32 text; // index into the buffer's texts
    };

    void put(int column, Kind kind, quint64 bits)
    {
        m_payloads[column] = bits;
        m_kinds[column] = kind;
    }
    // The table entry for these bytes: 1 + index into m_keys, or 0 where they would go.
    quint32 *find(size_t hash, const char *bytes, size_t size)
    {
        size_t i = hash & m_mask;
        for (quint32 e = m_table[i]; e; e = m_table[i]) {
            const Key &k = m_keys[e - 1];
            if (k.hash == hash && k.size == size &&
                std::memcmp(m_bytes.data() + k.offset, bytes, size) == 0)
                break;
            i = (i + 1) & m_mask;
        }
        return &m_table[i];
    }
    // Enters new bytes at `entry`; returns its 1 + index into m_keys.
    quint32 add(quint32 *entry, size_t hash, const char *bytes, size_t size);
    void grow();

    RowBuffer &m_rows;
    quint64 *m_payloads = nullptr;
    Kind *m_kinds = nullptr;
    std::vector<quint32> m_table;
    size_t m_mask = 0;
    std::vector<Key> m_keys;
    std::string m_bytes;
};

} // namespace rt
