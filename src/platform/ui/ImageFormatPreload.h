#pragma once

#include <thread>

namespace rt {

// Loads the image format plugins on a thread of its own, beside the making of
// the first window. The first picture read with its format guessed (the style's
// own icons of the menu bar are the first) asks every plugin whether it reads
// it, and the plugins are loaded then; loaded here first, they are only looked
// up. Make it once the application object exists; it is finished when destroyed,
// which has to happen before the application object goes.
class ImageFormatPreload
{
public:
    ImageFormatPreload();
    ~ImageFormatPreload();
    ImageFormatPreload(const ImageFormatPreload &) = delete;
    ImageFormatPreload &operator=(const ImageFormatPreload &) = delete;

private:
    std::thread m_thread;
};

} // namespace rt
