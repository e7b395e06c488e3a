// FNV-1a with 64 bits, and the pieces that hash the parts of a text on
// several threads and join them into the hash of the whole text.
//
// A step is hash = (hash xor byte) * prime. The xor changes only the hash's
// low byte, and the low byte of a product depends only on the low bytes of
// its factors. So the low byte after a part depends only on the low byte
// before it (lowByteMap tells how, for all 256 at once, without knowing where
// the part begins), and the hash after a part, from a hash h whose low byte is
// l, is (h - l) * prime^n + the part's hash from l, for a part of n bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::uint64_t fnvOffsetBasis = 0xCBF29CE484222325u;
inline constexpr std::uint64_t fnvPrime = 0x100000001B3u;

// The FNV-1a hash of `bytes`, going on from `hash`.
[[nodiscard]] std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t hash = fnvOffsetBasis);

// Sixteen lower-case hex digits.
[[nodiscard]] std::string hexDigits(std::uint64_t value);

// For each low byte of the hash before `bytes`, the low byte after them.
using LowByteMap = std::array<std::uint8_t, 256>;
[[nodiscard]] LowByteMap lowByteMap(std::string_view bytes);

// A text cut in parts of about one length, with the map of each part: from
// the low byte before the text, the maps tell where each part begins, and the
// parts are hashed side by side, each a chain of its own. One chain waits on
// every product; the processor has room for several.
struct FnvSplit {
  static constexpr std::size_t parts = 4;

  // The parts' maps, found side by side.
  [[nodiscard]] static FnvSplit of(std::string_view bytes);

  // The low byte after the whole text, from the low byte before it.
  [[nodiscard]] std::uint8_t lowByteAfter(std::uint8_t lowByte) const;
  // fnv1a64(bytes, hash).
  [[nodiscard]] std::uint64_t hash(std::uint64_t hash) const;

  std::string_view bytes;
  std::array<LowByteMap, parts> maps;
};

// A part of a text, hashed from the low byte the hash has where it begins.
struct FnvPart {
  std::uint8_t lowByte;       // of the hash before the part
  std::uint64_t fromLowByte;  // fnv1a64(part, lowByte)
  std::uint64_t primePower;   // fnvPrime to the part's length

  [[nodiscard]] static FnvPart of(std::string_view bytes, std::uint8_t lowByte);
  [[nodiscard]] static FnvPart of(const FnvSplit& split, std::uint8_t lowByte);
  // The hash after the part, from `hash` (whose low byte must be lowByte).
  [[nodiscard]] std::uint64_t after(std::uint64_t hash) const;
};
