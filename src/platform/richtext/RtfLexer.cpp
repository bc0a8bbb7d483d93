/*
 * Turns a byte view into tokens, one for each call of next(), until the input is used up and a
 * default End token comes back. The whole state is a position that moves forward. Text, words and
 * payloads are views into the input, so the input's bytes must outlive the tokens. next() deals
 * with braces, line breaks, escapes and plain text itself and hands a backslash followed by a
 * letter to controlWord().
 */
#include "platform/richtext/RtfLexer.h"

#include <algorithm>
#include <limits>

namespace rt {

namespace {
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
constexpr qsizetype MaxWordLength = 32;
} // namespace

int RtfLexer::hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

RtfLexer::Token RtfLexer::next()
{
    const qsizetype n = m_in.size();
    while (m_pos < n) {
        const char c = m_in[m_pos];
        if (c == '{') {
            ++m_pos;
            return Token{Kind::GroupOpen};
        }
        if (c == '}') {
            ++m_pos;
            return Token{Kind::GroupClose};
        }
        if (c == '\r' || c == '\n') {
            ++m_pos;
            continue;
        }
        if (c == '\\') {
            // A backslash as the very last byte has nothing to escape, so it is dropped and the
            // input ends.
            if (m_pos + 1 >= n) {
                m_pos = n;
                break;
            }
            const char d = m_in[m_pos + 1];
            if (isLetter(d)) {
                ++m_pos;
                return controlWord();
            }
            if (d == '\'') {
                m_pos += 2;
                int value = 0;
                int digits = 0;
                // Takes one or two digits: \'e9 gives 14 * 16 + 9 = 233, while \'e before a blank
                // gives 14.
                while (digits < 2 && m_pos < n && hexValue(m_in[m_pos]) >= 0) {
                    value = value * 16 + hexValue(m_in[m_pos]);
                    ++m_pos;
                    ++digits;
                }
                if (digits == 0)
                    continue; // a broken escape: what follows is read as text
                Token t{Kind::Hex};
                t.hex = static_cast<unsigned char>(value);
                return t;
            }
            m_pos += 2;
            Token t{Kind::Symbol};
            t.symbol = d;
            return t;
        }
        // The byte here is none of the delimiters handled above, so the run holds at least one
        // byte and the position moves on.
        const qsizetype start = m_pos;
        while (m_pos < n) {
            const char t = m_in[m_pos];
            if (t == '{' || t == '}' || t == '\\' || t == '\r' || t == '\n')
                break;
            ++m_pos;
        }
        Token t{Kind::Text};
        t.word = m_in.sliced(start, m_pos - start);
        return t;
    }
    return Token();
}

RtfLexer::Token RtfLexer::controlWord()
{
    const qsizetype n = m_in.size();
    const qsizetype start = m_pos;
    while (m_pos < n && isLetter(m_in[m_pos]))
        ++m_pos;
    Token t{Kind::Word};
    // Only the view is cut to the limit; the position is already past all the letters, so the
    // surplus does not turn up as text.
    t.word = m_in.sliced(start, std::min(m_pos - start, MaxWordLength));

    bool negative = false;
    // A minus is a sign only with a digit behind it; otherwise it stays in the input as text.
    if (m_pos + 1 < n && m_in[m_pos] == '-' && isDigit(m_in[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    if (m_pos < n && isDigit(m_in[m_pos])) {
        long long value = 0;
        while (m_pos < n && isDigit(m_in[m_pos])) {
            // Growth stops once the value exceeds the int range, which keeps it far inside a long
            // long, but the remaining digits are still consumed.
            if (value <= std::numeric_limits<int>::max())
                value = value * 10 + (m_in[m_pos] - '0');
            ++m_pos;
        }
        if (negative)
            value = -value;
        value = std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max());
        t.hasParam = true;
        t.param = static_cast<int>(value);
    }
    // One blank belongs to the word as its delimiter; a second one is document text.
    if (m_pos < n && m_in[m_pos] == ' ')
        ++m_pos;

    // The payload starts after that delimiter and is taken whole, because braces and backslashes
    // inside it are data and must not be read as tokens.
    if (t.word == "bin" && t.hasParam && t.param > 0) {
        const qsizetype length = std::min<qsizetype>(t.param, n - m_pos);
        t.binary = m_in.sliced(m_pos, length);
        m_pos += length;
    }
    return t;
}

} // namespace rt
