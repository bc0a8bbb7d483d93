/*
 * Words change the properties of the innermost group, and the text and paragraphs that follow are
 * written with them. effective() reduces the script classes to one set of properties, appendText()
 * starts a new run when that set changes, and flushRun() inserts the run with the format
 * charFormat() builds. Paragraph properties are applied to a block when it ends. Fonts and colours
 * are looked up only at the time of use, so their tables have to come before the text that needs
 * them.
 */
#include "platform/richtext/RtfReader.h"

#include <QCryptographicHash>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// The reader's formatting: what the character and paragraph words set, and how the
// text, paragraphs, fonts and pictures read so far become a QTextDocument's.

namespace rt {

namespace {
constexpr int MaxTabs = 64;
constexpr int MaxTwips = 31680; // 22 inches

int twips(bool hasParam, int param)
{
    return hasParam ? std::clamp(param, -MaxTwips, MaxTwips) : 0;
}
} // namespace

RtfReader::CharProps RtfReader::CharProps::effective() const
{
    // The class selection and the overrides are cleared in the copy, so that text which looks the
    // same compares equal in appendText() and stays in one run.
    CharProps e = *this;
    e.bytes = Low;
    e.complex = false;
    for (ScriptProps &o : e.other)
        o = ScriptProps();
    const Script s = script();
    if (s == Low)
        return e;
    const ScriptProps &o = other[s];
    // Each value left at its sentinel keeps what was copied from Low.
    if (o.font >= 0)
        e.font = o.font;
    if (o.size > 0)
        e.size = o.size;
    if (o.bold >= 0)
        e.bold = o.bold;
    if (o.italic >= 0)
        e.italic = o.italic;
    return e;
}

bool RtfReader::scriptWord(QByteArrayView w, bool hasParam, int param)
{
    CharProps &c = top().chr;
    if (w == "loch")
        c.bytes = Low;
    else if (w == "hich")
        c.bytes = High;
    else if (w == "dbch")
        c.bytes = Double;
    else if (w == "ltrch")
        c.complex = false;
    else if (w == "rtlch")
        c.complex = true;
    else if (w == "fcs")
        c.complex = hasParam && param != 0;
    else {
        // font, size, bold and italic, plain or associated, belong to the class selected
        // when they are written; the associated forms differ only in name
        if (w.size() > 1 && w.front() == 'a')
            w = w.sliced(1);
        // Dropping the prefix changes only the local view, so after a false return characterWord()
        // still compares the word as written.
        const bool isFont = w == "f", isSize = w == "fs", isBold = w == "b", isItalic = w == "i";
        if (!isFont && !isSize && !isBold && !isItalic)
            return false;
        // A toggle without a number switches on; only an explicit 0, as in \b0, switches off.
        const bool on = !hasParam || param != 0;
        const int font = std::max(param, 0);
        // Sizes are in half points: a missing number gives 24, which is 12 points, and the
        // smallest size is 1 point.
        const int size = hasParam ? std::clamp(param, 2, 3276) : 24;
        // The selected class alone is changed: after \fs20\rtlch\fs40\ltrch text is shown at 10
        // points again, and the 40 waits for the next \rtlch.
        if (const Script s = c.script(); s != Low) {
            ScriptProps &o = c.other[s];
            if (isFont)
                o.font = font;
            else if (isSize)
                o.size = size;
            else if (isBold)
                o.bold = on;
            else
                o.italic = on;
        } else if (isFont) {
            c.font = font;
        } else if (isSize) {
            c.size = size;
        } else if (isBold) {
            c.bold = on;
        } else {
            c.italic = on;
        }
    }
    return true;
}

bool RtfReader::characterWord(QByteArrayView w, bool hasParam, int param)
{
    CharProps &c = top().chr;
    const bool on = !hasParam || param != 0;
    if (scriptWord(w, hasParam, param))
        return true;
    // \plain also drops the script selection and the overrides of the other classes, as they are
    // part of the same structure.
    if (w == "plain")
        c = CharProps();
    else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulth" ||
             w == "ulwave")
        c.underline = on;
    else if (w == "ulnone")
        c.underline = false;
    else if (w == "strike" || w == "striked")
        c.strike = on;
    else if (w == "cf")
        c.fg = param;
    else if (w == "highlight" || w == "cb")
        c.bg = param;
    else
        return false;
    return true;
}

bool RtfReader::paragraphWord(QByteArrayView w, bool hasParam, int param)
{
    ParaProps &p = top().para;
    if (w == "pard")
        p = ParaProps();
    else if (w == "ql")
        p.align = Qt::AlignLeft;
    else if (w == "qc")
        p.align = Qt::AlignHCenter;
    else if (w == "qr")
        p.align = Qt::AlignRight;
    else if (w == "qj")
        p.align = Qt::AlignJustify;
    else if (w == "li")
        p.left = twips(hasParam, param);
    else if (w == "ri")
        p.right = twips(hasParam, param);
    else if (w == "fi")
        p.first = twips(hasParam, param);
    else if (w == "sb")
        p.before = std::max(0, twips(hasParam, param));
    else if (w == "sa")
        p.after = std::max(0, twips(hasParam, param));
    else if (w == "tqr")
        p.nextTabType = QTextOption::RightTab;
    else if (w == "tqc")
        p.nextTabType = QTextOption::CenterTab;
    else if (w == "tqdec")
        p.nextTabType = QTextOption::DelimiterTab;
    else if (w == "tx") {
        // \tqr\tx1440 makes a right tab at 1440 / 15 = 96 pixels. The type holds for one stop and
        // is reset below even when the list is full, so that it does not carry over to a later
        // \tx.
        if (p.tabs.size() < MaxTabs) {
            const qreal pos = std::clamp(param, 0, MaxTwips) / 15.0;
            const QChar delimiter = p.nextTabType == QTextOption::DelimiterTab ? u'.' : QChar();
            p.tabs.append(QTextOption::Tab(pos, p.nextTabType, delimiter));
        }
        p.nextTabType = QTextOption::LeftTab;
    } else
        return false;
    // Makes run() format the last paragraph too, when no \par follows it.
    m_paraTouched = true;
    return true;
}

void RtfReader::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    const QString s =
        m_bytesUtf8 ? QString::fromUtf8(m_bytes) : m_codePages.decode(codePage(), m_bytes);
    m_bytes.clear();
    m_bytesUtf8 = false;
    // A font name grows only while an entry is open; bytes collected under the remaining
    // destinations are discarded.
    if (top().dest == Dest::FontTable) {
        if (m_fontIndex >= 0)
            m_font.name.append(s);
    } else if (top().dest == Dest::Text) {
        appendText(s);
    }
}

void RtfReader::appendText(QStringView s)
{
    if (top().dest != Dest::Text)
        return;
    const CharProps props = top().chr.effective();
    // The waiting run has to be inserted with its old properties before m_runProps is replaced.
    // With nothing waiting, flushRun() does nothing.
    if (!(props == m_runProps))
        flushRun();
    m_runProps = props;
    // control characters are no text, and U+FFFC would pose as a picture
    for (QChar c : s) {
        // The tab is the one control character let through; the line separator used for \line lies
        // above the limit and passes as well.
        if ((c.unicode() >= 0x20 || c == u'\t') && c != QChar::ObjectReplacementCharacter)
            m_run.append(c);
    }
}

void RtfReader::flushRun()
{
    if (m_run.isEmpty())
        return;
    // lone surrogates from broken \uN pairs would upset layout and the writer
    for (qsizetype i = 0; i < m_run.size(); ++i) {
        // Checked on the whole run, because the halves of a pair arrive in separate calls: 0xD83D
        // followed by 0xDE00 is kept, while either alone becomes U+FFFD.
        QChar &c = m_run[i];
        if (c.isHighSurrogate() && i + 1 < m_run.size() && m_run[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            c = QChar::ReplacementCharacter;
    }
    m_cursor.insertText(m_run, charFormat(m_runProps));
    m_run.clear();
}

void RtfReader::endParagraph()
{
    if (top().dest != Dest::Text)
        return;
    // The order matters: the text goes into the current block, that block gets its format, and
    // only then does the cursor move on to a new one.
    flushRun();
    applyParagraph();
    m_cursor.insertBlock();
    // The new block starts with the format of the one before, so it needs its own applied even if
    // no paragraph word follows.
    m_paraTouched = true;
}

void RtfReader::applyParagraph()
{
    // The properties in force at the paragraph's end decide its format, not those at its start.
    const ParaProps &p = top().para;
    QTextBlockFormat f;
    f.setAlignment(p.align);
    f.setLeftMargin(p.left / 15.0);
    f.setRightMargin(p.right / 15.0);
    f.setTextIndent(p.first / 15.0);
    f.setTopMargin(p.before / 15.0);
    f.setBottomMargin(p.after / 15.0);
    // RTF measures tab stops from the margin, Qt from where the first line starts
    const qreal lineStart = (p.left + p.first) / 15.0;
    QList<QTextOption::Tab> tabs;
    for (QTextOption::Tab t : p.tabs) {
        // With \li720\fi-360 the first line starts at 24 pixels, so a stop at 720 twips (48
        // pixels) becomes 24. Stops at or before the line's start are dropped.
        t.position -= lineStart;
        if (t.position > 0)
            tabs.append(t);
    }
    f.setTabPositions(tabs);
    m_cursor.setBlockFormat(f);
}

void RtfReader::finishFont()
{
    // No entry is open, so ending one twice, by its ';' and then by its brace, stores it once.
    if (m_fontIndex < 0)
        return;
    // Must run while m_fontIndex is still set, since flushBytes() adds to the name only then. A
    // repeated font number replaces the earlier entry.
    flushBytes();
    Font f = m_font;
    f.name = f.name.trimmed();
    m_fonts.insert(m_fontIndex, f);
    m_fontIndex = -1;
    m_font = Font();
}

void RtfReader::finishPicture()
{
    const QImage image = m_picture.image();
    if (image.isNull())
        return;
    const QSizeF size = m_picture.displaySize(image);
    QTextDocument *doc = m_cursor.document();
    // The name comes from the pixel data, so a picture that occurs twice uses the same resource
    // name. The display size is kept in the image format, which allows each occurrence its own.
    const QByteArray key =
        QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()),
                                 QCryptographicHash::Sha1)
            .toHex();
    const QUrl name(u"rtfpict:"_s + QString::fromLatin1(key));
    doc->addResource(QTextDocument::ImageResource, name, image);
    QTextImageFormat f;
    f.setName(name.toString());
    f.setWidth(size.width());
    f.setHeight(size.height());
    m_cursor.insertImage(f);
}

int RtfReader::codePage() const
{
    // Inside the font table, a name is decoded by its own entry's code page, not by the font of
    // the surrounding text.
    if (top().dest == Dest::FontTable)
        return m_font.codePage ? m_font.codePage : m_ansiCodePage;
    const int font = top().chr.effective().font;
    // The lookup goes from the run's font to the default font, and from a font without a code page
    // to the document's.
    const auto it = m_fonts.constFind(font >= 0 ? font : m_defaultFont);
    if (it != m_fonts.constEnd() && it->codePage)
        return it->codePage;
    return m_ansiCodePage;
}

QColor RtfReader::colour(int index) const
{
    // An index outside the table gives an invalid colour, for which charFormat() sets nothing.
    if (index < 0 || index >= m_colours.size())
        return {};
    return m_colours.at(index);
}

QTextCharFormat RtfReader::charFormat(const CharProps &p) const
{
    // Only what is given or switched on is set, so the document's defaults show through for the
    // rest.
    QTextCharFormat f;
    const int index = p.font >= 0 ? p.font : m_defaultFont;
    const auto it = m_fonts.constFind(index);
    if (it != m_fonts.constEnd() && !it->name.isEmpty())
        f.setFontFamilies({it->name});
    if (p.size > 0)
        f.setFontPointSize(p.size / 2.0);
    if (p.bold)
        f.setFontWeight(QFont::Bold);
    if (p.italic)
        f.setFontItalic(true);
    if (p.underline)
        f.setFontUnderline(true);
    if (p.strike)
        f.setFontStrikeOut(true);
    if (const QColor c = colour(p.fg); c.isValid())
        f.setForeground(c);
    if (const QColor c = colour(p.bg); c.isValid())
        f.setBackground(c);
    return f;
}

} // namespace rt
