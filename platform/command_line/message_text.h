// Words from a command line or a file as a one-line message shows them, and
// the line a program writes when its command line is refused.
#pragma once

#include <string>
#include <string_view>

namespace command_line {

// Every control byte, line ends among them, as \xHH, so that the message
// stays one line and the terminal gets no raw control sequence. Other bytes,
// UTF-8 included, pass as they are; text escaped once stays as it is.
[[nodiscard]] std::string escaped(std::string_view word);

// "PROGRAM: MESSAGE (see PROGRAM --help)" on the standard error stream, the
// message escaped; without the pointer to the help when `pointToHelp` is false.
void reportUsageError(std::string_view program, std::string_view message, bool pointToHelp = true);

}  // namespace command_line
