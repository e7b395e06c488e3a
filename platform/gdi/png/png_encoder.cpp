#include "platform/gdi/png/png_encoder.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace gdi {

namespace {

// Fast deflate: a frame compresses in about a millisecond, and the files of
// the colony's few flat colours stay small.
constexpr int compressionLevel = 1;

// The rows of a picture as libpng takes them.
struct PngRows {
  int width = 0;
  int height = 0;
  bool indexed = false;                // palette indices, else RGB triples
  std::vector<std::uint8_t> bytes;     // row after row
  std::array<png_color, 256> palette;  // of an indexed picture
  int colours = 0;
};

// One byte a pixel and the colours in the order they first appear; false at
// the 257th colour.
bool toIndices(const Image& image, PngRows& rows) {
  std::array<Pixel, 256> seen{};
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
      if (!haveLast || colour != last) {
        int index = 0;
        while (index < used && seen[static_cast<std::size_t>(index)] != colour) ++index;
        if (index == used) {
          if (used == 256) return false;
          seen[static_cast<std::size_t>(used++)] = colour;
        }
        last = colour;
        lastIndex = static_cast<std::uint8_t>(index);
        haveLast = true;
      }
      *out++ = lastIndex;
    }
  }
  for (int i = 0; i < used; ++i) {
    const Pixel colour = seen[static_cast<std::size_t>(i)];
    rows.palette[static_cast<std::size_t>(i)] =
        png_color{static_cast<png_byte>(colour >> 16), static_cast<png_byte>(colour >> 8),
                  static_cast<png_byte>(colour)};
  }
  rows.colours = used;
  rows.indexed = true;
  return true;
}

void toRgb(const Image& image, PngRows& rows) {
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
}

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  try {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");  // no exception may cross libpng's C frames
  }
}

// libpng's failures end in EncodePng's answer; its own lines on the standard
// error stream would be a second message beside the caller's.
void quietly(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietWarning(png_structp, png_const_charp) {}

void flushNothing(png_structp) {}

// libpng leaves by longjmp when it fails: nothing in this frame needs its
// destructor run, and what the jump could skip lives in the caller's.
bool writePng(const PngRows& rows, std::string* bytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietly, quietWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, bytes, appendBytes, flushNothing);
  png_set_compression_level(png, compressionLevel);
  png_set_IHDR(png, info, static_cast<png_uint_32>(rows.width),
               static_cast<png_uint_32>(rows.height), 8,
               rows.indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (rows.indexed) {
    png_set_PLTE(png, info, rows.palette.data(), rows.colours);
    // Indices of flat colours compress best unfiltered.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  }
  png_write_info(png, info);
  const std::size_t stride = static_cast<std::size_t>(rows.width) * (rows.indexed ? 1 : 3);
  for (int y = 0; y < rows.height; ++y)
    png_write_row(png, rows.bytes.data() + static_cast<std::size_t>(y) * stride);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool EncodePng(const Image& image, std::string& bytes) {
  bytes.clear();
  if (image.isNull()) return false;
  PngRows rows;
  rows.width = image.width();
  rows.height = image.height();
  if (!toIndices(image, rows)) toRgb(image, rows);
  if (writePng(rows, &bytes)) return true;
  bytes.clear();
  return false;
}

}  // namespace gdi
