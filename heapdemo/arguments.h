#pragma once

// The program takes no arguments: --help (or -h) alone is answered with the
// usage on the standard output, any other words are ignored.
[[nodiscard]] bool asksForHelp(int argc, char* argv[]);
// Writes the usage; the result is the exit code: 0, or 1 after one line on the
// standard error stream when the standard output did not take it.
int showUsage();
