#include "tools/formix-run/palette_frame.h"

#include <cstring>

int PaletteFrame::indexOf(gdi::Pixel colour) {
  if (lastIndex_ >= 0 && colour == lastColour_) return lastIndex_;
  std::size_t i = 0;
  while (i < used_ && palette_[i] != colour) ++i;
  if (i == used_) {
    if (used_ == paletteSize) return -1;
    palette_[used_++] = colour;  // FFmpeg's palette entries are 0xAARRGGBB, as pixels
  }
  lastColour_ = colour;
  lastIndex_ = static_cast<int>(i);
  return lastIndex_;
}

bool PaletteFrame::fill(const gdi::Image& picture, std::vector<unsigned char>& frame) {
  const std::size_t count = picture.pixelCount();
  frame.resize(count + sizeof palette_);
  unsigned char* out = frame.data();
  const gdi::Pixel* pixels = picture.data();
  for (std::size_t i = 0; i < count; ++i) {
    const int index = indexOf(pixels[i] | 0xff000000u);  // opaque: no index is transparent
    if (index < 0) return false;
    *out++ = static_cast<unsigned char>(index);
  }
  std::memcpy(out, palette_, sizeof palette_);
  return true;
}
