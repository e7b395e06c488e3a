#include "platform/user/itemint.h"

#include <charconv>

namespace user {

std::optional<long> ParseItemInt(std::string_view text, bool isSigned) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const bool negative = isSigned && i < text.size() && text[i] == '-';
  if (negative) ++i;
  if (i == text.size()) return std::nullopt;
  long value = 0;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || *first == '-' || *first == '+') return std::nullopt;
  if (negative) value = -value;
  const long low = isSigned ? -32768 : 0;
  const long high = isSigned ? 32767 : 65535;
  if (value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace user
