#pragma once

// Reads back what a QTextDocument holds, in the terms RTF uses, so that cases can
// be tables of expected values: "text|property|value" names the first character
// of `text` (or, for "image", the first picture) and what it must show.

#include <QImage>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <cmath>

namespace probe {

using namespace Qt::Literals::StringLiterals;

// The blocks' text joined by '\n'; line breaks inside a block stay U+2028.
inline QString text(const QTextDocument *doc)
{
    QStringList blocks;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        blocks << b.text();
    return blocks.join(u'\n');
}

inline QString twips(qreal px)
{
    return QString::number(std::lround(px * 15));
}

inline QString value(const QTextDocument *doc, const QString &needle, const QString &property)
{
    int pos = -1;
    if (property == u"image"_s) {
        pos = text(doc).indexOf(QChar::ObjectReplacementCharacter);
    } else {
        const QTextCursor found = doc->find(needle, 0, QTextDocument::FindCaseSensitively);
        pos = found.isNull() ? -1 : found.selectionStart();
    }
    if (pos < 0)
        return u"<not found>"_s;
    QTextCursor c(const_cast<QTextDocument *>(doc));
    c.setPosition(pos + 1);
    const QTextCharFormat f = c.charFormat();
    const QTextBlockFormat b = c.blockFormat();
    const auto flag = [](bool on) { return on ? u"1"_s : u"0"_s; };

    if (property == u"bold"_s)
        return flag(f.fontWeight() >= QFont::DemiBold);
    if (property == u"italic"_s)
        return flag(f.fontItalic());
    if (property == u"underline"_s)
        return flag(f.fontUnderline());
    if (property == u"strike"_s)
        return flag(f.fontStrikeOut());
    if (property == u"pt"_s)
        return QString::number(f.fontPointSize());
    if (property == u"family"_s)
        return f.fontFamilies().toStringList().value(0);
    if (property == u"fg"_s)
        return f.foreground().style() == Qt::NoBrush ? u"none"_s : f.foreground().color().name();
    if (property == u"bg"_s)
        return f.background().style() == Qt::NoBrush ? u"none"_s : f.background().color().name();
    if (property == u"align"_s) {
        const Qt::Alignment a = b.alignment();
        if (a & Qt::AlignHCenter)
            return u"center"_s;
        if (a & Qt::AlignJustify)
            return u"justify"_s;
        if (a & Qt::AlignRight)
            return u"right"_s;
        return u"left"_s;
    }
    if (property == u"li"_s)
        return twips(b.leftMargin());
    if (property == u"ri"_s)
        return twips(b.rightMargin());
    if (property == u"fi"_s)
        return twips(b.textIndent());
    if (property == u"sb"_s)
        return twips(b.topMargin());
    if (property == u"sa"_s)
        return twips(b.bottomMargin());
    if (property == u"tabs"_s) {
        QStringList tabs;
        for (const QTextOption::Tab &t : b.tabPositions()) {
            const QString suffix = t.type == QTextOption::RightTab       ? u"r"_s
                                   : t.type == QTextOption::CenterTab    ? u"c"_s
                                   : t.type == QTextOption::DelimiterTab ? u"d"_s
                                                                         : QString();
            // Qt measures stops from where the first line starts: report them from the margin
            tabs << twips(t.position + b.leftMargin() + b.textIndent()) + suffix;
        }
        return tabs.join(u',');
    }
    if (property == u"image"_s) {
        // display size in twips, then the pixel size of the picture itself
        const QTextImageFormat img = f.toImageFormat();
        const QImage pic =
            doc->resource(QTextDocument::ImageResource, QUrl(img.name())).value<QImage>();
        return twips(img.width()) + u'x' + twips(img.height()) + u' ' +
               QString::number(pic.width()) + u'x' + QString::number(pic.height());
    }
    return u"<unknown property>"_s;
}

// Checks every "text|property|value" of `expected`; the first mismatch is returned
// as a readable line, an empty string when all hold.
inline QString mismatch(const QTextDocument *doc, const QStringList &expected)
{
    for (const QString &e : expected) {
        const QStringList p = e.split(u'|');
        if (p.size() != 3)
            return u"bad probe "_s + e;
        const QString got = value(doc, p[0], p[1]);
        if (got != p[2])
            return e + u" but got "_s + got;
    }
    return {};
}

} // namespace probe
