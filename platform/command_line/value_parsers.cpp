#include "platform/command_line/value_parsers.h"

#include <charconv>
#include <cmath>

namespace command_line {

namespace {

template <typename T>
std::optional<T> parsedText(std::string_view text) {
  T value{};
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<long long> wholeNumberIn(std::string_view text, long long lowest, long long highest) {
  const auto value = parsedText<long long>(text);
  if (!value || *value < lowest || *value > highest) return std::nullopt;
  return value;
}

std::optional<double> numberIn(std::string_view text, double lowest, double highest, bool whole) {
  const auto value = parsedText<double>(text);
  if (!value || !std::isfinite(*value) || *value < lowest || *value > highest) return std::nullopt;
  if (whole && *value != std::floor(*value)) return std::nullopt;
  return value;
}

ValueTaker word(std::string& target) {
  return [&target](std::string_view text, std::string&) {
    target = text;
    return true;
  };
}

ValueTaker everyWord(std::vector<std::string>& target) {
  return [&target](std::string_view text, std::string&) {
    target.emplace_back(text);
    return true;
  };
}

}  // namespace command_line
