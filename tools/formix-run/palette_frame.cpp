#include "tools/formix-run/palette_frame.h"

#include <QImage>
#include <cstring>

int PaletteFrame::indexOf(QRgb colour) {
  if (lastIndex_ >= 0 && colour == lastColour_) return lastIndex_;
  std::size_t i = 0;
  while (i < used_ && palette_[i] != colour) ++i;
  if (i == used_) {
    if (used_ == paletteSize) return -1;
    palette_[used_++] = colour;  // FFmpeg's palette entries are 0xAARRGGBB, as QRgb
  }
  lastColour_ = colour;
  lastIndex_ = static_cast<int>(i);
  return lastIndex_;
}

bool PaletteFrame::fill(const QImage& picture, std::vector<unsigned char>& frame) {
  const QImage pixels = picture.format() == QImage::Format_RGB32
                            ? picture
                            : picture.convertToFormat(QImage::Format_RGB32);
  const auto width = static_cast<std::size_t>(pixels.width());
  const auto height = static_cast<std::size_t>(pixels.height());
  frame.resize(width * height + sizeof palette_);
  unsigned char* out = frame.data();
  for (std::size_t y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(static_cast<int>(y)));
    for (std::size_t x = 0; x < width; ++x) {
      const int index = indexOf(line[x] | 0xff000000u);  // opaque: no index is transparent
      if (index < 0) return false;
      *out++ = static_cast<unsigned char>(index);
    }
  }
  std::memcpy(out, palette_, sizeof palette_);
  return true;
}
