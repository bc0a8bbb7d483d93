/*
 * Joins driver, file and login into one ODBC connection text and wraps it in the form that
 * Transaction::connectStringOf takes apart.
 */
#include "platform/db/ConnectString.h"

#include "platform/sys/Paths.h"

using namespace Qt::Literals::StringLiterals;

namespace rt {

QString odbcConnectString(const QString &driver, const QString &file, const QString &user,
                          const QString &password)
{
    // Matches any letter case, so "SQLite3" lands here; user and password are left out.
    if (driver.contains(u"SQLite"_s, Qt::CaseInsensitive))
        return u"driver="_s + driver + u";Database="_s + resolvePath(file) + u";NoCreat=1"_s;
    return u"driver="_s + driver + u";DBQ="_s + file + u";UID="_s + user + u";PWD="_s + password;
}

QString connectStringParm(const QString &connectString)
{
    return u"ConnectString='"_s + connectString + u"'"_s;
}

} // namespace rt
