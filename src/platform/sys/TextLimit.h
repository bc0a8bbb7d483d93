#pragma once

#include <QString>
#include <QStringView>

namespace rt {

// A char(n) column holds n characters: code points, so that a character beyond
// the basic plane (𠀀, an emoji) counts once and is never cut in two.
qsizetype characterCount(QStringView text);
// The first `count` characters of `text`.
QString leftCharacters(QStringView text, qsizetype count);
// The text with every half of a broken character (a lone surrogate) replaced by
// U+FFFD, so that it always has a UTF-8 form.
QString wholeCharacters(const QString &text);

} // namespace rt
