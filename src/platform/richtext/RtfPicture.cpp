/*
 * Gathers one picture's format, sizes and bytes while its group is read, and decodes them only
 * when image() is called. begin() must come first for each picture, since it resets all that the
 * previous one left. After that, words, hex text and binary data may arrive in any order.
 */
#include "platform/richtext/RtfPicture.h"

#include "platform/richtext/RtfLexer.h"

#include <algorithm>

namespace rt {

namespace {
// One picture may hold at most this much data; the rest of a larger one is dropped.
constexpr qsizetype MaxPictureBytes = 64 * 1024 * 1024;
constexpr qreal MaxSide = 20000; // document pixels
} // namespace

void RtfPicture::begin()
{
    *this = RtfPicture();
}

bool RtfPicture::setWord(QByteArrayView word, bool hasParam, int param)
{
    // A missing parameter counts as 0, which the clamps turn into no goal size, or into a scale of
    // 1 percent.
    const int value = hasParam ? param : 0;
    if (word == "pngblip")
        m_format = Format::Png;
    else if (word == "jpegblip")
        m_format = Format::Jpeg;
    else if (word == "picwgoal")
        m_goalWidth = std::clamp(value, 0, 1 << 24);
    else if (word == "pichgoal")
        m_goalHeight = std::clamp(value, 0, 1 << 24);
    else if (word == "picscalex")
        m_scaleX = std::clamp(value, 1, 10000);
    else if (word == "picscaley")
        m_scaleY = std::clamp(value, 1, 10000);
    else if (word == "wmetafile" || word == "emfblip" || word == "macpict" || word == "dibitmap" ||
             word == "wbitmap" || word == "pmmetafile")
        m_format = Format::None;
    else
        return false;
    return true;
}

void RtfPicture::addHexText(QByteArrayView text)
{
    for (char c : text) {
        const int v = RtfLexer::hexValue(c);
        if (v < 0)
            continue;
        // A first digit waits here across calls, so a byte may be split between two text tokens,
        // for example by a line break. The digits 8 and 9 give 8 * 16 + 9 = 137.
        if (m_nibble < 0) {
            m_nibble = v;
        } else {
            if (m_data.size() < MaxPictureBytes)
                m_data.append(static_cast<char>(m_nibble * 16 + v));
            m_nibble = -1;
        }
    }
}

void RtfPicture::addBinary(QByteArrayView data)
{
    // The room cannot be negative, as both ways of adding data stop at the limit.
    const qsizetype room = MaxPictureBytes - m_data.size();
    m_data.append(data.first(std::min(room, data.size())));
}

QImage RtfPicture::image() const
{
    if (m_format == Format::None || m_data.isEmpty())
        return {};
    QImage img;
    img.loadFromData(m_data, m_format == Format::Png ? "PNG" : "JPEG");
    return img;
}

QSizeF RtfPicture::displaySize(const QImage &image) const
{
    // With 1440 twips and 96 pixels to the inch, 15 twips make a pixel: a goal width of 3000 at 50
    // percent gives 200 and then 100 pixels. Without a goal, the image's own size is scaled.
    qreal w = m_goalWidth > 0 ? m_goalWidth / 15.0 : image.width();
    qreal h = m_goalHeight > 0 ? m_goalHeight / 15.0 : image.height();
    w = w * m_scaleX / 100.0;
    h = h * m_scaleY / 100.0;
    return {std::clamp<qreal>(w, 1, MaxSide), std::clamp<qreal>(h, 1, MaxSide)};
}

} // namespace rt
