#pragma once

#include <string>
#include <vector>

#include "magcard/decode/swipe_inputs.h"
#include "magcard/decode/swipe_report.h"

namespace magcard::decode {

struct DecodeOptions {
  ReportStyle style;
  std::vector<Input> inputs;  // in the order given
  bool help = false;
  bool version = false;
  std::string error;  // a bad command line; empty when it is good
};

// magcard-decode [--json] [--reveal] [--rate HZ] [--channel N] [--pcm FILE|-]
//                [--text FILE|-] [FILE...]
// An option's value follows as the next word or after "=" (--rate=48000).
// --rate applies to every --pcm input and --channel to every sound file,
// wherever they stand; --rate is required when there is a --pcm input.
[[nodiscard]] DecodeOptions parseDecodeOptions(int argc, const char* const* argv);

extern const char* const decodeUsage;

}  // namespace magcard::decode
