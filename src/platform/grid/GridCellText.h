#pragma once

#include <QRect>
#include <QString>

#include <memory>

class QPainter;

namespace rt {

// Room left between a cell's edges and its text, in pixels.
constexpr int kCellTextMargin = 2;

// Texts shaped once for drawing. A grid's lines repeat their codes, names,
// directions and dates, and every paint draws them again: shaping them (with
// the look-up of a fallback face for each Chinese text) was most of a paint.
// One per painting widget; it forgets everything when the font changes.
class CellTexts
{
public:
    CellTexts();
    ~CellTexts();
    CellTexts(const CellTexts &) = delete;
    CellTexts &operator=(const CellTexts &) = delete;

    struct Shaped;
    const Shaped &get(QPainter *painter, const QString &text);

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// Draws a value in its cell as the runtime does: never shortened with "…". A text
// wider than the cell starts at its left edge, whatever its alignment, and is
// clipped at the right edge, so its beginning (the day of a date) stays whole.
void drawCellText(QPainter *painter, const QRect &cell, Qt::Alignment alignment,
                  const QString &text, CellTexts &texts);

} // namespace rt
