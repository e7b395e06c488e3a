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

}  // namespace dos
