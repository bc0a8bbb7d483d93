/*
 * Turns a file name with either slash into a cleaned, absolute path.
 */
#include "platform/sys/Paths.h"

#include <QDir>

namespace rt {

QString resolvePath(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QDir::current().absoluteFilePath(n));
}

} // namespace rt
