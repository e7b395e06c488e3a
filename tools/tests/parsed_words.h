// formix-run's command line read as the program reads it, for the tests of
// its options: what the words set, and why they are refused.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/common/run_options.h"

namespace tooltest {

struct ParsedWords {
  RunOptions options;  // the defaults when the words are refused
  std::string error;   // empty when they are taken
};

// The words after the program's name.
inline ParsedWords parseWords(std::vector<const char*> words) {
  words.insert(words.begin(), "formix-run");
  ParsedWords parsed;
  const bool taken =
      parseRunOptions(static_cast<int>(words.size()), words.data(), parsed.options, parsed.error);
  EXPECT_EQ(taken, parsed.error.empty()) << parsed.error;
  return parsed;
}

}  // namespace tooltest
