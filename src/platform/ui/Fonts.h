#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace rt {

// A font as the control tables give it: face name, size in points, weight.
QFont makeFont(const QString &face, int points, bool bold = false, bool italic = false);

// The Windows faces the system asks for by name are mapped onto the CJK faces
// installed here, so Chinese text keeps a consistent look.
void installFontSubstitutes();

} // namespace rt
