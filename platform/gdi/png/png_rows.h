// A picture's rows as a PNG file carries them: with at most 256 colours one
// palette index a pixel, the colours in the order they first appear; else RGB
// triples. What every PNG writer of ours starts from.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gdi/image.h"

namespace gdi {

struct PngRows {
  int width = 0;
  int height = 0;
  bool indexed = false;              // palette indices, else RGB triples
  std::vector<std::uint8_t> bytes;   // row after row
  std::array<Pixel, 256> palette{};  // of an indexed picture
  int colours = 0;

  [[nodiscard]] std::size_t stride() const {
    return static_cast<std::size_t>(width) * (indexed ? 1 : 3);
  }
};

// The rows of a picture that is not null.
[[nodiscard]] PngRows pngRowsOf(const Image& image);

}  // namespace gdi
