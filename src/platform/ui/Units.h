#pragma once

#include <QRect>

class QWidget;

namespace rt {

// Geometry in the runtime's layout units: at 96 dpi one pixel is 4.57 units
// across and 4 units down, scaled by the screen's logical dpi. A control keeps
// its geometry in units, so that layout arithmetic stays exact.
int unitsToPixelsX(int units);
int unitsToPixelsY(int units);
int pixelsToUnitsX(int pixels);
int pixelsToUnitsY(int pixels);

// Places `w` at (x, y) with size (width, height) in units relative to its parent.
void setUnitGeometry(QWidget *w, int x, int y, int width, int height);
QRect unitGeometry(const QWidget *w);
void setUnitX(QWidget *w, int x);
void setUnitY(QWidget *w, int y);
void setUnitHeight(QWidget *w, int height);
void setUnitWidth(QWidget *w, int width);

// Where controls overlap, the one created earlier lies on top: call once with
// the controls of one parent in their creation order.
void stackInCreationOrder(const QList<QWidget *> &controls);

} // namespace rt
