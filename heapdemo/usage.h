#pragma once

// The program takes no arguments: --help (or -h) alone (dos::asksForHelp) is
// answered with the usage on the standard output, any other words are ignored.

// Writes the usage; the result is the exit code: 0, or 1 after one line on the
// standard error stream when the standard output did not take it.
[[nodiscard]] int showUsage();
