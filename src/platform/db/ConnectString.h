#pragma once

#include <QString>

namespace rt {

// The ODBC connection string for the database file: for the Access driver the
// four keywords driver, DBQ, UID and PWD in that order, joined by ";" with no
// blanks and no trailing ";". A SQLite driver names the file with Database and is
// told not to create a missing one.
QString odbcConnectString(const QString &driver, const QString &file, const QString &user,
                          const QString &password);

// The DBParm text that carries a connection string.
QString connectStringParm(const QString &connectString);

} // namespace rt
