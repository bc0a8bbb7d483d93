/*
 * Paints a centimetre scale with the tab stops on it and lets a left click add or remove one.
 * Stops are kept in document pixels from the text's left edge, so painting adds m_origin and the
 * mouse handler subtracts it. setTabs() and setOrigin() only store and repaint, while tabsEdited
 * comes from clicks alone, so a receiver may call setTabs() in reply without starting a loop.
 */
#include "platform/richtext/TabRuler.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
constexpr qreal PixelsPerCm = 96 / 2.54; // document pixels are 1/96 inch
constexpr qreal Snap = PixelsPerCm / 4;
// Less than half a Snap step (about 4.72), so stops on neighbouring quarter centimetres never both
// claim a click.
constexpr qreal HitDistance = 4;
} // namespace

TabRuler::TabRuler(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

QSize TabRuler::sizeHint() const
{
    return {200, fontMetrics().height() + 10};
}

void TabRuler::setTabs(const QList<QTextOption::Tab> &tabs)
{
    if (tabs == m_tabs)
        return;
    m_tabs = tabs;
    update();
}

void TabRuler::setOrigin(int x)
{
    if (x == m_origin)
        return;
    m_origin = x;
    update();
}

void TabRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int h = height();
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, h - 1, width(), h - 1);
    p.setPen(palette().color(QPalette::Text));
    QFont small = font();
    // A font sized in pixels reports -1 points; the lower bound of 6 covers that too.
    small.setPointSizeF(std::max<qreal>(6, small.pointSizeF() * 0.75));
    p.setFont(small);
    for (int q = 0;; ++q) {
        // Each mark is rounded from its own exact position, so errors do not add up: q = 4 lands
        // on 38 and q = 8 on 76, not 80.
        const int x = m_origin + static_cast<int>(std::lround(q * Snap));
        if (x > width())
            break;
        if (q % 4 == 0) {
            p.drawLine(x, h - 7, x, h - 1);
            if (q > 0)
                p.drawText(x + 2, h - 8, QString::number(q / 4));
        } else {
            // Half centimetres (q = 2, 6) get the longer mark, the quarters between them the
            // shorter.
            p.drawLine(x, h - (q % 2 ? 3 : 5), x, h - 1);
        }
    }
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    for (const QTextOption::Tab &t : m_tabs) {
        const int x = m_origin + static_cast<int>(std::lround(t.position));
        const int y = h - 3;
        // The foot points to where the text goes: to the left for a right stop, to both sides for
        // a centred one, to the right for a left stop.
        switch (t.type) {
        case QTextOption::RightTab:
            p.drawLine(x, y - 6, x, y);
            p.drawLine(x - 5, y, x, y);
            break;
        case QTextOption::CenterTab:
            p.drawLine(x, y - 6, x, y);
            p.drawLine(x - 4, y, x + 4, y);
            break;
        case QTextOption::DelimiterTab:
            p.drawLine(x, y - 6, x, y);
            p.drawLine(x - 4, y, x + 4, y);
            p.drawPoint(x + 3, y - 3);
            break;
        default:
            p.drawLine(x, y - 6, x, y);
            p.drawLine(x, y, x + 5, y);
            break;
        }
    }
}

void TabRuler::mousePressEvent(QMouseEvent *event)
{
    if (!m_editable || event->button() != Qt::LeftButton)
        return;
    const qreal pos = event->position().x() - m_origin;
    if (pos < 0)
        return;
    // Removal is tried first and returns, so a click on a stop does not also set a new one.
    for (qsizetype i = 0; i < m_tabs.size(); ++i) {
        if (std::abs(m_tabs[i].position - pos) <= HitDistance) {
            m_tabs.removeAt(i);
            update();
            emit tabsEdited(m_tabs);
            return;
        }
    }
    // A click 50 pixels from the edge is 5.29 steps, rounds to 5 and gives 47.24 pixels, or 1.25
    // cm. Less than half a step rounds to 0 and sets nothing.
    const qreal snapped = std::round(pos / Snap) * Snap;
    if (snapped <= 0)
        return;
    m_tabs.append(QTextOption::Tab(snapped, QTextOption::LeftTab));
    std::sort(m_tabs.begin(), m_tabs.end(),
              [](const QTextOption::Tab &a, const QTextOption::Tab &b) {
                  return a.position < b.position;
              });
    update();
    emit tabsEdited(m_tabs);
}

} // namespace rt
