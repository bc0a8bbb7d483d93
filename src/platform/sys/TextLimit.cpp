/*
 * Walks UTF-16 text by code point: counting, cutting and repairing each step over a surrogate pair
 * as one character.
 */
#include "platform/sys/TextLimit.h"

namespace rt {
namespace {

bool pairAt(QStringView text, qsizetype i)
{
    return i + 1 < text.size() && text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate();
}

} // namespace

qsizetype characterCount(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++n)
        if (pairAt(text, i))
            ++i;
    return n;
}

QString leftCharacters(QStringView text, qsizetype count)
{
    qsizetype i = 0;
    // A count of zero or less takes nothing; one past the end takes the whole text.
    for (qsizetype n = 0; n < count && i < text.size(); ++n)
        i += pairAt(text, i) ? 2 : 1;
    return text.left(i).toString();
}

QString wholeCharacters(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (pairAt(out, i))
            ++i;
        else if (out.at(i).isSurrogate())
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

} // namespace rt
