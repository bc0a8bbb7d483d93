#include "platform/grid/GridCellText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rt {
namespace {

int textLeft(const QRect &cell, Qt::Alignment alignment, qreal textWidth)
{
    const QRect room = cell.adjusted(kCellTextMargin, 0, -kCellTextMargin, 0);
    const int width = int(std::ceil(textWidth));
    if (width >= room.width() || (alignment & Qt::AlignLeft))
        return room.left();
    if (alignment & Qt::AlignRight)
        return room.right() + 1 - width;
    if (alignment & Qt::AlignHCenter)
        return room.left() + (room.width() - width) / 2;
    return room.left();
}

} // namespace

void drawCellText(QPainter *painter, const QRect &cell, Qt::Alignment alignment,
                  const QString &text)
{
    if (text.isEmpty())
        return;
    const qreal width = QFontMetricsF(painter->font()).horizontalAdvance(text);
    const QRect line(textLeft(cell, alignment, width), cell.top(), int(std::ceil(width)) + 1,
                     cell.height());
    painter->save();
    painter->setClipRect(cell, Qt::IntersectClip);
    painter->drawText(line,
                      int(Qt::AlignLeft | (alignment & Qt::AlignVertical_Mask)) |
                          Qt::TextSingleLine | Qt::TextDontClip,
                      text);
    painter->restore();
}

} // namespace rt
