#pragma once
// PNG files of images, through libpng. A picture of at most 256 colours (the
// colony has a handful) is written with a palette, one byte a pixel, which is
// several times smaller and faster to compress than 8-bit RGB, the form of
// pictures with more colours. The bytes depend only on the pixels, so the same
// picture gives the same file on every machine.

#include <string>

#include "platform/gdi/image.h"

namespace gdi {

// The PNG file of `image` in `bytes`; false (bytes empty) for a null image or
// when libpng fails.
[[nodiscard]] bool EncodePng(const Image& image, std::string& bytes);

}  // namespace gdi
