#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace dos {

// A character set of a magnetic stripe track: each character is
// bitsPerChar - 1 value bits (least significant first) and an odd parity bit;
// the value of a text character is its code minus asciiBase.
struct StripeCharacterSet {
  int bitsPerChar = 5;
  int asciiBase = 48;
  char startSentinel = ';';
  char endSentinel = '?';
};

// The two sets of the tracks of ISO/IEC 7811: numeric (tracks 2 and 3) and
// alphanumeric (track 1).
inline constexpr StripeCharacterSet fiveBitSet{5, 48, ';', '?'};
inline constexpr StripeCharacterSet sevenBitSet{7, 32, '%', '?'};

using StripeBits = std::vector<std::uint8_t>;

// The bits a card with this track text carries: twenty zero bits, the
// characters, after the (first) end sentinel the longitudinal check character
// (value bits: exclusive or of the characters from the start sentinel, or the
// text's start when there is none, to the end sentinel; then its own odd
// parity bit), and twenty zero bits.
// Returns nothing and sets `badCharacter` for a character outside the set.
[[nodiscard]] std::optional<StripeBits> encodeTrack(std::string_view text,
                                                    const StripeCharacterSet& set,
                                                    char& badCharacter);

}  // namespace dos
