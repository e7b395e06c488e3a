#pragma once

#include <string>
#include <vector>

#include "magcard/offline_decoding/swipe_inputs.h"
#include "magcard/offline_decoding/swipe_report.h"

namespace magcard::decode {

struct DecodeOptions {
  ReportStyle style;
  std::vector<Input> inputs;  // in the order given
  bool help = false;
  bool version = false;
};

// magcard-decode [--json] [--reveal] [--rate HZ] [--channel N] [--pcm FILE|-]
//                [--text FILE|-] [FILE...]
// An option's value follows as the next word or after "=" (--rate=48000).
// --rate applies to every --pcm input and --channel to every sound file,
// wherever they stand; --rate is required when there is a --pcm input.
// False for a bad command line, with the reason in `error`.
[[nodiscard]] bool parseDecodeOptions(int argc, const char* const* argv, DecodeOptions& options,
                                      std::string& error);

[[nodiscard]] const std::string& decodeUsage();

}  // namespace magcard::decode
