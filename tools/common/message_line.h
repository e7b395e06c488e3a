// A message on one line, whatever words, file names or file contents it
// quotes: its control bytes (a line end in a file name, an escape sequence
// in a CSV header) are written as \xNN, so that they neither break the line
// nor reach the terminal.
#pragma once

#include <string>
#include <string_view>

[[nodiscard]] std::string messageLine(std::string_view text);
