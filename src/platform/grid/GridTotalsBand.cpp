/*
 * Draws the summary items of the definition and reports clicks on them to the window. An item is
 * known by its position in the summary list. Painting and hit-testing share itemRect(), so a click
 * finds the item where it was drawn, also after setOffset() has moved the band.
 */
#include "platform/grid/GridTotalsBand.h"

#include "platform/grid/DataWindow.h"
#include "platform/grid/GridFormat.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Units.h"

#include <QMouseEvent>
#include <QPainter>

namespace rt {

GridTotalsBand::GridTotalsBand(DataWindow *window, GridModel *model, QWidget *parent)
    : QWidget(parent)
    , m_window(window)
    , m_model(model)
    , m_origin(window->originPixels())
{
}

void GridTotalsBand::setOffset(int pixels)
{
    if (m_offset == pixels)
        return;
    m_offset = pixels;
    update();
}

// Only x follows the scrolling: an item at pixel 100 with origin 4 and offset 30 starts at 66.
QRect GridTotalsBand::itemRect(int item) const
{
    const SummaryItem &s = m_model->store().definition().summary.at(item);
    return QRect(unitsToPixelsX(s.x) - m_origin - m_offset, unitsToPixelsY(s.y),
                 unitsToPixelsX(s.width), unitsToPixelsY(s.height));
}

QString GridTotalsBand::itemText(int item) const
{
    const SummaryItem &s = m_model->store().definition().summary.at(item);
    if (s.sumOf.isEmpty())
        return s.text;
    // The sum is asked for at each paint, so a repaint is enough to show new totals.
    return GridFormat::number(m_model->store().sum(item), s.format);
}

// Where items overlap, the first in the list wins; -1 means none was hit.
int GridTotalsBand::itemAt(const QPoint &pos) const
{
    const qsizetype n = m_model->store().definition().summary.size();
    for (int i = 0; i < int(n); ++i)
        if (itemRect(i).contains(pos))
            return i;
    return -1;
}

void GridTotalsBand::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const auto &items = m_model->store().definition().summary;
    for (int i = 0; i < int(items.size()); ++i)
        p.drawText(itemRect(i), int(items.at(i).alignment | Qt::AlignVCenter), itemText(i));
}

void GridTotalsBand::mousePressEvent(QMouseEvent *event)
{
    m_window->raiseTotalsClick(this, event->position().toPoint(),
                               itemAt(event->position().toPoint()), false);
}

// Qt delivers a press before the double click, so the window hears of both.
void GridTotalsBand::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_window->raiseTotalsClick(this, event->position().toPoint(),
                               itemAt(event->position().toPoint()), true);
}

} // namespace rt
