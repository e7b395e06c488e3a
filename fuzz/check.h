// What the harnesses check, and how a broken check ends a run: with a message
// and an abort, which libFuzzer records as a finding with its input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void fail(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "check failed: %s, file %s, line %d\n", condition, file, line);
  std::abort();
}

// A message for the user: one line of text, no control characters, so that it
// can neither be cut short nor reach the terminal as a command.
[[nodiscard]] inline bool isOneLine(std::string_view message) {
  if (message.empty()) return false;
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

}  // namespace fuzz

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::fuzz::fail(#condition, __FILE__, __LINE__))
