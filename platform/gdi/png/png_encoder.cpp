#include "platform/gdi/png/png_encoder.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <new>
#include <string>

#include "platform/gdi/png/png_rows.h"

namespace gdi {

namespace {

// Fast deflate: a frame compresses in about a millisecond, and the files of
// the colony's few flat colours stay small.
constexpr int compressionLevel = 1;

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  try {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");  // no exception may cross libpng's C frames
  }
}

void flushNothing(png_structp) {}

// libpng's failures end in EncodePng's answer; its own lines on the standard
// error stream would be a second message beside the caller's.
void quietly(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietWarning(png_structp, png_const_charp) {}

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
    std::array<png_color, 256> palette{};
    for (int i = 0; i < rows.colours; ++i) {
      const Pixel colour = rows.palette[static_cast<std::size_t>(i)];
      palette[static_cast<std::size_t>(i)] =
          png_color{static_cast<png_byte>(colour >> 16), static_cast<png_byte>(colour >> 8),
                    static_cast<png_byte>(colour)};
    }
    png_set_PLTE(png, info, palette.data(), rows.colours);
    // Indices of flat colours compress best unfiltered.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  }
  png_write_info(png, info);
  for (int y = 0; y < rows.height; ++y)
    png_write_row(png, rows.bytes.data() + static_cast<std::size_t>(y) * rows.stride());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool EncodePng(const Image& image, std::string& bytes) {
  bytes.clear();
  if (image.isNull()) return false;
  if (writePng(pngRowsOf(image), &bytes)) return true;
  bytes.clear();
  return false;
}

}  // namespace gdi
