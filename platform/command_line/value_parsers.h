// What the option tables take values with: numbers within bounds and words,
// each into its target.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_line/option_table.h"

namespace command_line {

// A whole number in decimal, with a minus sign or none, from `lowest` to
// `highest`; nothing for any other text.
[[nodiscard]] std::optional<long long> wholeNumberIn(std::string_view text, long long lowest,
                                                     long long highest);

// A decimal number (point and exponent allowed), from `lowest` to `highest`
// and, with `whole`, without a fraction; nothing for any other text, NaN and
// the infinities among it.
[[nodiscard]] std::optional<double> numberIn(std::string_view text, double lowest, double highest,
                                             bool whole = false);

// Takes a whole number into `target`; `message` when it is none in range.
template <typename T>
[[nodiscard]] ValueTaker wholeNumber(T& target, long long lowest, long long highest,
                                     std::string message) {
  return [&target, lowest, highest, message](std::string_view text, std::string& error) {
    const auto value = wholeNumberIn(text, lowest, highest);
    if (!value)
      error = message;
    else
      target = static_cast<T>(*value);
    return value.has_value();
  };
}

// Takes a decimal number into `target`; `message` when it is none in range.
template <typename T>
[[nodiscard]] ValueTaker number(T& target, double lowest, double highest, bool whole,
                                std::string message) {
  return [&target, lowest, highest, whole, message](std::string_view text, std::string& error) {
    const auto value = numberIn(text, lowest, highest, whole);
    if (!value)
      error = message;
    else
      target = static_cast<T>(*value);
    return value.has_value();
  };
}

// Takes the word as it stands into `target`.
[[nodiscard]] ValueTaker word(std::string& target);

// Adds each word, in the order given, to `target`.
[[nodiscard]] ValueTaker everyWord(std::vector<std::string>& target);

}  // namespace command_line
