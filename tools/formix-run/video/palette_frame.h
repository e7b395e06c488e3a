// The pictures of a GIF as FFmpeg's pal8 frames: one byte a pixel, then a
// palette of the pictures' own colours. The palette only grows, a colour
// keeps the index it was given, so nothing is lost while the whole video has
// at most 256 colours (the colony has a handful).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/image.h"

class PaletteFrame {
 public:
  static constexpr std::size_t paletteSize = 256;

  // `picture` as indices followed by the palette; false when it brings the
  // 257th colour.
  [[nodiscard]] bool fill(const gdi::Image& picture, std::vector<unsigned char>& frame);
  [[nodiscard]] std::size_t colours() const { return used_; }

 private:
  [[nodiscard]] int indexOf(gdi::Pixel colour);

  std::uint32_t palette_[paletteSize] = {};
  std::size_t used_ = 0;
  gdi::Pixel lastColour_ = 0;
  int lastIndex_ = -1;
};
