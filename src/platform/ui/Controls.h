#pragma once

#include "platform/ui/Units.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

namespace rt {

// A control as a control table gives it: kind, name, caption, font and its place
// in layout units relative to `parent`.
template <class W>
W *makeControl(QWidget *parent, const QString &name, const QString &caption, const QFont &font,
               QRect units)
{
    auto *w = new W(caption, parent);
    w->setObjectName(name);
    w->setFont(font);
    setUnitGeometry(w, units.x(), units.y(), units.width(), units.height());
    return w;
}

} // namespace rt
