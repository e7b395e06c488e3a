#pragma once
// A picture of 32-bit pixels, row after row without gaps: the pixels of
// bitmaps and window surfaces. A pixel is 0xFFRRGGBB (opaque, red in the
// third byte), the layout the desktop shows directly and video encoders read
// as "bgr0"; COLORREF has red in the low byte, so colours are converted at the
// drawing calls.
//
// A picture of one colour is kept as that colour and one row of it to read:
// its memory is taken but not touched until the first change (a write through
// a writable row) fills it. So the headless windows of a run that takes no
// pictures cost no pixel memory, and a new bitmap nothing until drawn on.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gdi/geometry.h"
#include "platform/gdi/types.h"

namespace gdi {

using Pixel = std::uint32_t;

inline constexpr Pixel whitePixel = 0xFFFFFFFFu;
inline constexpr Pixel blackPixel = 0xFF000000u;

[[nodiscard]] constexpr Pixel toPixel(COLORREF c) {
  return 0xFF000000u | (Pixel{GetRValue(c)} << 16) | (Pixel{GetGValue(c)} << 8) | GetBValue(c);
}
[[nodiscard]] constexpr COLORREF toColour(Pixel p) {
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

class Image {
 public:
  // The null image: no pixels.
  Image() = default;
  // Every pixel `colour`; the null image when the memory cannot be had.
  Image(Size size, Pixel colour);
  Image(const Image& other);
  Image& operator=(const Image& other);
  Image(Image&& other) noexcept;
  Image& operator=(Image&& other) noexcept;
  ~Image() = default;

  [[nodiscard]] bool isNull() const { return !pixels_; }
  [[nodiscard]] Size size() const { return size_; }
  [[nodiscard]] int width() const { return size_.width; }
  [[nodiscard]] int height() const { return size_.height; }
  [[nodiscard]] Rect rect() const { return Rect::sized(Point{}, size_); }
  [[nodiscard]] std::size_t bytesPerLine() const {
    return static_cast<std::size_t>(size_.width) * sizeof(Pixel);
  }
  [[nodiscard]] std::size_t pixelCount() const {
    return static_cast<std::size_t>(size_.width) * static_cast<std::size_t>(size_.height);
  }

  // Of one colour, its pixels not yet written.
  [[nodiscard]] bool isUniform() const { return row_ != nullptr; }
  // The colour of a uniform image.
  [[nodiscard]] Pixel uniformColour() const { return row_[0]; }

  // Row y to read, 0 <= y < height().
  [[nodiscard]] const Pixel* row(int y) const {
    return row_ ? row_.get() : pixels_.get() + offset(y);
  }
  // Row y to change; a uniform image fills its pixels first.
  [[nodiscard]] Pixel* row(int y) {
    if (row_) materialise();
    return pixels_.get() + offset(y);
  }
  // Every pixel, row after row; null while the image is uniform.
  [[nodiscard]] const Pixel* data() const { return row_ ? nullptr : pixels_.get(); }
  // The pixel at (x, y), which must lie inside.
  [[nodiscard]] Pixel pixel(int x, int y) const { return row(y)[x]; }
  // Every pixel `colour`: the image becomes uniform.
  void fill(Pixel colour);

  // Same size, same pixels.
  [[nodiscard]] bool operator==(const Image& other) const;

 private:
  [[nodiscard]] std::size_t offset(int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.width);
  }
  void materialise();

  Size size_;
  std::unique_ptr<Pixel[]> pixels_;  // every pixel; not written while uniform
  std::unique_ptr<Pixel[]> row_;     // one row of the colour, while uniform
};

}  // namespace gdi
