#include "platform/dos/character_text.h"

#include <cstdio>

#include "platform/command_line/message_text.h"

namespace dos {

std::string describeCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7F) return std::string("'") + c + "'";
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", byte);
  return std::string("byte ") + text;
}

std::string escaped(std::string_view word) { return command_line::escaped(word); }

std::string atLine(std::string_view file, long line, std::string_view message) {
  return std::string(file) + ":" + std::to_string(line) + ": " + std::string(message);
}

}  // namespace dos
