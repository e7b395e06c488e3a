#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace magcard {
struct CardLayout;
}

// One swipe read as magcard reads a capture, in a chosen character set and
// direction, with what the dialogue does not show: where the parity errors
// are and whether the longitudinal check character agrees.
namespace magcard::decode {

enum class Direction { forward, backward };

enum class CheckCharacter {
  agrees,  // the exclusive or of the characters, with its own odd parity
  differs,
  // No end sentinel; the swipe ends right after it; or only zero bits follow
  // it, which no check character gives, since its parity makes it hold a one.
  missing,
};

struct TrackReading {
  int bitsPerChar = 5;
  Direction direction = Direction::forward;
  int bitCount = 0;  // bits read, at most a capture's capacity
  // As magcard's decoding sets them, in the order of this reading.
  int startPosition = 0;
  int endPosition = 0;
  std::string text;               // both sentinels included; empty without an end sentinel
  std::vector<int> parityErrors;  // numbers of the characters, 1 for the start sentinel
  CheckCharacter check = CheckCharacter::missing;
  int checkRead = 0;                   // the check character's value, unless it is missing
  int checkComputed = 0;               // the value the characters give
  const CardLayout* layout = nullptr;  // of a known card code
  int cardCode = 0;
  // One-bits outside the track (before the start sentinel, after the check
  // character): a real track has only clocking zeros there, a track found by
  // chance inside another's data has many.
  int strayOnes = 0;

  [[nodiscard]] bool decoded() const { return endPosition != 0; }
  // The text character of a value in this reading's set.
  [[nodiscard]] char characterOf(int value) const {
    return static_cast<char>(value + (bitsPerChar == 7 ? 32 : 48));
  }
  // Position in this reading of the first bit of character `number`.
  [[nodiscard]] int characterPosition(int number) const {
    return startPosition + (number - 1) * bitsPerChar;
  }
};

// Reads `bits` (in the order they passed the head) as magcard would, through
// its own capture buffer, decoding and analysis. Bits beyond the capture's
// capacity are not read. Leaves magcard's configuration in that set.
[[nodiscard]] TrackReading readTrack(const std::vector<std::uint8_t>& bits, int bitsPerChar,
                                     Direction direction);

// Tries the 5-bit and the 7-bit set, forward and backward, and keeps the best
// reading: both sentinels found first; then those without stray ones; then
// the fewest faults (parity errors, and a check character that differs); then
// the most characters; then the order of trying. Without an end sentinel
// anywhere, the first reading that found a start sentinel, or the first of all.
[[nodiscard]] TrackReading bestReading(const std::vector<std::uint8_t>& bits);

// A track as a keyboard-wedge reader types it (both sentinels included, all
// characters in the set of `bitsPerChar`), analysed as magcard analyses a
// decoded track. There are no bits: positions are 0 and the check character
// is missing.
[[nodiscard]] TrackReading typedTrack(std::string_view text, int bitsPerChar);

[[nodiscard]] const char* directionName(Direction direction);
[[nodiscard]] const char* checkName(CheckCharacter check);

}  // namespace magcard::decode
