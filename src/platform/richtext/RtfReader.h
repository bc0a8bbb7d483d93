#pragma once

#include "platform/richtext/RtfCodePages.h"
#include "platform/richtext/RtfLexer.h"
#include "platform/richtext/RtfPicture.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextOption>

#include <vector>

namespace rt {

// Reads an RTF document into a QTextDocument at a cursor: the text with its
// character and paragraph formatting, and its PNG and JPEG pictures. What it
// does not know it skips, keeping the text around it. It reads any input to its
// end in one pass and never fails once the input starts like RTF.
class RtfReader
{
public:
    // Whether `data` starts like an RTF document ("{\rtf", blanks before it allowed).
    static bool isRtf(QByteArrayView data);

    // Inserts the document at `cursor`, which ends up after it. Returns false, and
    // inserts nothing, when `data` is no RTF. With `utf8Text` the bytes of the text
    // itself (not its \'hh escapes) are UTF-8, as in RTF held in a Unicode string.
    static bool insert(QByteArrayView data, QTextCursor &cursor, bool utf8Text = false);

private:
    enum class Dest { Text, Skip, FontTable, ColorTable, Picture };

    // The text classes a run may be declared as: \loch (the default), \hich, \dbch,
    // and complex script (\rtlch or \fcs1). Writers such as LibreOffice give each
    // class its own font, size, bold and italic.
    enum Script : unsigned char { Low, High, Double, Complex, ScriptCount };

    // What one class other than Low sets for itself; -1 (0 for size): take Low's value.
    struct ScriptProps
    {
        int font = -1;
        int size = 0;
        signed char bold = -1;
        signed char italic = -1;
        bool operator==(const ScriptProps &) const = default;
    };

    struct CharProps
    {
        int font = -1; // -1: the document's default font
        int size = 0;  // half points; 0: not given
        int fg = -1;
        int bg = -1;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        // the class selected by \loch/\hich/\dbch, and whether \rtlch or \fcs1 overrides it
        Script bytes = Low;
        bool complex = false;
        ScriptProps other[ScriptCount]; // Low's are the fields above
        bool operator==(const CharProps &) const = default;

        Script script() const { return complex ? Complex : bytes; }
        // the properties text of the selected class is shown with
        CharProps effective() const;
    };
    struct ParaProps
    {
        Qt::Alignment align = Qt::AlignLeft;
        int left = 0, right = 0, first = 0, before = 0, after = 0; // twips
        QList<QTextOption::Tab> tabs;
        QTextOption::TabType nextTabType = QTextOption::LeftTab;
    };
    struct Group
    {
        CharProps chr;
        ParaProps para;
        int uc = 1;
        Dest dest = Dest::Text;
        bool ignorable = false; // \* seen: an unknown destination word skips the group
    };
    struct Font
    {
        QString name;
        int codePage = 0;
    };

    RtfReader(QTextCursor &cursor, bool utf8Text);
    void run(QByteArrayView data);

    void token(const RtfLexer::Token &t);
    void openGroup();
    void closeGroup();
    void word(const RtfLexer::Token &t);
    bool destinationWord(QByteArrayView w);
    bool characterWord(QByteArrayView w, bool hasParam, int param);
    bool scriptWord(QByteArrayView w, bool hasParam, int param);
    bool paragraphWord(QByteArrayView w, bool hasParam, int param);
    void symbol(char c);
    void text(QByteArrayView bytes);
    void unicode(int value);

    void flushBytes();
    void appendText(QStringView s);
    void flushRun();
    void endParagraph();
    void applyParagraph();
    void finishFont();
    void finishPicture();

    int codePage() const;
    QTextCharFormat charFormat(const CharProps &p) const;
    QColor colour(int index) const;

    Group &top() { return m_groups.back(); }
    const Group &top() const { return m_groups.back(); }

    QTextCursor &m_cursor;
    const bool m_utf8Text;
    RtfCodePages m_codePages;

    std::vector<Group> m_groups;
    int m_overflow = 0; // groups nested past the depth that is kept
    bool m_done = false;
    int m_skip = 0; // fallback characters still to skip after \uN

    int m_ansiCodePage = 1252;
    int m_defaultFont = -1;
    QHash<int, Font> m_fonts;
    int m_fontIndex = -1; // the font-table entry being read
    Font m_font;
    QList<QColor> m_colours;
    QColor m_colour;
    bool m_colourGiven = false;
    RtfPicture m_picture;

    QByteArray m_bytes; // 8-bit text not yet decoded
    bool m_bytesUtf8 = false;
    QString m_run; // decoded text not yet inserted, all in m_runProps
    CharProps m_runProps;
    bool m_paraTouched = false;
};

} // namespace rt
