#pragma once

namespace dos {

// Writes a program's `usage` text to the standard output. The result is the
// exit code: 0, or 1 when the output did not take the text, after one line on
// the standard error stream that names `program` and the system's reason.
[[nodiscard]] int writeUsage(const char* program, const char* usage);

}  // namespace dos
