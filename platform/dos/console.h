#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// The text console of the DOS programs: screen output on standard output and
// keyboard input from standard input. Texts are UTF-8; field widths count
// characters, not bytes. End of input is reported to the caller, never waited on.
namespace dos {

// Clears the screen with ANSI sequences on a terminal; anywhere else it writes
// one line end, so that a log of the output stays readable.
void clearScreen();

// Right-aligned in `width` characters; width 0 takes as many as needed.
void writeText(std::string_view text, int width = 0);
void writeInt(long value, int width = 0);
void writeChar(char c);
void endLine();
// Writes out what is still buffered. False, with the system's reason in
// `error`, when the output did not take everything written to it.
[[nodiscard]] bool flushOutput(std::string& error);

// Reads one input line without its line end. Returns false at end of input.
[[nodiscard]] bool readLine(std::string& line);
[[nodiscard]] bool skipLine();

// Whether a key waits to be read. End of input counts as waiting, so that a
// loop that waits for a key ends and the next read reports the end.
[[nodiscard]] bool keyPressed();

// One key, without echo; nothing at end of input.
[[nodiscard]] std::optional<char> readKey();

[[nodiscard]] char upCase(char c);

// Test seams: where the console writes and reads. Defaults: stdout, fd 0.
void redirectOutput(std::FILE* output);
void redirectInput(int fd);

}  // namespace dos
