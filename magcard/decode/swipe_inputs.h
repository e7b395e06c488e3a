#pragma once

#include <functional>
#include <optional>
#include <string>

#include "magcard/decode/swipe_report.h"
#include "platform/dos/stripe_encoding.h"

namespace magcard::decode {

struct Input {
  enum class Kind {
    file,  // a sound file, or else a swipe file
    pcm,   // raw signed 16-bit little-endian mono samples; "-" is standard input
  };
  Kind kind = Kind::file;
  std::string path;
  int sampleRate = 0;  // of raw samples
};

using SwipeSink = std::function<void(Swipe&&)>;

// Reads one input and hands each of its swipes to `sink` as it is found, so a
// recording of any length streams through. A swipe file gives one swipe a
// line: a "raw:" line its bits, an empty line none, a track text the bits a
// card carries, in the 5-bit set when all its characters are in it, else in
// the 7-bit set. Returns the number of swipes, or nothing with a one-line
// `error` that names the input.
[[nodiscard]] std::optional<int> readInput(const Input& input, const SwipeSink& sink,
                                           std::string& error);

// The character set a track text of a swipe file is encoded in, as above.
[[nodiscard]] const dos::StripeCharacterSet& characterSetFor(std::string_view trackText);

}  // namespace magcard::decode
