/*
 * Turns a range of a text document into one RTF byte string. write() walks the blocks that touch
 * the range, writeBlock() puts out the paragraph's control words and cuts its fragments to the
 * range, and writeRun() or writeImage() adds each piece to m_body. The font and colour lists fill
 * up while the body is being written, so header() runs last and its result goes in front. Numbers
 * already in the body are positions in those lists, so during one write() entries may be appended
 * but not moved or removed.
 */
#include "platform/richtext/RtfWriter.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace rt {

namespace {
// A document pixel is 1/96 inch and a twip 1/1440 inch, which makes 15 twips to the pixel: a
// margin of 40 gives 600.
int toTwips(qreal pixels)
{
    return static_cast<int>(std::lround(pixels * 15.0));
}

QByteArray number(int n)
{
    return QByteArray::number(n);
}

// The ASCII letter a reader without Unicode shows for `c`: the base letter of an
// accented Latin letter, '?' for everything else.
char fallback(QChar c)
{
    // "é" decomposes to "e" plus a combining accent, so its first character is the letter wanted.
    // A Chinese character has no such ASCII start and gives '?'.
    const QString d = c.decomposition();
    if (!d.isEmpty() && d.at(0).unicode() < 0x80 && d.at(0).isLetter())
        return static_cast<char>(d.at(0).unicode());
    return '?';
}

QByteArray unicodeEscape(QChar c)
{
    // RTF takes the number as a signed 16-bit value, so U+FF0C (65292) is written as -244. A
    // character beyond U+FFFF arrives here as two surrogates and becomes two escapes.
    const int value = c.unicode() > 32767 ? c.unicode() - 65536 : c.unicode();
    return "\\u" + number(value) + fallback(c);
}
} // namespace

// Keeps only the pointer: the document must outlive the writer, and each write() reads it afresh.
RtfWriter::RtfWriter(const QTextDocument *document)
    : m_doc(document)
{
}

QByteArray RtfWriter::write(int from, int to)
{
    // Starting from empty lists lets one writer be used for several ranges.
    m_body.clear();
    m_fonts.clear();
    m_colours.clear();
    // Registered before any run so that the default font gets index 0, the one \deff0 in the
    // header refers to.
    fontIndex(m_doc->defaultFont().family());

    const int last = m_doc->characterCount() - 1; // the final block separator is not text
    if (to < 0 || to > last)
        to = last;
    // After this, 0 <= from <= to holds, also for an empty document, where both are 0.
    from = std::clamp(from, 0, to);

    QTextBlock block = m_doc->findBlock(from);
    bool first = true;
    // A block that starts exactly at the end of the range still counts. It adds no text, but its
    // \par keeps the paragraph break that the range includes.
    while (block.isValid() && block.position() <= to) {
        // \par goes between paragraphs, not after each, so no empty paragraph is added at the end.
        if (!first)
            m_body += "\\par\n";
        first = false;
        writeBlock(block, from, to);
        block = block.next();
    }
    // The tables are complete only now. The closing brace ends the group that header() opens.
    return header() + m_body + "}\n";
}

void RtfWriter::writeBlock(const QTextBlock &block, int from, int to)
{
    const QTextBlockFormat f = block.blockFormat();
    // Resets the paragraph properties, which would otherwise carry over from the paragraph before.
    m_body += "\\pard";
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        m_body += "\\qc";
    else if (a & Qt::AlignJustify)
        m_body += "\\qj";
    else if (a & (Qt::AlignRight | Qt::AlignTrailing))
        m_body += "\\qr";
    else
        m_body += "\\ql";
    const struct
    {
        const char *word;
        qreal value;
    } indents[] = {{"\\li", f.leftMargin()},
                   {"\\ri", f.rightMargin()},
                   {"\\fi", f.textIndent()},
                   {"\\sb", f.topMargin()},
                   {"\\sa", f.bottomMargin()}};
    for (const auto &[word, value] : indents) {
        // Zero values can be left out because \pard has already set them to zero.
        if (const int t = toTwips(value))
            m_body += word + number(t);
    }
    // Qt measures tab stops from where the first line starts, RTF from the margin
    for (const QTextOption::Tab &tab : f.tabPositions()) {
        // The kind of a stop is a prefix to the \tx that follows, so it must come first. A left
        // stop has no prefix.
        if (tab.type == QTextOption::RightTab)
            m_body += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            m_body += "\\tqc";
        else if (tab.type == QTextOption::DelimiterTab)
            m_body += "\\tqdec";
        // A stop at 100 with a left margin of 40 and a first-line indent of 20 lies 160 pixels
        // from the margin: \tx2400.
        m_body += "\\tx" + number(toTwips(tab.position + f.leftMargin() + f.textIndent()));
    }
    // Ends the last control word; a reader does not take this space as text.
    m_body += ' ';

    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        // Fragment positions count from the start of the document, like the range. A fragment at
        // 10 of length 5 with the range 12 to 14 gives start 12 and end 14, so two characters from
        // offset 2.
        const int start = std::max(frag.position(), from);
        const int end = std::min(frag.position() + frag.length(), to);
        if (start >= end)
            continue;
        const QString text = frag.text().mid(start - frag.position(), end - start);
        const QTextCharFormat cf = frag.charFormat();
        if (cf.isImageFormat()) {
            // Neighbouring images with equal formats share one fragment, so each placeholder
            // character in it stands for one picture.
            for (QChar c : text) {
                if (c == QChar::ObjectReplacementCharacter)
                    writeImage(cf.toImageFormat());
            }
        } else {
            writeRun(cf, text);
        }
    }
}

void RtfWriter::writeRun(const QTextCharFormat &format, const QString &text)
{
    // A character format holds only what was set on the text itself; whatever is missing comes
    // from the document's default font.
    const QFont base = m_doc->defaultFont();
    const QStringList families = format.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? base.family() : families.first();
    qreal points = format.fontPointSize();
    // The size is 0 when the format has none, and the default font reports -1 when it was sized in
    // pixels; 12 points is the last resort.
    if (points <= 0)
        points = base.pointSizeF() > 0 ? base.pointSizeF() : 12;
    const bool bold =
        (format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() : base.weight()) >=
        QFont::DemiBold;
    const bool italic =
        format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : base.italic();
    const bool underline = format.hasProperty(QTextFormat::TextUnderlineStyle) ||
                                   format.hasProperty(QTextFormat::FontUnderline)
                               ? format.fontUnderline()
                               : base.underline();
    const bool strike =
        format.hasProperty(QTextFormat::FontStrikeOut) ? format.fontStrikeOut() : base.strikeOut();

    // \fs counts half points, so 10.5 points becomes \fs21. The brace opens a group, which keeps
    // this run's formatting from reaching the next one.
    m_body += "{\\f" + number(fontIndex(family)) + "\\fs" +
              number(static_cast<int>(std::lround(points * 2)));
    if (bold)
        m_body += "\\b";
    if (italic)
        m_body += "\\i";
    if (underline)
        m_body += "\\ul";
    if (strike)
        m_body += "\\strike";
    // Without a brush no \cf is written and the text keeps the automatic colour.
    if (format.foreground().style() != Qt::NoBrush)
        m_body += "\\cf" + number(colourIndex(format.foreground().color()));
    if (format.background().style() != Qt::NoBrush)
        m_body += "\\highlight" + number(colourIndex(format.background().color()));
    m_body += ' ';
    writeText(text);
    m_body += '}';
}

void RtfWriter::writeText(const QString &text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // These three are RTF syntax and would break the group structure if written bare.
        if (u == '\\' || u == '{' || u == '}') {
            m_body += '\\';
            m_body += static_cast<char>(u);
        } else if (u == '\t') {
            m_body += "\\tab ";
        } else if (u == QChar::LineSeparator) {
            m_body += "\\line ";
        } else if (u == QChar::Nbsp) {
            // A control symbol needs no space after it; one added here would show up as text.
            m_body += "\\~";
        } else if (u >= 0x20 && u < 0x7F) {
            // Control characters below 0x20 other than the tab match no branch and are dropped, as
            // is the image placeholder.
            m_body += static_cast<char>(u);
        } else if (u >= 0x7F && u != QChar::ObjectReplacementCharacter) {
            m_body += unicodeEscape(c);
        }
    }
}

void RtfWriter::writeImage(const QTextImageFormat &format)
{
    // The resource may be held as an image, a pixmap or the bytes of an image file. If none of
    // these yields an image, the picture is left out.
    const QVariant res = m_doc->resource(QTextDocument::ImageResource, QUrl(format.name()));
    QImage image;
    if (res.canConvert<QImage>() && res.typeId() == QMetaType::QImage)
        image = res.value<QImage>();
    else if (res.typeId() == QMetaType::QPixmap)
        image = res.value<QPixmap>().toImage();
    else if (res.typeId() == QMetaType::QByteArray)
        image.loadFromData(res.toByteArray());
    if (image.isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return;
    const qreal w = format.width() > 0 ? format.width() : image.width();
    const qreal h = format.height() > 0 ? format.height() : image.height();
    // \picw and \pich give the bitmap's own pixels, the goal words the size on the page in twips:
    // a picture shown 200 wide gets \picwgoal3000.
    m_body += "{\\pict\\pngblip\\picw" + number(image.width()) + "\\pich" + number(image.height()) +
              "\\picwgoal" + number(toTwips(w)) + "\\pichgoal" + number(toTwips(h)) + '\n';
    const QByteArray hex = png.toHex();
    // 128 hex digits are 64 bytes of PNG a line; readers ignore line breaks within picture data.
    for (qsizetype i = 0; i < hex.size(); i += 128)
        m_body += hex.mid(i, 128) + '\n';
    m_body += '}';
}

int RtfWriter::fontIndex(const QString &family)
{
    // The position in the list is the N of \fN, and header() numbers the font table in the same
    // order.
    qsizetype i = m_fonts.indexOf(family);
    if (i < 0) {
        m_fonts.append(family);
        i = m_fonts.size() - 1;
    }
    return static_cast<int>(i);
}

int RtfWriter::colourIndex(const QColor &colour)
{
    const QColor c = colour.toRgb();
    // index 0 is the "automatic" colour, so real colours start at 1
    for (qsizetype i = 0; i < m_colours.size(); ++i) {
        if (m_colours[i].rgb() == c.rgb())
            return static_cast<int>(i + 1);
    }
    m_colours.append(c);
    // The size after appending is the new colour's number counted from 1: the first colour gets 1.
    return static_cast<int>(m_colours.size());
}

QByteArray RtfWriter::header() const
{
    QByteArray h = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\n{\\fonttbl";
    QStringEncoder gbk("GBK");
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        const QString &name = m_fonts[i];
        h += "{\\f" + number(static_cast<int>(i)) + "\\fnil";
        bool ascii = true;
        for (QChar c : name)
            ascii = ascii && c.unicode() < 0x80;
        QByteArray encoded;
        if (!ascii && gbk.isValid()) {
            // Clears the error state, so that one name that cannot be encoded does not spoil the
            // names after it.
            gbk.resetState();
            encoded = gbk.encode(name);
            if (gbk.hasError())
                encoded.clear();
        }
        if (ascii) {
            h += "\\fcharset0 ";
            for (QChar c : name) {
                // A semicolon ends the font entry and the others are RTF syntax, so they are
                // dropped from the name.
                if (c != u';' && c != u'{' && c != u'}' && c != u'\\')
                    h += static_cast<char>(c.unicode());
            }
        } else if (!encoded.isEmpty()) {
            // Chinese face names as word processors write them: GBK bytes
            h += "\\fcharset134 ";
            for (unsigned char b : encoded) {
                if (b < 0x80) {
                    if (b != ';' && b != '{' && b != '}' && b != '\\')
                        h += static_cast<char>(b);
                } else {
                    // A name such as 宋体 has the GBK bytes CB CE CC E5 and comes out as
                    // \'cb\'ce\'cc\'e5.
                    h += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
                }
            }
        } else {
            // Reached when GBK is not available or lacks a character of the name.
            h += "\\fcharset1 ";
            for (QChar c : name)
                h += unicodeEscape(c);
        }
        h += ";}";
    }
    // The lone semicolon is the empty entry 0, the automatic colour; it makes the numbers from
    // colourIndex() fit.
    h += "}\n{\\colortbl;";
    for (const QColor &c : m_colours)
        h += "\\red" + number(c.red()) + "\\green" + number(c.green()) + "\\blue" +
             number(c.blue()) + ';';
    h += "}\n\\viewkind4\n";
    return h;
}

} // namespace rt
