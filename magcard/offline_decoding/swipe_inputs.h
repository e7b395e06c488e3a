#pragma once

#include <functional>
#include <optional>
#include <string>

#include "magcard/offline_decoding/swipe_report.h"
#include "platform/dos/sim/stripe_encoding.h"
#include "platform/dos/stream_read.h"

namespace magcard::decode {

struct Input {
  enum class Kind {
    file,  // a sound file, or else a swipe file
    pcm,   // raw signed 16-bit little-endian mono samples; "-" is standard input
    text,  // lines a keyboard-wedge reader types; "-" is standard input
  };
  Kind kind = Kind::file;
  std::string path;
  int sampleRate = 0;  // of raw samples
  int channel = 0;     // of a sound file with several, from 1; 0: it must be mono
};

// Takes each swipe as it is found; false to read no further.
using SwipeSink = std::function<bool(Swipe&&)>;

// Reads one input and hands each of its swipes to `sink` as it is found, so a
// recording of any length, or a live capture, streams through. A swipe file
// gives one swipe a line: a "raw:" line its bits, an empty line none, a track
// text the bits a card carries, in the 5-bit set when all its characters are
// in it, else in the 7-bit set. Typed text gives a swipe for each track of
// each line that is not empty. When `stop` answers true, the swipe in hand
// is the last. Returns the number of swipes, or nothing with a one-line
// `error` that names the input.
[[nodiscard]] std::optional<int> readInput(const Input& input, const SwipeSink& sink,
                                           std::string& error, dos::StopQuery stop = nullptr);

// The character set a track text of a swipe file is encoded in, as above.
[[nodiscard]] const dos::StripeCharacterSet& characterSetFor(std::string_view trackText);

}  // namespace magcard::decode
