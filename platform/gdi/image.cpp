#include "platform/gdi/image.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace gdi {

namespace {

// A failed allocation leaves the image null, so that a bitmap too large for
// the memory is refused like any other.
std::unique_ptr<Pixel[]> allocate(std::size_t count) {
  return std::unique_ptr<Pixel[]>(new (std::nothrow) Pixel[count]);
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
  if (!pixels_) {
    size_ = Size{};
    return;
  }
  std::memcpy(pixels_.get(), other.pixels_.get(), pixelCount() * sizeof(Pixel));
}

Image& Image::operator=(const Image& other) {
  if (this != &other) *this = Image(other);
  return *this;
}

Image::Image(Image&& other) noexcept
    : size_(std::exchange(other.size_, Size{})), pixels_(std::move(other.pixels_)) {}

Image& Image::operator=(Image&& other) noexcept {
  size_ = std::exchange(other.size_, Size{});
  pixels_ = std::move(other.pixels_);
  return *this;
}

void Image::fill(Pixel colour) {
  if (!pixels_) return;
  // White, the background of every paint pass, is one byte repeated.
  if (colour == whitePixel)
    std::memset(pixels_.get(), 0xFF, pixelCount() * sizeof(Pixel));
  else
    std::fill_n(pixels_.get(), pixelCount(), colour);
}

bool Image::operator==(const Image& other) const {
  if (size_ != other.size_) return false;
  if (isNull() || other.isNull()) return isNull() == other.isNull();
  return std::memcmp(pixels_.get(), other.pixels_.get(), pixelCount() * sizeof(Pixel)) == 0;
}

}  // namespace gdi
