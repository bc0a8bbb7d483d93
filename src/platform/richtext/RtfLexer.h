#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace rt {

// Splits RTF bytes into tokens. Never reads past the end of its input, and keeps
// every number and every binary payload within what the input really holds, so
// hostile files cannot make it allocate or loop beyond their own size.
class RtfLexer
{
public:
    // The value of a hexadecimal digit, -1 for any other character.
    static int hexValue(char c);

    enum class Kind { End, GroupOpen, GroupClose, Word, Symbol, Hex, Text };

    struct Token
    {
        explicit Token(Kind k = Kind::End)
            : kind(k)
        {
        }
        Kind kind;
        QByteArrayView word; // Word: its letters (at most 32); Text: the bytes
        bool hasParam = false;
        int param = 0;   // clamped to the range of a 32-bit integer
        char symbol = 0; // Symbol: the character after the backslash
        unsigned char hex = 0;
        QByteArrayView binary; // Word "bin": the raw bytes it announced
    };

    explicit RtfLexer(QByteArrayView input)
        : m_in(input)
    {
    }

    Token next();
    qsizetype position() const { return m_pos; }

private:
    Token controlWord();

    QByteArrayView m_in;
    qsizetype m_pos = 0;
};

} // namespace rt
