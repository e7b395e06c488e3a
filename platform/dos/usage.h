#pragma once

namespace dos {

// Whether the command line is --help (or -h) alone: the one form of it that
// the programs answer with their usage; with other words they ignore it.
[[nodiscard]] bool asksForHelp(int argc, const char* const* argv);

// Writes a program's `usage` text to the standard output. The result is the
// exit code: 0, or 1 when the output did not take the text, after one line on
// the standard error stream that names `program` and the system's reason.
[[nodiscard]] int writeUsage(const char* program, const char* usage);

}  // namespace dos
