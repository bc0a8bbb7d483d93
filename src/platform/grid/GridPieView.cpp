#include "platform/grid/GridPieView.h"

#include "platform/grid/DataStore.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>

namespace rt {

namespace {

// The chart comes whole to the view, which lays it out once: a view made without
// one lays out a default chart first, and every font change lays out the title
// again in its new font
QChart *makeChart(const GridDefinition &definition)
{
    auto *chart = new QChart;
    QFont title = chart->titleFont();
    title.setBold(true);
    chart->setTitleFont(definition.fonts.title.font(title));
    chart->setTitle(definition.pie->title);
    chart->addSeries(new QPieSeries);
    return chart;
}

} // namespace

GridPieView::GridPieView(const DataStore &store, QWidget *parent)
    : QChartView(makeChart(store.definition()), parent)
    , m_store(store)
    , m_series(static_cast<QPieSeries *>(chart()->series().constFirst()))
{
    setObjectName(store.definition().pie->name);
    setRenderHint(QPainter::Antialiasing);
}

void GridPieView::refresh()
{
    const PiePresentation &pie = *m_store.definition().pie;
    m_series->clear();
    GridNumber total(0LL);
    const long n = m_store.RowCount();
    for (long r = 1; r <= n; ++r) {
        const GridNumber v = m_store.GetItemDecimal(r, pie.value);
        if (!v.isEmpty())
            total = total + v;
    }
    QStringList categories;
    for (long r = 1; r <= n; ++r) {
        const GridNumber v = m_store.GetItemDecimal(r, pie.value);
        if (v.isEmpty())
            continue;
        PieSlice s;
        s.seriesCount = 1;
        s.category = m_store.GetItemString(r, pie.category);
        // A fraction, not a percentage: 1 out of 4 gives 0.25. A zero total gives an empty share,
        // taken as 0.
        const GridNumber share = v / total;
        s.percentOfSeries = share.valueOr(Decimal(0));
        auto *slice = m_series->append(s.category, v.toDouble());
        categories << s.category;
        slice->setLabel(pie.label ? pie.label(s) : s.category);
        slice->setLabelVisible(true);
    }
    // the legend names what each slice stands for, whatever the slices' labels say
    const QList<QLegendMarker *> markers = chart()->legend()->markers(m_series);
    // Skipped rows add neither slice nor category, so both lists stay in step.
    for (qsizetype i = 0; i < markers.size() && i < categories.size(); ++i)
        markers[i]->setLabel(categories[i]);
}

} // namespace rt
