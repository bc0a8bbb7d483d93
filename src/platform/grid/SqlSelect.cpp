/*
 * Copies a statement in one pass, swapping each named placeholder for a question mark and noting
 * its name; a name used twice is listed twice, so values bind by position.
 */
#include "platform/grid/SqlSelect.h"

namespace rt {
namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

SqlSelect SqlSelect::parse(const QString &text)
{
    SqlSelect s;
    QString &out = s.m_positional;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            // A doubled quote as in 'it''s' reads as two quoted parts side by side, which copy out
            // unchanged.
            const qsizetype end = text.indexOf(close, i + 1);
            if (end < 0)
                return {}; // an unclosed quote: the statement is not usable
            out += QStringView(text).mid(i, end - i + 1);
            i = end;
        } else if (c == u':' && i + 1 < n && isNameStart(text.at(i + 1)) &&
                   (i == 0 || text.at(i - 1) != u':')) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(text.at(j)))
                ++j;
            s.m_names << text.mid(i + 1, j - i - 1);
            out += u'?';
            // Steps back one, as the loop moves on by itself.
            i = j - 1;
        } else {
            out += c;
        }
    }
    s.m_valid = true;
    return s;
}

} // namespace rt
