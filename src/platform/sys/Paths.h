#pragma once

#include <QString>

namespace rt {

// Every file the system names is relative to the working directory, and a
// backslash in a name is a folder separator (names are written Windows style).
QString resolvePath(const QString &name);

} // namespace rt
