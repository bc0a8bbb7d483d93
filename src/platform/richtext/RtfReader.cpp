/*
 * Pulls tokens from the lexer and acts on each by the destination of the innermost group.
 * Formatting lives in a stack of groups: an opening brace copies the top and a closing one drops
 * it, so a change ends with its group. Text passes through two buffers: raw bytes wait in m_bytes
 * until the code page, group or encoding may change, and decoded characters wait in m_run until
 * their properties change. Both have to be flushed in that order to keep the text in sequence.
 */
#include "platform/richtext/RtfReader.h"

#include <algorithm>
#include <string_view>

using namespace Qt::Literals::StringLiterals;

namespace rt {

namespace {
// Deeper groups than this are read with the state of the deepest kept one.
constexpr std::size_t MaxDepth = 256;

// Destinations whose text is not part of the document, each with a blank on both sides.
constexpr std::string_view SkippedDestinations =
    " stylesheet info header headerl headerr headerf footer footerl footerr footerf footnote"
    " annotation fldinst nonshppict objdata objclass objname themedata colorschememapping"
    " datastore latentstyles listtable listoverridetable rsidtbl revtbl xmlnstbl generator"
    " filetbl pgdsctbl txe xe tc template userprops docvar pnseclvl atnid atnauthor mmathPr"
    " fchars lchars ftnsep ftnsepc aftnsep aftnsepc ";

bool isSkippedDestination(QByteArrayView w)
{
    // An empty word would be found at position 0, and the look at the character before it would
    // then leave the list.
    if (w.isEmpty())
        return false;
    const std::string_view word(w.data(), static_cast<std::size_t>(w.size()));
    for (std::size_t at = SkippedDestinations.find(word); at != std::string_view::npos;
         at = SkippedDestinations.find(word, at + 1)) {
        // Only a whole entry counts: "foot" is found inside "footer" but has no blank after it, so
        // the search goes on. As the list starts and ends with a blank and a control word holds
        // only letters, both indexes stay inside it.
        if (SkippedDestinations[at - 1] == ' ' && SkippedDestinations[at + word.size()] == ' ')
            return true;
    }
    return false;
}

// Destinations that \* may mark and whose content this reader does use.
bool isKnownDestination(QByteArrayView w)
{
    return w == "fonttbl" || w == "colortbl" || w == "pict" || w == "shppict" || w == "fldrslt" ||
           isSkippedDestination(w);
}
} // namespace

bool RtfReader::isRtf(QByteArrayView data)
{
    qsizetype i = 0;
    while (i < data.size() &&
           (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.sliced(i).startsWith("{\\rtf");
}

bool RtfReader::insert(QByteArrayView data, QTextCursor &cursor, bool utf8Text)
{
    if (!isRtf(data))
        return false;
    RtfReader reader(cursor, utf8Text);
    reader.run(data);
    return true;
}

RtfReader::RtfReader(QTextCursor &cursor, bool utf8Text)
    : m_cursor(cursor)
    , m_utf8Text(utf8Text)
{
    m_groups.reserve(64);
    // The base group stands for the document's outer group. closeGroup() does not pop it, so top()
    // has an element at any time.
    m_groups.emplace_back();
}

void RtfReader::run(QByteArrayView data)
{
    RtfLexer lexer(data);
    // the outer group's brace opens the document; the brace that closes it ends it
    bool opened = false;
    for (;;) {
        const RtfLexer::Token t = lexer.next();
        if (t.kind == RtfLexer::Kind::End)
            break;
        // Everything before the first brace is dropped. That brace is not pushed, as the base
        // group is there already, so its closing brace finds a stack of one and sets m_done.
        if (!opened) {
            opened = t.kind == RtfLexer::Kind::GroupOpen;
            continue;
        }
        token(t);
        if (m_done)
            break;
    }
    // Input may stop without its last brace, so what is pending is written out here: bytes into
    // the run, the run into the document, then the format of the last paragraph. If no paragraph
    // word or paragraph end was read, the block at the cursor keeps its own format.
    flushBytes();
    flushRun();
    if (m_paraTouched)
        applyParagraph();
}

void RtfReader::token(const RtfLexer::Token &t)
{
    using K = RtfLexer::Kind;
    if (t.kind == K::GroupOpen || t.kind == K::GroupClose) {
        // Pending bytes are decoded before the stack changes, because their font and destination
        // are those of the group they were read in. A brace also ends the skipping of fallback
        // characters.
        flushBytes();
        m_skip = 0;
        if (t.kind == K::GroupOpen)
            openGroup();
        else
            closeGroup();
        return;
    }
    // A token other than text counts as one fallback character, and text counts by the byte: with
    // one left to skip, "?abc" yields "abc".
    if (m_skip > 0) {
        if (t.kind != K::Text) {
            --m_skip;
            return;
        }
        const qsizetype n = std::min<qsizetype>(m_skip, t.word.size());
        m_skip -= static_cast<int>(n);
        if (n < t.word.size())
            text(t.word.sliced(n));
        return;
    }
    // \* marks only the control word right after it
    if (t.kind != K::Word && !(t.kind == K::Symbol && t.symbol == '*'))
        top().ignorable = false;
    switch (t.kind) {
    case K::Text:
        text(t.word);
        break;
    case K::Hex:
        // Picture data is read as hex digits, so an escaped byte is spelled out again: 0xA7
        // becomes "a7".
        if (top().dest == Dest::Picture) {
            const char digits[] = {"0123456789abcdef"[t.hex >> 4], "0123456789abcdef"[t.hex & 15]};
            m_picture.addHexText(QByteArrayView(digits, 2));
        } else {
            // Escaped bytes are in the code page even when the text is UTF-8, so the two must not
            // share a buffer. Escapes in a row do stay together, which lets a two-byte character
            // reach the decoder whole.
            if (m_bytesUtf8)
                flushBytes();
            m_bytes.append(static_cast<char>(t.hex));
        }
        break;
    case K::Word:
        // The word may change the font and with it the code page, so earlier bytes are decoded
        // first.
        flushBytes();
        word(t);
        break;
    case K::Symbol:
        flushBytes();
        symbol(t.symbol);
        break;
    default:
        break;
    }
}

void RtfReader::openGroup()
{
    if (m_groups.size() >= MaxDepth) {
        ++m_overflow;
        return;
    }
    // Taken as a copy before the push, which may move the stack's storage.
    Group g = top();
    g.ignorable = false;
    m_groups.push_back(std::move(g));
}

void RtfReader::closeGroup()
{
    // The innermost braces close first, so groups that were only counted are used up before a kept
    // one is popped.
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    if (m_groups.size() <= 1) {
        m_done = true;
        return;
    }
    const Dest ended = top().dest;
    const Dest outer = m_groups[m_groups.size() - 2].dest;
    // Both calls come before the pop, since finishFont() still decodes by the font table's group.
    // Inner groups inherit the destination: a font entry may therefore end at any of them, and a
    // second call does nothing, but a picture is finished only by the group whose parent is not
    // part of it.
    if (ended == Dest::FontTable)
        finishFont();
    else if (ended == Dest::Picture && outer != Dest::Picture)
        finishPicture();
    m_groups.pop_back();
}

void RtfReader::word(const RtfLexer::Token &t)
{
    Group &g = top();
    const QByteArrayView w = t.word;
    const int param = t.param;
    const bool hasParam = t.hasParam;

    // Groups opened inside a skipped one inherit this destination and no word resets it, so
    // everything is passed over until the skipped group closes.
    if (g.dest == Dest::Skip)
        return;
    // the document's own group is never a destination, whatever a broken file says
    const bool inner = m_groups.size() > 1;
    // An unknown word after \* drops the group. A known one falls through: \*\shppict leaves the
    // group as text, so that the \pict inside it is found.
    if (g.ignorable) {
        g.ignorable = false;
        if (inner && !isKnownDestination(w)) {
            g.dest = Dest::Skip;
            return;
        }
    }
    if (w == "u") {
        unicode(param);
        m_skip = g.uc;
        return;
    }
    if (w == "uc") {
        g.uc = std::clamp(param, 0, 255);
        return;
    }
    if (w == "bin") {
        if (g.dest == Dest::Picture)
            m_picture.addBinary(t.binary);
        return;
    }
    if (inner && destinationWord(w))
        return;

    switch (g.dest) {
    case Dest::FontTable:
        // A new \f also ends the entry before it, so a table without separators does not run two
        // fonts together.
        if (w == "f") {
            finishFont();
            m_fontIndex = std::max(param, 0);
        } else if (w == "fcharset") {
            // A result of 0 leaves the entry without a code page, and codePage() then falls back
            // to the document's.
            if (const int cp = RtfCodePages::fromCharset(param))
                m_font.codePage = cp;
        } else if (w == "cpg" && param > 0) {
            m_font.codePage = param;
        }
        return;
    case Dest::ColorTable: {
        const int v = std::clamp(param, 0, 255);
        if (w == "red")
            m_colour.setRed(v);
        else if (w == "green")
            m_colour.setGreen(v);
        else if (w == "blue")
            m_colour.setBlue(v);
        else
            return;
        // Tells an explicit black from an entry that names no colour at all.
        m_colourGiven = true;
        return;
    }
    case Dest::Picture:
        m_picture.setWord(w, hasParam, param);
        return;
    default:
        break;
    }

    if (w == "ansicpg") {
        if (param > 0)
            m_ansiCodePage = param;
    } else if (w == "ansi") {
        m_ansiCodePage = 1252;
    } else if (w == "mac") {
        m_ansiCodePage = 10000;
    } else if (w == "pc") {
        m_ansiCodePage = 437;
    } else if (w == "pca") {
        m_ansiCodePage = 850;
    } else if (w == "deff") {
        m_defaultFont = std::max(param, 0);
    } else if (w == "par" || w == "sect" || w == "row") {
        endParagraph();
    } else if (w == "line") {
        appendText(QString(QChar::LineSeparator));
    } else if (w == "tab" || w == "cell" || w == "nestcell") {
        appendText(u"\t"_s);
    } else if (w == "emdash") {
        appendText(QString(QChar(0x2014)));
    } else if (w == "endash") {
        appendText(QString(QChar(0x2013)));
    } else if (w == "bullet") {
        appendText(QString(QChar(0x2022)));
    } else if (w == "lquote") {
        appendText(QString(QChar(0x2018)));
    } else if (w == "rquote") {
        appendText(QString(QChar(0x2019)));
    } else if (w == "ldblquote") {
        appendText(QString(QChar(0x201C)));
    } else if (w == "rdblquote") {
        appendText(QString(QChar(0x201D)));
    } else if (w == "emspace") {
        appendText(QString(QChar(0x2003)));
    } else if (w == "enspace") {
        // Character words are tried before paragraph words. A word neither knows is ignored, and
        // the text around it is kept.
        appendText(QString(QChar(0x2002)));
    } else if (!characterWord(w, hasParam, param)) {
        paragraphWord(w, hasParam, param);
    }
}

bool RtfReader::destinationWord(QByteArrayView w)
{
    Group &g = top();
    if (w == "fonttbl") {
        g.dest = Dest::FontTable;
        // Until the first \f there is no entry open, and names read then are not stored.
        m_fontIndex = -1;
    } else if (w == "colortbl") {
        g.dest = Dest::ColorTable;
        m_colours.clear();
        m_colour = QColor(0, 0, 0);
        m_colourGiven = false;
    } else if (w == "pict") {
        // The picture will be inserted straight at the cursor, so the text before it has to be in
        // the document by then.
        flushRun();
        g.dest = Dest::Picture;
        m_picture.begin();
    } else if (isSkippedDestination(w)) {
        g.dest = Dest::Skip;
    } else {
        return false;
    }
    return true;
}

void RtfReader::symbol(char c)
{
    Group &g = top();
    if (c == '*') {
        g.ignorable = true;
        return;
    }
    if (c == '\\' || c == '{' || c == '}') {
        // Passed through text() rather than appendText(), so that an escaped character can also be
        // part of a font name.
        const char b = c;
        text(QByteArrayView(&b, 1));
        return;
    }
    if (g.dest != Dest::Text)
        return;
    // A backslash before a line break ends the paragraph. With CR LF the lexer returns the CR as
    // the symbol and drops the LF, so only one paragraph ends.
    if (c == '~')
        appendText(QString(QChar::Nbsp));
    else if (c == '_')
        appendText(QString(QChar(0x2011)));
    else if (c == '\r' || c == '\n')
        endParagraph();
}

void RtfReader::text(QByteArrayView bytes)
{
    switch (top().dest) {
    case Dest::Text:
        for (char b : bytes) {
            // The buffer is decoded in one piece, so it is flushed whenever the encoding changes.
            // ASCII bytes count as code page text, and the bytes of one UTF-8 character, all 0x80
            // or above, stay together.
            const bool utf8 = m_utf8Text && static_cast<unsigned char>(b) >= 0x80;
            if (utf8 != m_bytesUtf8 && !m_bytes.isEmpty())
                flushBytes();
            m_bytesUtf8 = utf8;
            m_bytes.append(b);
        }
        break;
    case Dest::FontTable:
        // each ';' ends an entry; a loop, since a hostile table may hold millions of them
        for (qsizetype semi; (semi = bytes.indexOf(';')) >= 0; bytes = bytes.sliced(semi + 1)) {
            m_bytes.append(bytes.first(semi));
            finishFont();
        }
        m_bytes.append(bytes);
        break;
    case Dest::ColorTable:
        for (char b : bytes) {
            if (b != ';')
                continue;
            // An entry without components is stored as an invalid colour to keep the indexes
            // right: in "{\colortbl;\red255;}" index 0 means no colour and index 1 is red.
            m_colours.append(m_colourGiven ? m_colour : QColor());
            m_colour = QColor(0, 0, 0);
            m_colourGiven = false;
        }
        break;
    case Dest::Picture:
        m_picture.addHexText(bytes);
        break;
    case Dest::Skip:
        break;
    }
}

void RtfReader::unicode(int value)
{
    if (value < -32768 || value > 65535)
        return;
    const QChar c(static_cast<char16_t>(value < 0 ? value + 65536 : value));
    if (top().dest == Dest::Text)
        appendText(QStringView(&c, 1));
    else if (top().dest == Dest::FontTable && m_fontIndex >= 0)
        m_font.name.append(c);
}

} // namespace rt
