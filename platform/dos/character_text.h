#pragma once

#include <string>

namespace dos {

// A character of an input file as a message shows it: a printable ASCII
// character quoted ('x'), any other byte by its value ("byte 1Bh"), so that a
// control character, a zero byte or part of a UTF-8 character never reaches
// the terminal raw or cuts the message short.
[[nodiscard]] std::string describeCharacter(char c);

}  // namespace dos
