/*
 * Draws one line of text in a grid cell, keeping its laid-out form for later paints.
 * drawCellText() gets the layout from CellTexts::get(), which builds it on first use, then places
 * it by the alignment flags and the measured size. The kept layouts hold for one font and one
 * device resolution, and a change of either drops them all.
 */
#include "platform/grid/GridCellText.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <unordered_map>

namespace rt {
namespace {

int textLeft(const QRect &cell, Qt::Alignment alignment, qreal textWidth)
{
    // For a cell 100 wide at x 0, the room is 96 wide from x 2. A text 29.3 wide counts as 30 and
    // starts at 68 aligned right, at 35 centred.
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

constexpr size_t kMaxTexts = 4096;

} // namespace

// One line of text, laid out.
struct CellTexts::Shaped
{
    QTextLayout layout;
    qreal width = 0;
    qreal height = 0;
};

struct CellTexts::Data
{
    QFont font;
    // No device reports -1, so the first get() always sets deviceFont.
    int dpi = -1;
    QFont deviceFont; // resolved for the device once, not for every text
    std::unordered_map<QString, std::unique_ptr<Shaped>> texts;
};

CellTexts::CellTexts()
    : d(std::make_unique<Data>())
{
}

// Defined here because unique_ptr needs the complete Data to delete it.
CellTexts::~CellTexts() = default;

const CellTexts::Shaped &CellTexts::get(QPainter *painter, const QString &text)
{
    const QFont &font = painter->font();
    QPaintDevice *device = painter->device();
    const int dpi = device ? device->logicalDpiY() : 0;
    // A full map is emptied whole, even when it holds this text, so a returned reference lasts
    // only until the next get().
    if (font != d->font || dpi != d->dpi || d->texts.size() >= kMaxTexts) {
        d->texts.clear();
        d->font = font;
        d->dpi = dpi;
        d->deviceFont = device ? QFont(font, device) : font;
    }
    std::unique_ptr<Shaped> &s = d->texts[text];
    if (s)
        return *s;
    s = std::make_unique<Shaped>();
    // a single line: line breaks show as spaces
    QString line = text;
    line.replace(u'\n', u' ').replace(QChar::LineSeparator, u' ');
    s->layout.setText(line);
    s->layout.setFont(d->deviceFont);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    s->layout.setTextOption(option);
    // Keeps the shaping after endLayout(), so that drawing need not repeat it.
    s->layout.setCacheEnabled(true);
    s->layout.beginLayout();
    QTextLine l = s->layout.createLine();
    if (l.isValid()) {
        l.setLineWidth(1e6);
        l.setPosition(QPointF(0, 0));
        s->width = l.naturalTextWidth();
        s->height = l.height();
    }
    s->layout.endLayout();
    return *s;
}

void drawCellText(QPainter *painter, const QRect &cell, Qt::Alignment alignment,
                  const QString &text, CellTexts &texts)
{
    if (text.isEmpty())
        return;
    const CellTexts::Shaped &s = texts.get(painter, text);
    qreal top = cell.top();
    if (alignment & Qt::AlignBottom)
        top += cell.height() - s.height;
    else if (alignment & Qt::AlignVCenter)
        top += (cell.height() - s.height) / 2;
    painter->save();
    // Clips to the whole cell, so a long text may run into the right margin.
    painter->setClipRect(cell, Qt::IntersectClip);
    s.layout.draw(painter, QPointF(textLeft(cell, alignment, s.width), top));
    painter->restore();
}

} // namespace rt
