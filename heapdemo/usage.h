#pragma once

#include <optional>

// The program takes no arguments: --help (or -h) alone is answered with the
// usage and --version alone with the version, on the standard output; any
// other words are ignored.

// The exit code when the words are one of those, after the answer: 0, or 1
// after one line on the standard error stream when the standard output did
// not take it. None for other words.
[[nodiscard]] std::optional<int> answerHelpOrVersion(int argc, const char* const* argv);
