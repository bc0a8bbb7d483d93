#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>

namespace rt {

// The picture of one \pict group: its format, sizes and data as they arrive.
// Only PNG and JPEG pictures become images; the others are dropped, like the
// metafile fallbacks word processors write beside them.
class RtfPicture
{
public:
    void begin();
    // A control word inside the group; returns false when it is not a picture word.
    bool setWord(QByteArrayView word, bool hasParam, int param);
    void addHexText(QByteArrayView text);
    void addBinary(QByteArrayView data);

    // The decoded image, or a null image when the picture cannot be shown.
    QImage image() const;
    // The size to show `image` at, in document pixels (96 per inch).
    QSizeF displaySize(const QImage &image) const;

private:
    enum class Format { None, Png, Jpeg };

    Format m_format = Format::None;
    QByteArray m_data;
    int m_nibble = -1;
    int m_goalWidth = 0; // twips
    int m_goalHeight = 0;
    int m_scaleX = 100; // percent
    int m_scaleY = 100;
};

} // namespace rt
