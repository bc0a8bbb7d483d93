#include "platform/sys/IniFile.h"

#include "platform/sys/Paths.h"

#include <QFile>
#include <QSaveFile>

// Debian ships the template bodies behind SI_IMPLEMENTATION; plain UTF-8 bytes need no converter
#define SI_IMPLEMENTATION
#define SI_NO_CONVERSION
#include <SimpleIni.h>
#include <string>

namespace rt {
namespace {

// Returns 0 when the file was read (or does not exist), -1 when it cannot be parsed.
int load(const QString &path, CSimpleIniA &ini)
{
    QFile f(path);
    if (!f.exists())
        return 0;
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = f.readAll();
    return ini.LoadData(data.constData(), static_cast<size_t>(data.size())) < 0 ? -1 : 0;
}

} // namespace

QString ProfileString(const QString &file, const QString &section, const QString &key,
                      const QString &defaultValue)
{
    CSimpleIniA ini(true, false, false);
    if (load(resolvePath(file), ini) < 0)
        return defaultValue;
    const char *v = ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
    return v ? QString::fromUtf8(v) : defaultValue;
}

int ProfileInt(const QString &file, const QString &section, const QString &key, int defaultValue)
{
    const QString v = ProfileString(file, section, key, QString());
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    return ok ? n : defaultValue;
}

int SetProfileString(const QString &file, const QString &section, const QString &key,
                     const QString &value)
{
    const QString path = resolvePath(file);
    // a file marked read-only is left as it is, also for a user (root) whom the
    // file system would let write it anyway
    if (QFile::exists(path) && !(QFile::permissions(path) & QFileDevice::WriteOwner))
        return -1;
    CSimpleIniA ini(true, false, false);
    if (load(path, ini) < 0)
        return -1;
    if (ini.SetValue(section.toUtf8().constData(), key.toUtf8().constData(),
                     value.toUtf8().constData()) < 0)
        return -1;
    std::string out;
    if (ini.Save(out) < 0)
        return -1;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return -1;
    f.write(out.data(), static_cast<qint64>(out.size()));
    return f.commit() ? 1 : -1;
}

} // namespace rt
