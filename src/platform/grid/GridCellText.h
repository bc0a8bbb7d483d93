#pragma once

#include <QRect>
#include <QString>

class QPainter;

namespace rt {

// Room left between a cell's edges and its text, in pixels.
constexpr int kCellTextMargin = 2;

// Draws a value in its cell as the runtime does: never shortened with "…". A text
// wider than the cell starts at its left edge, whatever its alignment, and is
// clipped at the right edge, so its beginning (the day of a date) stays whole.
void drawCellText(QPainter *painter, const QRect &cell, Qt::Alignment alignment,
                  const QString &text);

} // namespace rt
