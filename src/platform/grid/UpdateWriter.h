#pragma once

#include "platform/grid/GridDefinition.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>

#include <vector>

namespace rt {

class RowBuffer;
class Transaction;

// Writes a grid's pending changes: a DELETE per deleted row, then in row order
// an UPDATE of the changed writable columns per changed row and an INSERT of the
// non-empty writable columns per new row holding a value; existing rows are
// addressed by the key as read. A row to delete that is gone already counts as
// deleted; a row to update that is gone fails the write. The buffer is touched
// only when every statement succeeded, so after a failure a second write sends
// the same statements again. Never commits or rolls back.
class UpdateWriter
{
public:
    UpdateWriter(const GridDefinition &definition, Transaction &transaction);

    // 1 on success, also with nothing to write; -1 with errorText() otherwise.
    // With `resetFlags` off the buffer keeps its marks until apply(), so that a
    // commit that fails after the writes leaves every edit pending.
    int write(RowBuffer &rows, bool resetFlags = true);
    // Clears the marks of what the last write(rows, false) wrote.
    void apply(RowBuffer &rows) const;
    QString errorText() const { return m_error; }
    bool keysReadBack() const { return m_keysReadBack; }

private:
    bool resolveColumns();
    bool run(QSqlQuery &query, const QVariantList &values, bool mustTouchRow);
    QSqlQuery *prepared(QHash<quint64, QSqlQuery> &cache, quint64 columns, const QString &sql);
    QVariant typedNull(int column) const;
    bool fail(const QString &text);

    const GridDefinition &m_def;
    Transaction &m_trans;
    int m_key = -1;
    quint64 m_writable = 0;
    QString m_error;
    bool m_keysReadBack = false;
    bool m_wrote = false; // apply() has marks to clear
    std::vector<qsizetype> m_stillNew;
    std::vector<std::pair<qsizetype, QVariant>> m_newKeys;
    QHash<quint64, QSqlQuery> m_inserts;
    QHash<quint64, QSqlQuery> m_updates;
};

} // namespace rt
