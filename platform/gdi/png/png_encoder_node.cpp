// The PNG writer of the web build, whose tools run under Node: the chunks are
// ours, the deflate stream Node's zlib, at the level libpng is given in the
// other builds. Every row is unfiltered. Outside Node there is no zlib, and
// EncodePng fails.
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/gdi/png/png_encoder.h"
#include "platform/gdi/png/png_rows.h"

// Deflates `size` bytes at `data` into a buffer of malloc's, whose address it
// answers and whose length it writes at `length`; null where Node's zlib is
// not to be had.
// clang-format off
EM_JS(std::uint8_t*, deflateWithNodeZlib, (const std::uint8_t* data, int size, int level,
                                           int* length), {
  if (typeof process !== "object" || typeof require !== "function") return 0;
  const packed = require("zlib").deflateSync(HEAPU8.subarray(data, data + size), {level: level});
  const out = _malloc(packed.length);
  if (!out) return 0;
  HEAPU8.set(packed, out);
  HEAP32[length >> 2] = packed.length;
  return out;
});
// clang-format on

namespace gdi {
namespace {

constexpr int compressionLevel = 1;

std::uint32_t crcOf(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> entries{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
    return entries;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes)
    crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void appendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void appendChunk(std::string& out, const char* type, std::string_view data) {
  appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeStart = out.size();
  out.append(type, 4);
  out.append(data);
  appendBigEndian(out, crcOf(std::string_view(out).substr(typeStart)));
}

// Every row behind its filter byte, 0: no filter.
std::string unfilteredRows(const PngRows& rows) {
  std::string data;
  data.reserve((rows.stride() + 1) * static_cast<std::size_t>(rows.height));
  for (int y = 0; y < rows.height; ++y) {
    data += '\0';
    data.append(reinterpret_cast<const char*>(rows.bytes.data()) +
                    static_cast<std::size_t>(y) * rows.stride(),
                rows.stride());
  }
  return data;
}

}  // namespace

bool EncodePng(const Image& image, std::string& bytes) {
  bytes.clear();
  if (image.isNull()) return false;
  const PngRows rows = pngRowsOf(image);
  const std::string raw = unfilteredRows(rows);
  int length = 0;
  std::uint8_t* packed =
      deflateWithNodeZlib(reinterpret_cast<const std::uint8_t*>(raw.data()),
                          static_cast<int>(raw.size()), compressionLevel, &length);
  if (!packed) return false;
  std::string header;
  appendBigEndian(header, static_cast<std::uint32_t>(rows.width));
  appendBigEndian(header, static_cast<std::uint32_t>(rows.height));
  header += '\x08';                          // bits per sample
  header += rows.indexed ? '\x03' : '\x02';  // palette, or RGB
  header.append(3, '\0');                    // deflate, adaptive filtering, no interlace
  bytes = "\x89PNG\r\n\x1a\n";
  appendChunk(bytes, "IHDR", header);
  if (rows.indexed) {
    std::string palette;
    for (int i = 0; i < rows.colours; ++i) {
      const Pixel colour = rows.palette[static_cast<std::size_t>(i)];
      palette += static_cast<char>(colour >> 16);
      palette += static_cast<char>(colour >> 8);
      palette += static_cast<char>(colour);
    }
    appendChunk(bytes, "PLTE", palette);
  }
  appendChunk(
      bytes, "IDAT",
      std::string_view(reinterpret_cast<const char*>(packed), static_cast<std::size_t>(length)));
  std::free(packed);
  appendChunk(bytes, "IEND", {});
  return true;
}

}  // namespace gdi
