/*
 * Reads counts and reals strictly, so that a word counts only when the number takes up all of it,
 * and words the messages for those refused.
 */
#include "tools/common/option_words.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

#include "tools/common/exact_number.h"
#include "tools/common/message_text.h"

namespace {

constexpr double realLimit = 1e6;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One leading '+' is taken as from_chars takes a '-'.
std::string_view withoutPlus(std::string_view text) {
  // "+-5" and a lone "+" keep their plus, which from_chars then refuses.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

}  // namespace

std::optional<long long> countIn(std::string_view text, long long low, long long high) {
  text = withoutPlus(text);
  long long value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12x" stops before its end and is refused, as is a number too large for long long.
  if (failure != std::errc() || end != text.data() + text.size() || text.empty())
    return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::optional<double> realIn(std::string_view text) {
  text = withoutPlus(text);
  // The condition counts as 0 or 1, so it drops just a leading minus.
  const std::string_view unsigned_ = text.substr(!text.empty() && text.front() == '-');
  // Keeps out "inf" and "nan", which the general format would take.
  if (unsigned_.empty() || !(isDigit(unsigned_.front()) || unsigned_.front() == '.'))
    return std::nullopt;
  double value = 0.0;
  const auto [end, failure] = readGeneral(text.data(), text.data() + text.size(), value);
  if (end != text.data() + text.size()) return std::nullopt;
  // Too large and too small are reported alike, so the exponent's sign decides: "1e400" is
  // refused, "-1e-400" gives -0.0. The whole text was read, so something follows the e.
  if (failure == std::errc::result_out_of_range) {
    const std::size_t exponent = text.find_first_of("eE");
    if (exponent == std::string_view::npos || text.substr(exponent + 1).front() != '-')
      return std::nullopt;  // too large
    return text.front() == '-' ? -0.0 : 0.0;
  }
  if (failure != std::errc() || !std::isfinite(value) || std::fabs(value) > realLimit)
    return std::nullopt;
  return value;
}

std::string escaped(std::string_view value) { return messageText(value); }

std::string quotedWord(std::string_view value) { return "'" + escaped(value) + "'"; }

bool looksLikeOption(std::string_view value) {
  // The length test guards value[2]. "--" and "--5" are not options by this rule.
  return value.size() > 2 && value.substr(0, 2) == "--" &&
         std::isalpha(static_cast<unsigned char>(value[2]));
}

std::string optionForValue(const std::string& option, std::string_view next) {
  return option + ": missing value (" + quotedWord(next) +
         " is an option; a value that begins with -- is written as ./--...)";
}

std::string notACount(const std::string& option, std::string_view value, long long low,
                      long long high) {
  return option + ": " + quotedWord(value) + " is not a count from " + std::to_string(low) +
         " to " + std::to_string(high);
}
