#include "tools/formix-run/exact_number.h"

#include <charconv>

#include "tools/formix-run/printf_number.h"

namespace {

constexpr int room = 32;

// The standard library's own where it has them (in <charconv>, which tells);
// else the same text and values through printf and strtod.
#if defined(__cpp_lib_to_chars)
std::to_chars_result general17(char* first, char* last, double value) {
  return std::to_chars(first, last, value, std::chars_format::general, 17);
}
std::to_chars_result shortest(char* first, char* last, double value) {
  return std::to_chars(first, last, value);
}
std::to_chars_result scientific(char* first, char* last, double value) {
  return std::to_chars(first, last, value, std::chars_format::scientific);
}
std::from_chars_result general(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value, std::chars_format::general);
}
#else
std::to_chars_result general17(char* first, char* last, double value) {
  return printfGeneral17(first, last, value);
}
std::to_chars_result shortest(char* first, char* last, double value) {
  return printfShortest(first, last, value);
}
std::to_chars_result scientific(char* first, char* last, double value) {
  return printfShortestScientific(first, last, value);
}
std::from_chars_result general(const char* first, const char* last, double& value) {
  return scanGeneral(first, last, value);
}
#endif

}  // namespace

char* writeGeneral17(char* out, double value) { return general17(out, out + room, value).ptr; }

char* writeDecimal(char* out, std::int64_t value) {
  return std::to_chars(out, out + room, value).ptr;
}

std::string shortestText(double value) {
  char text[32];
  return {text, shortest(text, text + sizeof text, value).ptr};
}

std::to_chars_result writeShortestScientific(char* first, char* last, double value) {
  return scientific(first, last, value);
}

std::from_chars_result readGeneral(const char* first, const char* last, double& value) {
  return general(first, last, value);
}
