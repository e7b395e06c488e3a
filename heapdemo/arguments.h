#pragma once

// The program takes no arguments: --help (or -h) alone is answered with the
// usage on the standard output, any other words are ignored.
[[nodiscard]] bool asksForHelp(int argc, char* argv[]);
// Writes the usage; the result is the exit code, 0.
int showUsage();
