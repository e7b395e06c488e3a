#include "platform/dos/character_text.h"

#include <cstdio>

namespace dos {

std::string describeCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7F) return std::string("'") + c + "'";
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", byte);
  return std::string("byte ") + text;
}

std::string escaped(std::string_view word) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string text;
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

}  // namespace dos
