#include "platform/gdi/image.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace gdi {

namespace {

// Not written: the pages of a large picture stay untouched until drawn on. A
// failed allocation leaves the image null, so that a bitmap too large for the
// memory is refused like any other.
std::unique_ptr<Pixel[]> allocate(std::size_t count) {
  return std::unique_ptr<Pixel[]>(new (std::nothrow) Pixel[count]);
}

void fillPixels(Pixel* pixels, std::size_t count, Pixel colour) {
  // White, the background of every paint pass, is one byte repeated.
  if (colour == whitePixel)
    std::memset(pixels, 0xFF, count * sizeof(Pixel));
  else
    std::fill_n(pixels, count, colour);
}

}  // namespace

Image::Image(Size size, Pixel colour) {
  if (size.isEmpty()) return;
  size_ = size;
  pixels_ = allocate(pixelCount());
  if (!pixels_) {
    size_ = Size{};
    return;
  }
  fill(colour);
}

Image::Image(const Image& other) : size_(other.size_) {
  if (other.isNull()) return;
  pixels_ = allocate(pixelCount());
  if (!pixels_)
    size_ = Size{};
  else if (other.isUniform())
    fill(other.uniformColour());
  else
    std::memcpy(pixels_.get(), other.pixels_.get(), pixelCount() * sizeof(Pixel));
}

// Into pixels of the same size, the copy reuses them: a picture copied again
// and again (each frame's, for its encoder) then takes no fresh memory, whose
// every page would fault on first touch.
Image& Image::operator=(const Image& other) {
  if (this == &other) return *this;
  if (!pixels_ || other.isNull() || size_ != other.size_) return *this = Image(other);
  if (other.isUniform()) {
    fill(other.uniformColour());
  } else {
    std::memcpy(pixels_.get(), other.pixels_.get(), pixelCount() * sizeof(Pixel));
    row_.reset();
  }
  return *this;
}

Image::Image(Image&& other) noexcept
    : size_(std::exchange(other.size_, Size{})),
      pixels_(std::move(other.pixels_)),
      row_(std::move(other.row_)) {}

Image& Image::operator=(Image&& other) noexcept {
  size_ = std::exchange(other.size_, Size{});
  pixels_ = std::move(other.pixels_);
  row_ = std::move(other.row_);
  return *this;
}

void Image::materialise() {
  fillPixels(pixels_.get(), pixelCount(), uniformColour());
  row_.reset();
}

void Image::fill(Pixel colour) {
  if (isNull()) return;
  if (!row_) row_ = allocate(static_cast<std::size_t>(size_.width));
  if (row_)
    fillPixels(row_.get(), static_cast<std::size_t>(size_.width), colour);
  else  // no room for the row: the pixels themselves, then
    fillPixels(pixels_.get(), pixelCount(), colour);
}

bool Image::operator==(const Image& other) const {
  if (size_ != other.size_ || isNull() != other.isNull()) return false;
  if (isNull()) return true;
  if (isUniform() && other.isUniform()) return uniformColour() == other.uniformColour();
  if (!isUniform() && !other.isUniform())
    return std::memcmp(pixels_.get(), other.pixels_.get(), pixelCount() * sizeof(Pixel)) == 0;
  for (int y = 0; y < size_.height; ++y)
    if (std::memcmp(row(y), other.row(y), bytesPerLine()) != 0) return false;
  return true;
}

}  // namespace gdi
