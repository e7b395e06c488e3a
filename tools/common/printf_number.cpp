/*
 * Writes and reads doubles through snprintf and strtod, answering with the result types of
 * std::to_chars and std::from_chars. The writers format into a local buffer and share one helper
 * that checks the room before copying. The shortest text is found by raising the precision until
 * strtod gives the value back. The reader first measures how much of the text is a number and
 * hands strtod only that much, since strtod alone would also take leading spaces and hexadecimal.
 */
#include "tools/common/printf_number.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// The longest text of a finite double in fixed notation, with its sign: 309
// digits before the point, 1074 after it.
constexpr int longest = 1100;

std::to_chars_result copied(char* first, char* last, const char* text, int length) {
  // Too little room leaves the target untouched. No terminating zero is copied, so callers must
  // use the returned end.
  if (length > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, text, static_cast<std::size_t>(length));
  return {first + length, std::errc()};
}

enum class Notation { fixed, scientific };

// The shortest "%.*f" or "%.*e" text of `value` that reads back as it.
int shortestPrintf(char* text, Notation notation, double value) {
  // The smallest double is 2^-1074, so 1074 places write any double exactly. From 2^53 on doubles
  // are whole numbers and read back at precision 0, so long texts before and after the point never
  // meet.
  const int most = notation == Notation::fixed ? 1074 : 17;
  int length = 0;
  for (int precision = 0; precision <= most; ++precision) {
    length = notation == Notation::fixed ? std::snprintf(text, longest, "%.*f", precision, value)
                                         : std::snprintf(text, longest, "%.*e", precision, value);
    // 0.02 is tried as "0", "0.0" and "0.02", where it stops. NaN equals nothing, so callers keep
    // values that are not finite away from here.
    if (std::strtod(text, nullptr) == value) break;
  }
  return length;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool startsWithWord(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  // Only the text is lowered; `word` must be given in lower case.
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

// How much of `text` a number of the general format takes: digits with an
// optional point, at least one digit, then an exponent when digits follow its
// sign; 0 when it does not begin with one.
std::size_t decimalLength(std::string_view text) {
  std::size_t at = 0;
  bool digits = false;
  while (at < text.size() && isDigit(text[at])) ++at, digits = true;
  if (at < text.size() && text[at] == '.')
    for (++at; at < text.size() && isDigit(text[at]); ++at) digits = true;
  // "5." and ".5" are numbers, a lone "." is not.
  if (!digits) return 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    // Looks ahead without moving `at`, so "1e+" takes only the "1" and leaves "e+" unread.
    std::size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    if (exponent < text.size() && isDigit(text[exponent])) {
      while (exponent < text.size() && isDigit(text[exponent])) ++exponent;
      at = exponent;
    }
  }
  return at;
}

// "inf", "infinity", "nan" or "nan(chars)", in any case; 0 when none.
std::size_t wordLength(std::string_view text) {
  // Tested before "inf", which would match too and leave "inity" unread.
  if (startsWithWord(text, "infinity")) return 8;
  if (startsWithWord(text, "inf")) return 3;
  if (!startsWithWord(text, "nan")) return 0;
  const std::size_t close = text.find(')', 3);
  if (text.size() > 3 && text[3] == '(' && close != std::string_view::npos) {
    const std::string_view inside = text.substr(4, close - 4);
    const bool plain = inside.find_first_not_of(
                           "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_") ==
                       std::string_view::npos;
    // "nan(ab)" takes 7 characters; "nan(a b)" takes only the first 3.
    if (plain) return close + 1;
  }
  return 3;
}

}  // namespace

std::to_chars_result printfShortest(char* first, char* last, double value) {
  char fixed[longest];
  char scientific[longest];
  if (!std::isfinite(value)) {
    const int length = std::snprintf(fixed, sizeof fixed, "%g", value);
    return copied(first, last, fixed, length);
  }
  const int fixedLength = shortestPrintf(fixed, Notation::fixed, value);
  const int scientificLength = shortestPrintf(scientific, Notation::scientific, value);
  // Fixed notation wins a tie: 10000 stays "10000" beside "1e+04", while 100000 becomes "1e+05".
  if (scientificLength < fixedLength) return copied(first, last, scientific, scientificLength);
  return copied(first, last, fixed, fixedLength);
}

std::to_chars_result printfShortestScientific(char* first, char* last, double value) {
  char text[longest];
  const int length = std::isfinite(value) ? shortestPrintf(text, Notation::scientific, value)
                                          : std::snprintf(text, sizeof text, "%g", value);
  return copied(first, last, text, length);
}

std::to_chars_result printfGeneral17(char* first, char* last, double value) {
  // Ample: a sign, 17 digits, a point and an exponent such as e-308 come to 24 characters.
  char text[64];
  const int length = std::snprintf(text, sizeof text, "%.17g", value);
  return copied(first, last, text, length);
}

std::from_chars_result scanGeneral(const char* first, const char* last, double& value) {
  const std::string_view text(first, static_cast<std::size_t>(last - first));
  // A leading plus is not taken, as with std::from_chars.
  const std::size_t sign = !text.empty() && text.front() == '-' ? 1 : 0;
  const std::string_view unsignedText = text.substr(sign);
  std::size_t length = decimalLength(unsignedText);
  const bool word = length == 0;
  if (word) length = wordLength(unsignedText);
  if (length == 0) return {first, std::errc::invalid_argument};
  // strtod needs a terminated string, and the copy ends it at the measured length: of "0x10" it
  // sees only "0".
  const std::string number(text.substr(0, sign + length));
  const double read = std::strtod(number.c_str(), nullptr);
  const char* end = first + number.size();
  if (!word) {
    // Too large becomes infinite, too small zero from digits that are not all zeros.
    const std::string_view taken = unsignedText.substr(0, length);
    // The exponent is left out because its digits say nothing about zero: "0e5" is a true zero,
    // while "1e-400" reads as 0 but holds a 1 and is out of range. A word skips this test, as
    // "inf" is meant to be infinite.
    const std::string_view digits = taken.substr(0, taken.find_first_of("eE"));
    const bool zeroText = digits.find_first_not_of("0.") == std::string_view::npos;
    if (std::isinf(read) || (read == 0.0 && !zeroText))
      return {end, std::errc::result_out_of_range};
  }
  // Reached only on success; on an error the caller's value stays as it was.
  value = read;
  return {end, std::errc()};
}
