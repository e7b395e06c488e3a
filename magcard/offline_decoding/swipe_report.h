#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace magcard::decode {

// A track as a keyboard-wedge reader typed it: no bits, only its text.
struct TypedTrack {
  int number = 0;       // on the card: 1 ("%"), 2 and 3 (";"); 0 when the line held none
  std::string text;     // from its start sentinel to its end sentinel
  std::string failure;  // why it cannot be read; empty when it can
};

// One swipe as an input gave it.
struct Swipe {
  std::string source;               // the file, or "standard input"
  int number = 0;                   // in its source: the line of a swipe file, the burst of audio
  std::optional<double> seconds;    // where an audio swipe starts
  std::vector<std::uint8_t> bits;   // in the order they passed the head
  std::optional<TypedTrack> typed;  // in place of bits
};

struct ReportStyle {
  bool json = false;
  bool reveal = false;  // what the card holds about its holder in the clear
};

struct SwipeReport {
  std::string text;      // a block of a few indented lines, or one JSON object on one line
  bool decoded = false;  // both sentinels found, or a typed track read
};

// The best reading of the swipe (see bestReading), or the typed track, as a
// text block or as one JSON object on one line; each ends with a line end.
// Without `reveal`, account numbers, names and discretionary data are masked
// (account_mask.h) and the bits of a swipe that decodes in no reading are
// withheld, since nothing in them can be masked.
[[nodiscard]] SwipeReport reportSwipe(const Swipe& swipe, const ReportStyle& style);

}  // namespace magcard::decode
