#include "tools/formix-run/exact_number.h"

#include <charconv>

namespace {
constexpr int room = 32;
}  // namespace

char* writeGeneral17(char* out, double value) {
  return std::to_chars(out, out + room, value, std::chars_format::general, 17).ptr;
}

char* writeDecimal(char* out, std::int64_t value) {
  return std::to_chars(out, out + room, value).ptr;
}

std::string shortestText(double value) {
  char text[32];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}
