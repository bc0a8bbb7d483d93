#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <map>
#include <memory>

namespace rt {

// Decodes the 8-bit text of an RTF file by Windows code page, and maps the font
// charsets of a font table onto code pages. Decoders are made once per code page.
class RtfCodePages
{
public:
    // The code page of a font charset (\fcharsetN); 0 for "use the document's".
    static int fromCharset(int charset);

    QString decode(int codePage, QByteArrayView bytes);

private:
    QStringDecoder *decoder(int codePage);

    std::map<int, std::unique_ptr<QStringDecoder>> m_decoders;
};

} // namespace rt
