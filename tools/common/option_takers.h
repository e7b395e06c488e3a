// What the formix tools' option tables take values with: the value as a
// string, and counts by the tools' one rule (option_words.h) with their one
// message.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/command_line/option_table.h"
#include "tools/common/option_words.h"

namespace tool_options {

using Taker = std::function<bool(const std::string& value, std::string& error)>;

// The words as formix-run and formix-sweep read them: a value missing at the
// end or looking like the next option is "OPTION: missing value ...", and an
// unknown option is named, escaped, with a pointer to --help.
[[nodiscard]] command_line::Grammar toolGrammar();

// An option whose value `take` takes.
[[nodiscard]] command_line::Option valued(const std::string& name, std::string valueName,
                                          std::string help, Taker take);

// A count from `low` to `high` into `target`; "OPTION: 'VALUE' is not a count
// from LOW to HIGH" when the value is none.
template <typename T>
[[nodiscard]] Taker count(const std::string& option, long long low, long long high, T& target) {
  return [option, low, high, &target](const std::string& value, std::string& error) {
    const auto parsed = countIn(value, low, high);
    if (!parsed) error = notACount(option, value, low, high);
    if (parsed) target = static_cast<T>(*parsed);
    return parsed.has_value();
  };
}

// The same into an optional, which stays unset when the value is refused.
template <typename T>
[[nodiscard]] Taker count(const std::string& option, long long low, long long high,
                          std::optional<T>& target) {
  return [option, low, high, &target](const std::string& value, std::string& error) {
    T taken{};
    if (!count(option, low, high, taken)(value, error)) return false;
    target = taken;
    return true;
  };
}

}  // namespace tool_options
