#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace chipcard {

// The words chipcard takes besides --help: --json and --reads N (or
// --reads=N). Other words are ignored, as they always were.
struct Options {
  bool json = false;
  int reads = 1;                          // read-outs of the card
  bool readsGiven = false;                // --reads was on the command line
  std::string error;                      // a bad --reads; empty when the words are good
  std::vector<std::string_view> ignored;  // in the order given
};

inline constexpr int mostReads = 10000;

[[nodiscard]] Options parseOptions(int argc, const char* const* argv);

}  // namespace chipcard
