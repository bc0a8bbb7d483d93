#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace rt {

// A font as the control tables give it: face name, size in points, weight.
QFont makeFont(const QString &face, int points, bool bold = false, bool italic = false);

// Starts reading the font configuration on a thread of its own: it takes as long
// as making the application object, which it runs beside. Call it before that.
void prepareFonts();

// The Windows faces the system asks for by name (Tahoma, 宋体, 黑体) are mapped
// onto installed faces with the same advance widths, so that the designed widths
// hold their values. Needs the application object.
void installFontSubstitutes();

} // namespace rt
