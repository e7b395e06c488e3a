#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/command_line/option_table.h"

namespace chipcard {

// The words chipcard takes besides --help: --json and --reads N (or
// --reads=N). Other words are ignored, as they always were.
struct Options {
  bool json = false;
  int reads = 1;                          // read-outs of the card
  bool readsGiven = false;                // --reads was on the command line
  std::vector<std::string_view> ignored;  // in the order given
};

inline constexpr int mostReads = 10000;

// The table of chipcard's options, into `options`; its help gives the option
// lines of the usage.
[[nodiscard]] command_line::OptionTable optionTable(Options& options);

// False for a bad --reads, with the reason in `error`.
[[nodiscard]] bool parseOptions(int argc, const char* const* argv, Options& options,
                                std::string& error);

}  // namespace chipcard
