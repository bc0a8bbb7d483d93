/*
 * Turns bytes in a legacy code page into Unicode text. fromCharset() maps a font's charset number
 * to a code page, and decode() maps that to a Qt decoder, which is created on first use and kept
 * for later calls.
 */
#include "platform/richtext/RtfCodePages.h"

namespace rt {

namespace {
const char *encodingName(int codePage)
{
    switch (codePage) {
    case 936:
        return "GBK";
    case 20936:
        return "GB2312";
    case 54936:
        return "GB18030";
    case 950:
        return "Big5";
    case 932:
        return "Shift_JIS";
    case 949:
        return "windows-949";
    case 874:
        return "windows-874";
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 10000:
        return "macintosh";
    case 65001:
        return "UTF-8";
    default:
        if (codePage >= 1250 && codePage <= 1258) {
            static const char *const names[] = {"windows-1250", "windows-1251", "windows-1252",
                                                "windows-1253", "windows-1254", "windows-1255",
                                                "windows-1256", "windows-1257", "windows-1258"};
            // Code page 1251 picks entry 1.
            return names[codePage - 1250];
        }
        return nullptr;
    }
}
} // namespace

int RtfCodePages::fromCharset(int charset)
{
    switch (charset) {
    case 0: // ANSI
    case 2: // symbol fonts carry their glyphs on Western code points
        return 1252;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        // No code page is known; decode() given 0 falls back to 1252.
        return 0;
    }
}

// The decoder stays owned by the map. A null result is stored as well, so a code page that Qt
// cannot handle is looked up only once.
QStringDecoder *RtfCodePages::decoder(int codePage)
{
    auto it = m_decoders.find(codePage);
    if (it != m_decoders.end())
        return it->second.get();
    std::unique_ptr<QStringDecoder> d;
    if (const char *name = encodingName(codePage)) {
        // Stateless decoding carries nothing over between calls, so runs can share a decoder, but
        // a multi-byte character must arrive whole in one call.
        d = std::make_unique<QStringDecoder>(name, QStringConverter::Flag::Stateless);
        if (!d->isValid())
            d.reset();
    }
    QStringDecoder *raw = d.get();
    m_decoders.emplace(codePage, std::move(d));
    return raw;
}

QString RtfCodePages::decode(int codePage, QByteArrayView bytes)
{
    QStringDecoder *d = decoder(codePage);
    if (!d)
        d = decoder(1252);
    if (!d)
        return QString::fromLatin1(bytes);
    return d->decode(bytes);
}

} // namespace rt
