/*
 * Queries the image formats on a worker thread, which the destructor joins because destroying a
 * joinable std::thread terminates the program.
 */
#include "platform/ui/ImageFormatPreload.h"

#include <QImageReader>

namespace rt {

ImageFormatPreload::ImageFormatPreload()
    : m_thread([] { (void)QImageReader::supportedImageFormats(); })
{
}

ImageFormatPreload::~ImageFormatPreload()
{
    m_thread.join();
}

} // namespace rt
