#include "shell/periodscan.h"

#include <cctype>

std::int16_t scanPeriod(const char* text, std::int16_t current) {
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return current;
  // Modulo 2^16 all along, so no digit string can overflow.
  std::uint16_t value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
    value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(*p - '0'));
  if (negative) value = static_cast<std::uint16_t>(0u - value);
  return static_cast<std::int16_t>(value);
}
