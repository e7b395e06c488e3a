#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace magcard::decode {

// One swipe as an input gave it.
struct Swipe {
  std::string source;              // the file, or "standard input"
  int number = 0;                  // in its source: the line of a swipe file, the burst of audio
  std::optional<double> seconds;   // where an audio swipe starts
  std::vector<std::uint8_t> bits;  // in the order they passed the head
};

struct ReportStyle {
  bool json = false;
  bool reveal = false;  // account numbers in the clear
};

// The best reading of the swipe (see bestReading) as a text block of a few
// indented lines, or as one JSON object on one line; each ends with a line
// end. Without `reveal`, account numbers are masked and the bits of a swipe
// that decodes in no reading are withheld, since nothing in them can be masked.
[[nodiscard]] std::string reportSwipe(const Swipe& swipe, const ReportStyle& style);

}  // namespace magcard::decode
