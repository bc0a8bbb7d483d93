/*
 * Paints the calendar from its current state, back to front: title and day marker, then header,
 * week rows and today's line. Positions come from the grid definition in layout units and are
 * turned into pixels only when drawn. Painting changes none of the calendar's state, so whatever
 * alters rows, title or selection has to call update(). Positions and layers have to match those
 * objectAt uses, or clicks would hit something other than what is seen.
 */
#include "calendar/TimebarDefinition.h"
#include "calendar/u_timebar_98.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Units.h"

#include <QPainter>
#include <QPainterPath>
#include <qdrawutil.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Both edges are converted, so that neighbouring objects meet without gaps
// however the units round.
QRect toPixels(const QRect &u)
{
    const int left = rt::unitsToPixelsX(u.x());
    const int top = rt::unitsToPixelsY(u.y());
    return {left, top, rt::unitsToPixelsX(u.x() + u.width()) - left,
            rt::unitsToPixelsY(u.y() + u.height()) - top};
}

// The month buttons' triangles, drawn in place of the symbol font's glyphs.
void drawTriangle(QPainter &p, const QRect &button, bool pointsLeft)
{
    // The triangle scales with the button but is never under 4 pixels high: a 40 pixel button gets
    // one 18 high and 9.9 wide.
    const double h = std::max(4.0, button.height() * 0.45);
    const double w = h * 0.55;
    const QPointF c = QRectF(button).center();
    QPainterPath path;
    if (pointsLeft) {
        path.moveTo(c.x() - w / 2, c.y());
        path.lineTo(c.x() + w / 2, c.y() - h / 2);
        path.lineTo(c.x() + w / 2, c.y() + h / 2);
    } else {
        path.moveTo(c.x() + w / 2, c.y());
        path.lineTo(c.x() - w / 2, c.y() - h / 2);
        path.lineTo(c.x() - w / 2, c.y() + h / 2);
    }
    path.closeSubpath();
    p.fillPath(path, Qt::black);
}

void drawButton(QPainter &p, const QRect &units, bool pointsLeft, const QPalette &palette)
{
    const QRect r = toPixels(units);
    // A copy, so that the grey face applies to this button and the widget's own palette stays
    // unchanged.
    QPalette face = palette;
    face.setColor(QPalette::Button, timebar::buttonFace);
    // The false means not sunken: the button is drawn raised, also while the mouse is pressed on
    // it.
    qDrawWinButton(&p, r, face, false, &face.brush(QPalette::Button));
    drawTriangle(p, r, pointsLeft);
}

} // namespace

void u_timebar_98::paintEvent(QPaintEvent *)
{
    using namespace timebar;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().color(QPalette::Base));

    // background layer: the title, then the day marker
    const QRect title = toPixels(st_title);
    p.fillRect(title, titleBackground);
    p.setFont(rt::makeFont(u"宋体"_s, 10, true));
    p.setPen(palette().color(QPalette::Base));
    p.drawText(title, Qt::AlignCenter, m_title);
    if (m_markerVisible) {
        // Without a loaded picture the ellipse alone marks the day.
        if (!m_focusPicture.isNull())
            p.drawPixmap(toPixels(QRect(m_pFocus, p_focus.size())), m_focusPicture);
        const int pen = std::max(1, rt::unitsToPixelsX(oval_1_penWidth));
        p.setPen(QPen(navy, pen));
        p.setBrush(navy);
        const QRectF oval = QRectF(toPixels(QRect(m_oval1, oval_1.size())));
        // A pen is centred on the outline it draws, so the outline is moved in by half its width.
        // With a pen of 4 pixels that is 2 on each side, and the stroke stays within the
        // rectangle.
        p.drawEllipse(oval.adjusted(pen / 2.0, pen / 2.0, -pen / 2.0, -pen / 2.0));
        p.setBrush(Qt::NoBrush);
    }

    // header band
    drawButton(p, cb_back, true, palette());
    drawButton(p, cb_next, false, palette());
    const QFont arial9 = rt::makeFont(u"Arial"_s, 9);
    p.setFont(arial9);
    p.setPen(navy);
    for (const DayColumn &c : dayColumns)
        p.drawText(toPixels(QRect(c.x, weekdayTitleY, c.width, weekdayTitleHeight)),
                   Qt::AlignCenter, c.title.toString());
    // At least one pixel, so that the line does not vanish when its 5 units round to 0.
    const int linePen = std::max(1, rt::unitsToPixelsY(l_1_width));
    // Smoothing is off for this line only, and the fill is centred on its y position.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(rt::unitsToPixelsX(l_1_x1), rt::unitsToPixelsY(l_1_y) - linePen / 2,
                     rt::unitsToPixelsX(l_1_x2) - rt::unitsToPixelsX(l_1_x1), linePen),
               navy);
    p.setRenderHint(QPainter::Antialiasing);

    // week rows
    for (int r = 1; r <= RowCount(); ++r) {
        const int top = headerHeight + rowHeight * (r - 1);
        for (int c = 1; c <= 7; ++c) {
            const std::optional<int> day = GetItemNumber(r, c);
            // Cells before the first and after the last day of the month hold no number.
            if (!day)
                continue;
            const DayColumn &col = dayColumns[std::size_t(c - 1)];
            // The selected number is white and readable only because the navy ellipse was painted
            // beneath it earlier. The font is still the one set for the header band.
            p.setPen(numberColor(r, c));
            p.drawText(toPixels(QRect(col.x, top + cellY, col.width, cellHeight)), Qt::AlignCenter,
                       QString::number(*day));
        }
    }

    // today line
    const QPoint band(0, todayLineTop());
    if (!m_focusPicture.isNull())
        p.drawPixmap(toPixels(p_1.translated(band)), m_focusPicture);
    // Read at each paint, so after midnight the new date appears with the next repaint.
    const QDate today = rt::Clock::today();
    const auto digits = [](int n, int width) {
        return u"%1"_s.arg(n, width, 10, QLatin1Char('0'));
    };
    p.setFont(rt::makeFont(u"Arial"_s, 8, true));
    p.setPen(Qt::black);
    // Text wider than its narrow field runs on past the edge instead of being cut off.
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip;
    p.drawText(toPixels(st_today.translated(band)), flags, u"今天："_s);
    p.drawText(toPixels(compute_1.translated(band)), flags, digits(today.year(), 4) + u" -"_s);
    // On 5 March 2024 the two fields read "2024 -" and "03 -05".
    p.drawText(toPixels(compute_2.translated(band)), flags,
               digits(today.month(), 2) + u" -"_s + digits(today.day(), 2));
}
