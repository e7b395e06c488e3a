/*
 * Turns pictures into one-byte indices by looking each pixel up in a palette that is kept from
 * frame to frame.
 */
#include "tools/formix-run/video/palette_frame.h"

#include <cstring>

int PaletteFrame::indexOf(gdi::Pixel colour) {
  // Neighbouring pixels mostly repeat, so the last answer spares the search; -1 marks that there
  // is none yet.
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
  frame.resize(picture.pixelCount() + sizeof palette_);
  unsigned char* out = frame.data();
  for (int y = 0; y < picture.height(); ++y) {
    const gdi::Pixel* row = picture.row(y);
    for (int x = 0; x < picture.width(); ++x) {
      const int index = indexOf(row[x] | 0xff000000u);  // opaque: no index is transparent
      // The frame is then only partly written and must not be used.
      if (index < 0) return false;
      *out++ = static_cast<unsigned char>(index);
    }
  }
  std::memcpy(out, palette_, sizeof palette_);
  return true;
}
