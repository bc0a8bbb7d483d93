/*
 * Shows the rows of a DataStore as a table model for Qt views. Reads enter through data(), which
 * fetches the value from the store and formats it for the role asked. Writes go through wrappers
 * that call the store and emit the model signals a view needs, with inserts and removals announced
 * before the store changes. The wrappers count rows from 1 and model indexes count from 0, hence
 * the row - 1 conversions. totalsChanged follows the changes that can alter sums over the rows.
 */
#include "platform/grid/GridModel.h"

#include "platform/grid/GridFormat.h"

#include <QBrush>
#include <QPalette>

namespace rt {

GridModel::GridModel(DataStore &store, QObject *parent)
    : QAbstractTableModel(parent)
    , m_store(store)
{
    // Both lists run parallel to the shown columns. An index below 0 means that the name is not of
    // that kind, which is how displayText tells a result column from a computed one.
    const GridDefinition &def = store.definition();
    for (const ShownColumn &c : def.shown) {
        m_data << def.columnIndex(c.name);
        m_computed << def.computedIndex(c.name);
    }
    m_dateTexts.resize(size_t(def.shown.size()));
}

bool GridModel::isEditable(int column) const
{
    // A computed column has a data index below 0 and so is never editable, whatever its tab
    // position or edit style.
    return !m_readOnly && m_data.at(column) >= 0 && shown(column).tab > 0 &&
           shown(column).edit.kind != EditKind::None;
}

void GridModel::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // The empty role list tells the view that any role may have changed. Without rows there is no
    // valid index to name, so nothing is sent.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {});
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || m_hideRows ? 0 : int(m_store.RowCount());
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_data.size());
}

QString GridModel::displayText(int row, int column) const
{
    const ShownColumn &col = shown(column);
    const int c = m_data.at(column);
    if (c < 0) {
        const int k = m_computed.at(column);
        return k < 0 ? QString() : GridFormat::number(m_store.computed(row, k), col.format);
    }
    const QVariant &v = m_store.rows().value(row, c);
    // Codes are compared as texts, so a number 1 in the row finds an entry whose value is the text
    // "1". A value that is not in the table falls through and is shown formatted.
    if (col.edit.kind == EditKind::DropDown) {
        for (const CodeEntry &e : col.edit.codeTable)
            if (e.value.toString() == v.toString())
                return e.text;
    }
    const ColumnType type = m_store.definition().columns.at(c).type;
    if (v.typeId() != QMetaType::QString ||
        (type != ColumnType::DateTime && type != ColumnType::Date &&
         !col.format.contains(u"[shortdate]")))
        return GridFormat::value(v, type, col.format);
    // Type and format are fixed for a column, so the stored text alone is enough as the key.
    std::unordered_map<QString, QString> &shown = m_dateTexts[size_t(column)];
    const QString text = v.toString();
    const auto known = shown.find(text);
    if (known != shown.end())
        return known->second;
    // Dropping the whole map at 4096 texts bounds its memory; later paints fill it again.
    if (shown.size() >= 4096)
        shown.clear();
    return shown.emplace(text, GridFormat::value(v, type, col.format)).first->second;
}

QString GridModel::editText(int row, int column) const
{
    const ShownColumn &col = shown(column);
    const int c = m_data.at(column);
    if (c < 0)
        return displayText(row, column);
    const QVariant &v = m_store.rows().value(row, c);
    // A value that gives no valid date opens the date mask empty.
    if (col.edit.kind == EditKind::Mask && GridFormat::isDateMask(col.edit.mask)) {
        const QDateTime dt = GridFormat::toDateTime(v);
        return dt.isValid() ? dt.date().toString(GridFormat::maskDateFormat(col.edit.mask))
                            : QString();
    }
    return GridFormat::plain(v, m_store.definition().columns.at(c).type);
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::EditRole:
        return editText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int(shown(index.column()).alignment | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // The highlight comes from the selection kept in the store's rows, so selectRow has to
        // announce the colour roles itself.
        if (m_store.rows().isSelected(index.row()))
            return QPalette().brush(QPalette::Highlight);
        return {};
    case Qt::ForegroundRole:
        if (m_store.rows().isSelected(index.row()))
            return QPalette().brush(QPalette::HighlightedText);
        return {};
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return shown(section).header;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isEditable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

void GridModel::rowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit totalsChanged();
}

long GridModel::retrieve(const QVariantList &arguments)
{
    // The view is reset to no lines at all, then told of the new ones: a header
    // keeps an item per line, and shrinking it walks every line dropped (a
    // million of them after a query of every trade), where emptying it does not.
    beginResetModel();
    // Until this is cleared rowCount() answers 0, even once the store holds the new rows, so the
    // reset ends with an empty view.
    m_hideRows = true;
    const long n = m_store.Retrieve(arguments);
    endResetModel();
    const int rows = int(m_store.RowCount());
    if (rows > 0)
        beginInsertRows({}, 0, rows - 1);
    // Cleared between begin and end, so that the count is still 0 when the insertion is announced
    // and complete when it finishes.
    m_hideRows = false;
    if (rows > 0)
        endInsertRows();
    emit totalsChanged();
    return n;
}

long GridModel::insertRow(long row)
{
    if (row < 0 || row > m_store.RowCount())
        return -1;
    // Row 0 appends. With 5 rows, row 0 gives position 5 and row 3 gives position 2.
    const int at = row == 0 ? int(m_store.RowCount()) : int(row - 1);
    beginInsertRows({}, at, at);
    const long n = m_store.InsertRow(row);
    endInsertRows();
    emit totalsChanged();
    return n;
}

int GridModel::deleteRow(long row)
{
    // Row 0 stands for the store's current row; if there is none in range, the check below returns
    // -1.
    if (row == 0)
        row = m_store.GetRow();
    if (row < 1 || row > m_store.RowCount())
        return -1;
    beginRemoveRows({}, int(row - 1), int(row - 1));
    const int rc = m_store.DeleteRow(row);
    endRemoveRows();
    emit totalsChanged();
    return rc;
}

int GridModel::setItem(long row, QStringView column, const QVariant &value)
{
    const int rc = m_store.SetItem(row, column, value);
    if (rc == 1)
        rowChanged(int(row - 1));
    return rc;
}

int GridModel::selectRow(long row, bool select)
{
    const int rc = m_store.SelectRow(row, select);
    // Row 0 addresses all rows, so the signal then spans the first line to the last.
    if (rc == 1 && rowCount() > 0) {
        const int first = row == 0 ? 0 : int(row - 1);
        const int last = row == 0 ? rowCount() - 1 : int(row - 1);
        emit dataChanged(index(first, 0), index(last, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole});
    }
    return rc;
}

int GridModel::update(bool resetFlag)
{
    const int rc = m_store.Update(resetFlag);
    // Lines are refreshed only after a successful update that also resets the flags.
    if (rc == 1 && resetFlag)
        keysChanged();
    return rc;
}

int GridModel::resetUpdate()
{
    const int rc = m_store.ResetUpdate();
    keysChanged();
    return rc;
}

void GridModel::keysChanged()
{
    // a key read back can change what the lines show
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        emit totalsChanged();
    }
}

} // namespace rt
