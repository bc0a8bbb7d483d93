#pragma once

#include <QString>

namespace rt {

// Windows profile semantics: sections and keys match without regard to case,
// values are raw text (a comma is just a character). A read with a default gives
// the default for a missing file, section or key. A write creates what is
// missing and keeps every other section, key and comment of the file.
QString ProfileString(const QString &file, const QString &section, const QString &key,
                      const QString &defaultValue);
int ProfileInt(const QString &file, const QString &section, const QString &key, int defaultValue);
// Returns 1 on success, -1 when the file cannot be read or written.
int SetProfileString(const QString &file, const QString &section, const QString &key,
                     const QString &value);

} // namespace rt
