/*
 * Turns an image into the bytes a PNG encoder compresses: one palette index a pixel while at most
 * 256 colours occur, otherwise red, green and blue bytes. The indexed form is tried first, and the
 * RGB form replaces whatever a failed try left in the rows.
 */
#include "platform/gdi/png/png_rows.h"

namespace gdi {
namespace {

// One byte a pixel and the colours in the order they first appear; false at
// the 257th colour.
bool toIndices(const Image& image, PngRows& rows) {
  int used = 0;
  Pixel last = 0;
  std::uint8_t lastIndex = 0;
  bool haveLast = false;
  rows.bytes.resize(image.pixelCount());
  std::uint8_t* out = rows.bytes.data();
  for (int y = 0; y < image.height(); ++y) {
    const Pixel* in = image.row(y);
    for (int x = 0; x < image.width(); ++x) {
      const Pixel colour = in[x];
      // Only a change of colour searches the palette: pixels A, A, B, A give 0, 0, 1, 0 with three
      // searches. Without haveLast, a first pixel of value 0 would match the initial last and
      // never enter the palette.
      if (!haveLast || colour != last) {
        int index = 0;
        while (index < used && rows.palette[static_cast<std::size_t>(index)] != colour) ++index;
        if (index == used) {
          // Indices 0 to 255 fill the byte, so a 257th colour ends the try with bytes partly
          // written.
          if (used == 256) return false;
          rows.palette[static_cast<std::size_t>(used++)] = colour;
        }
        last = colour;
        lastIndex = static_cast<std::uint8_t>(index);
        haveLast = true;
      }
      *out++ = lastIndex;
    }
  }
  rows.colours = used;
  rows.indexed = true;
  return true;
}

void toRgb(const Image& image, PngRows& rows) {
  // Grows the buffer from one byte a pixel to three; the loop then overwrites every leftover
  // index.
  rows.bytes.resize(image.pixelCount() * 3);
  std::uint8_t* out = rows.bytes.data();
  for (int y = 0; y < image.height(); ++y) {
    const Pixel* in = image.row(y);
    for (int x = 0; x < image.width(); ++x) {
      *out++ = static_cast<std::uint8_t>(in[x] >> 16);
      *out++ = static_cast<std::uint8_t>(in[x] >> 8);
      *out++ = static_cast<std::uint8_t>(in[x]);
    }
  }
  rows.indexed = false;
  rows.colours = 0;
}

}  // namespace

PngRows pngRowsOf(const Image& image) {
  PngRows rows;
  rows.width = image.width();
  rows.height = image.height();
  if (!toIndices(image, rows)) toRgb(image, rows);
  return rows;
}

}  // namespace gdi
