/*
 * Draws the definition's summary items and reports mouse presses on them to the window. Painting
 * and hit testing both go through itemRect(), so a click finds an item where it was drawn. Item
 * definitions, sums and column widths are read afresh from the store and the view's header on each
 * call, and the result is shifted by the offset last given to setOffset().
 */
#include "platform/grid/GridTotalsBand.h"

#include "platform/grid/DataWindow.h"
#include "platform/grid/GridCellText.h"
#include "platform/grid/GridFormat.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Units.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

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

// Starts from the item's place in the layout, then shifts and stretches it by as much as the
// column it stands under has moved and grown. An item that overlaps no column keeps its layout
// place.
QRect GridTotalsBand::itemRect(int item) const
{
    const GridDefinition &def = m_model->store().definition();
    const SummaryItem &s = def.summary.at(item);
    QRect r(unitsToPixelsX(s.x) - m_origin - m_offset, unitsToPixelsY(s.y), unitsToPixelsX(s.width),
            unitsToPixelsY(s.height));
    // an item's edges follow the column it stands under when the user widens
    // or narrows a column
    int under = -1;
    int best = 0;
    int underRight = 0;
    for (int c = 0; c < int(def.shown.size()); ++c) {
        const ShownColumn &col = def.shown.at(c);
        // a column reaches to where the next one starts, as the header lays it out
        int right = std::numeric_limits<int>::max();
        for (const ShownColumn &other : def.shown)
            if (other.x > col.x)
                right = std::min(right, other.x);
        if (right == std::numeric_limits<int>::max())
            right = col.x + col.width;
        const int overlap = std::min(right, s.x + s.width) - std::max(col.x, s.x);
        // The strict comparison gives a tie to the earlier column: with columns starting at 0 and
        // 110, an item from 100 to 120 overlaps each by 10 and goes to the first.
        if (overlap > best) {
            best = overlap;
            under = c;
            underRight = right;
        }
    }
    if (under >= 0) {
        const QHeaderView *header = m_window->view()->horizontalHeader();
        const int left = unitsToPixelsX(def.shown.at(under).x);
        // sectionPosition() leaves scrolling out; the rectangle already has it through m_offset.
        r.translate(header->sectionPosition(under) - (left - m_origin), 0);
        // A column laid out 80 pixels wide and now 100 makes the item 20 pixels wider.
        r.setWidth(r.width() + header->sectionSize(under) - (unitsToPixelsX(underRight) - left));
    }
    return r;
}

QString GridTotalsBand::itemText(int item) const
{
    const SummaryItem &s = m_model->store().definition().summary.at(item);
    if (s.sumOf.isEmpty())
        return s.text;
    return GridFormat::number(m_model->store().sum(item), s.format);
}

// Where items overlap, the lowest index answers; -1 means no item, and the mouse handlers pass it
// on as it is.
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
        drawCellText(&p, itemRect(i), items.at(i).alignment | Qt::AlignVCenter, itemText(i),
                     m_texts);
}

void GridTotalsBand::mousePressEvent(QMouseEvent *event)
{
    m_window->raiseTotalsClick(this, event->position().toPoint(),
                               itemAt(event->position().toPoint()), false);
}

void GridTotalsBand::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_window->raiseTotalsClick(this, event->position().toPoint(),
                               itemAt(event->position().toPoint()), true);
}

} // namespace rt
