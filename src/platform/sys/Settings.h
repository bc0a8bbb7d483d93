#pragma once

#include <QString>

namespace rt {

// The system's settings: built-in defaults, each overridable in Config.ini,
// section "Settings", under its own name. Unknown names give the empty text.
class Settings
{
public:
    static QString value(const QString &name);
    static QString defaultValue(const QString &name);
};

} // namespace rt
