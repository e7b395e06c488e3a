#include "platform/command_line/message_text.h"

#include <cstdio>

namespace command_line {

std::string escaped(std::string_view word) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string text;
  text.reserve(word.size());
  for (const char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      text += "\\x";
      text += hex[byte >> 4];
      text += hex[byte & 0xF];
    } else {
      text += c;
    }
  }
  return text;
}

void reportUsageError(std::string_view program, std::string_view message, bool pointToHelp) {
  std::string line = std::string(program) + ": " + escaped(message);
  if (pointToHelp) line += " (see " + std::string(program) + " --help)";
  std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace command_line
