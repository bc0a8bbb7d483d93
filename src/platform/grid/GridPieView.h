#pragma once

#include <QChartView>

class QPieSeries;

namespace rt {

class DataStore;

// The pie presentation of a grid: one slice per row, sized by the value column,
// named by the category column, labelled by the definition's rule.
class GridPieView : public QChartView
{
    Q_OBJECT

public:
    GridPieView(const DataStore &store, QWidget *parent = nullptr);

    // Rebuilds the slices from the rows.
    void refresh();
    QPieSeries *series() const { return m_series; }

private:
    const DataStore &m_store;
    QPieSeries *m_series;
};

} // namespace rt
