/*
 * Builds fonts from plain values and tells Qt which families may replace the Windows faces. The
 * substitutions belong to the whole application, not to one font.
 */
#include "platform/ui/Fonts.h"

using namespace Qt::Literals::StringLiterals;

namespace rt {

QFont makeFont(const QString &face, int points, bool bold, bool italic)
{
    QFont f(face);
    f.setPointSize(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void installFontSubstitutes()
{
    // 宋体 is a Song face, with serifs; 黑体 a Hei face, without
    const QStringList song = {u"Noto Serif CJK SC"_s, u"Noto Sans CJK SC"_s,
                              u"WenQuanYi Micro Hei"_s};
    // The order is the order of preference: Qt tries a later face when the earlier ones are
    // missing.
    const QStringList hei = {u"Noto Sans CJK SC"_s, u"WenQuanYi Micro Hei"_s};
    // Substitutions go by the requested family name, so the Chinese and the English name each need
    // an entry.
    for (const QString &face : {u"宋体"_s, u"SimSun"_s})
        QFont::insertSubstitutions(face, song);
    for (const QString &face : {u"黑体"_s, u"SimHei"_s})
        QFont::insertSubstitutions(face, hei);
    QFont::insertSubstitutions(u"Tahoma"_s, {u"DejaVu Sans"_s, u"Noto Sans CJK SC"_s});
    QFont::insertSubstitutions(u"Arial"_s,
                               {u"Liberation Sans"_s, u"DejaVu Sans"_s, u"Noto Sans CJK SC"_s});
}

} // namespace rt
