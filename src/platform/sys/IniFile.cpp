#include "platform/sys/IniFile.h"

#include "platform/sys/Paths.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

// Debian ships the template bodies behind SI_IMPLEMENTATION; the text reaches it as UTF-8
#define SI_IMPLEMENTATION
#define SI_NO_CONVERSION
#include <SimpleIni.h>
#include <string>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace rt {
namespace {

// A profile written on Windows holds the ANSI code page's bytes (GBK on a Chinese
// system); ours hold UTF-8. A file that is not valid UTF-8 is taken as GB18030,
// which reads every GBK byte sequence the same way and can encode any character.
const char *const kAnsi = "GB18030";

bool isUtf8(QByteArrayView bytes)
{
    QStringDecoder d(QStringConverter::Utf8);
    const QString text = d.decode(bytes); // decoding happens on the conversion
    return !d.hasError();
}

// Returns false when the file exists and cannot be read; a missing file reads empty.
bool readRaw(const QString &path, QByteArray &raw)
{
    raw.clear();
    QFile f(path);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    raw = f.readAll();
    return true;
}

QString decode(QByteArrayView bytes, bool utf8)
{
    if (utf8)
        return QString::fromUtf8(bytes);
    QStringDecoder d(kAnsi);
    return d.decode(bytes);
}

QByteArray encode(const QString &text, bool utf8)
{
    if (utf8)
        return text.toUtf8();
    QStringEncoder e(kAnsi);
    return e.encode(text);
}

// Returns 0 when the file was read (or does not exist), -1 when it cannot be parsed.
int load(const QString &path, CSimpleIniA &ini)
{
    QByteArray data;
    if (!readRaw(path, data))
        return -1;
    if (!isUtf8(data))
        data = decode(data, false).toUtf8();
    return ini.LoadData(data.constData(), static_cast<size_t>(data.size())) < 0 ? -1 : 0;
}

struct Line
{
    QByteArray text; // without its line end
    QByteArray end;  // "\r\n", "\n" or nothing for a last line without one
};

QList<Line> splitLines(const QByteArray &raw)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < raw.size()) {
        qsizetype nl = raw.indexOf('\n', start);
        if (nl < 0) {
            lines.append({raw.mid(start), {}});
            break;
        }
        const qsizetype textEnd = (nl > start && raw.at(nl - 1) == '\r') ? nl - 1 : nl;
        lines.append({raw.mid(start, textEnd - start), raw.mid(textEnd, nl + 1 - textEnd)});
        start = nl + 1;
    }
    return lines;
}

// The section a "[name]" line opens, or a null string for any other line.
QString sectionOf(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'[') || !t.contains(u']'))
        return {};
    return t.mid(1, t.indexOf(u']') - 1).trimmed();
}

bool isComment(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(u';') || t.startsWith(u'#');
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

// Edits the file line by line, so that every other line keeps its bytes: its
// encoding, its line ends, its spacing and comments. The new file replaces the
// old one whole (written beside it, then renamed), so a crash leaves either.
int SetProfileString(const QString &file, const QString &section, const QString &key,
                     const QString &value)
{
    // a line break would end the value and start a key of the caller's choosing
    if (value.contains(u'\n') || value.contains(u'\r') || key.contains(u'=') ||
        key.trimmed().isEmpty())
        return -1;
    const QString path = resolvePath(file);
    // a file marked read-only is left as it is, also for a user (root) whom the
    // file system would let write it anyway
    if (QFile::exists(path) && !(QFile::permissions(path) & QFileDevice::WriteOwner))
        return -1;
    QByteArray raw;
    if (!readRaw(path, raw))
        return -1;
    const bool utf8 = isUtf8(raw);
    const QByteArray eol = raw.contains("\r\n") ? "\r\n"_ba : "\n"_ba;

    QList<Line> lines = splitLines(raw);
    bool inSection = false, found = false;
    qsizetype insertAt = -1; // after the last entry of the first matching section
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString text = decode(lines[i].text, utf8);
        const QString name = sectionOf(text);
        if (!name.isNull()) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            if (inSection && insertAt < 0)
                insertAt = i + 1;
            continue;
        }
        if (!inSection || isComment(text))
            continue;
        const qsizetype eq = lines[i].text.indexOf('=');
        if (eq < 0) {
            continue;
        }
        if (insertAt >= 0 && !found && insertAt <= i)
            insertAt = i + 1;
        if (decode(lines[i].text.left(eq), utf8).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        // keep the key as written and the blanks after "="
        qsizetype valueAt = eq + 1;
        while (valueAt < lines[i].text.size() &&
               (lines[i].text.at(valueAt) == ' ' || lines[i].text.at(valueAt) == '\t'))
            ++valueAt;
        lines[i].text = lines[i].text.left(valueAt) + encode(value, utf8);
        found = true;
    }
    if (!found) {
        const Line entry{encode(key, utf8) + '=' + encode(value, utf8), eol};
        if (insertAt >= 0) {
            if (lines[insertAt - 1].end.isEmpty())
                lines[insertAt - 1].end = eol;
            lines.insert(insertAt, entry);
        } else {
            if (!lines.isEmpty() && lines.last().end.isEmpty())
                lines.last().end = eol;
            lines.append({'[' + encode(section, utf8) + ']', eol});
            lines.append(entry);
        }
    }

    QByteArray out;
    out.reserve(raw.size() + value.size() * 4 + 64);
    for (const Line &l : lines)
        out += l.text + l.end;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return -1;
    if (f.write(out) != out.size() || !f.flush() || ::fsync(f.handle()) != 0) {
        f.cancelWriting();
        return -1;
    }
    return f.commit() ? 1 : -1;
}

} // namespace rt
