#pragma once

#include <QMetaType>
#include <QString>

namespace rt {

// The object of a grid that an event concerns (the runtime's `dwo`): a column, a
// computed column, a text, or the grid itself ("datawindow").
struct GridObject
{
    QString name;
    QString type; // "column", "compute", "text" or "datawindow"
};

} // namespace rt

Q_DECLARE_METATYPE(rt::GridObject)
