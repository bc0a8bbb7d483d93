#pragma once

#include "platform/grid/DataStore.h"

#include <QAbstractTableModel>

#include <unordered_map>
#include <vector>

namespace rt {

// The shown columns of a DataStore as a table model. Every change of the rows
// goes through here, so that the view hears of it; values are formatted only
// when asked for, which is for the lines on screen.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    GridModel(DataStore &store, QObject *parent = nullptr);

    DataStore &store() { return m_store; }
    const DataStore &store() const { return m_store; }
    const ShownColumn &shown(int column) const { return m_store.definition().shown.at(column); }
    // The result column a shown column displays, -1 for a computed one.
    int dataColumn(int column) const { return m_data.at(column); }
    bool isEditable(int column) const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    long retrieve(const QVariantList &arguments);
    long insertRow(long row);
    int deleteRow(long row);
    int setItem(long row, QStringView column, const QVariant &value);
    int selectRow(long row, bool select);
    int update(bool resetFlag = true);
    int resetUpdate();

    // The text a cell shows, and the text its editor starts with.
    QString displayText(int row, int column) const;
    QString editText(int row, int column) const;

signals:
    void totalsChanged();

private:
    void rowChanged(int row);
    void keysChanged();

    DataStore &m_store;
    QList<int> m_data;
    QList<int> m_computed;
    bool m_readOnly = false;
    bool m_hideRows = false; // while a retrieval shows the view no lines
    // Dates kept as texts are read, then shown, on every paint: reading one
    // asks the time zone (the zone file, each time). Per shown column, what a
    // text shows; the same for every row.
    mutable std::vector<std::unordered_map<QString, QString>> m_dateTexts;
};

} // namespace rt
