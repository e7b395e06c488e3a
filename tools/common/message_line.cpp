/*
 * Escapes control bytes one at a time; bytes from 0x80 on, as in UTF-8 text, pass unchanged.
 */
#include "tools/common/message_line.h"

std::string messageLine(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string line;
  line.reserve(text.size());
  for (const char c : text) {
    // As a signed char, such a byte would be negative and count as below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      line += "\\x";
      line += hex[byte >> 4];
      line += hex[byte & 0xf];
    } else {
      line += c;
    }
  }
  return line;
}
