#pragma once

#include <QString>

namespace rt {

// Stands in for the per-user data protection of Windows: a secret is sealed with
// a key that only this user can read (a key file of mode 0600 in the user's
// configuration folder), so that what lands in an INI file is not readable.
// The sealed form starts with "dzp1:"; any other text is taken as a clear value.
QString protectSecret(const QString &clear);
// The clear secret, or a null QString when a sealed value cannot be opened
// (another user's key, a damaged value).
QString unprotectSecret(const QString &stored);
bool isProtected(const QString &stored);

} // namespace rt
