#pragma once

#include <string>
#include <string_view>

namespace dos {

// A character of an input file as a message shows it: a printable ASCII
// character quoted ('x'), any other byte by its value ("byte 1Bh"), so that a
// control character, a zero byte or part of a UTF-8 character never reaches
// the terminal raw or cuts the message short.
[[nodiscard]] std::string describeCharacter(char c);

// A word from the command line or a file (a file name, an option) as a
// one-line message shows it: every control byte, line ends among them, as
// \xHH, so that the message stays one line and the terminal gets no raw
// control sequence. Other bytes, UTF-8 included, pass as they are.
[[nodiscard]] std::string escaped(std::string_view word);

// A message about a line of a file, "FILE:LINE: MESSAGE", the form every
// message that names a place in a file takes.
[[nodiscard]] std::string atLine(std::string_view file, long line, std::string_view message);

}  // namespace dos
