#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextImageFormat;

namespace rt {

// Writes a range of a QTextDocument as RTF that word processors read: a font and
// a colour table, every non-ASCII character as \uN with an ASCII fallback, the
// character and paragraph formatting this system edits, and pictures as PNG.
class RtfWriter
{
public:
    explicit RtfWriter(const QTextDocument *document);

    // The characters from `from` up to `to` (document positions); the whole
    // document when `to` is negative.
    QByteArray write(int from = 0, int to = -1);

private:
    void writeBlock(const QTextBlock &block, int from, int to);
    void writeRun(const QTextCharFormat &format, const QString &text);
    void writeImage(const QTextImageFormat &format);
    void writeText(const QString &text);
    int fontIndex(const QString &family);
    int colourIndex(const QColor &colour);
    QByteArray header() const;

    const QTextDocument *m_doc;
    QByteArray m_body;
    QStringList m_fonts;
    QList<QColor> m_colours;
};

} // namespace rt
