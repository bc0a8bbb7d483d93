/*
 * Converts between layout units and pixels and places widgets by units. Each placement stores the
 * unit rectangle on the widget itself, and the single-value setters read it back, change one side
 * and place the widget again. Pixels are thus derived from units, and rounding does not build up.
 */
#include "platform/ui/Units.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace rt {
namespace {

constexpr const char *kUnitGeometry = "dz_unitGeometry";

double dpiScale()
{
    // Without a screen the scale falls back to that of 96 dpi.
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchX() / 96.0 : 1.0;
}

void apply(QWidget *w, const QRect &u)
{
    w->setProperty(kUnitGeometry, u);
    w->setGeometry(unitsToPixelsX(u.x()), unitsToPixelsY(u.y()),
                   std::max(0, unitsToPixelsX(u.width())), std::max(0, unitsToPixelsY(u.height())));
}

} // namespace

int unitsToPixelsX(int units)
{
    // At 96 dpi 457 units give 100 pixels, at 120 dpi 125. Rounding loses detail: at 96 dpi 325
    // units give 71 pixels, which convert back to 324.
    return int(std::lround(units / 4.57 * dpiScale()));
}

int unitsToPixelsY(int units)
{
    return int(std::lround(units / 4.0 * dpiScale()));
}

int pixelsToUnitsX(int pixels)
{
    return int(std::lround(pixels * 4.57 / dpiScale()));
}

int pixelsToUnitsY(int pixels)
{
    return int(std::lround(pixels * 4.0 / dpiScale()));
}

void setUnitGeometry(QWidget *w, int x, int y, int width, int height)
{
    apply(w, QRect(x, y, width, height));
}

QRect unitGeometry(const QWidget *w)
{
    // A widget never placed in units has no stored rectangle, so its pixel geometry is converted
    // instead.
    const QVariant v = w->property(kUnitGeometry);
    if (v.isValid())
        return v.toRect();
    const QRect g = w->geometry();
    return QRect(pixelsToUnitsX(g.x()), pixelsToUnitsY(g.y()), pixelsToUnitsX(g.width()),
                 pixelsToUnitsY(g.height()));
}

void setUnitX(QWidget *w, int x)
{
    QRect u = unitGeometry(w);
    u.moveLeft(x);
    apply(w, u);
}

void setUnitY(QWidget *w, int y)
{
    QRect u = unitGeometry(w);
    u.moveTop(y);
    apply(w, u);
}

void setUnitHeight(QWidget *w, int height)
{
    QRect u = unitGeometry(w);
    u.setHeight(height);
    apply(w, u);
}

void setUnitWidth(QWidget *w, int width)
{
    QRect u = unitGeometry(w);
    u.setWidth(width);
    apply(w, u);
}

void stackInCreationOrder(const QList<QWidget *> &controls)
{
    // lowering each in turn leaves the first created on top
    for (QWidget *w : controls)
        if (w)
            w->lower();
}

} // namespace rt
