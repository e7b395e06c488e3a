/*
 * Gives the command line library the tools' wording for its errors, and fits takers of a
 * std::string to its string_view values.
 */
#include "tools/common/option_takers.h"

#include <string_view>
#include <utility>

namespace tool_options {

command_line::Grammar toolGrammar() {
  command_line::Grammar grammar;
  grammar.missingValue = [](std::string_view name) {
    return std::string(name) + ": missing value";
  };
  grammar.refusesValue = [](std::string_view name, std::string_view next, std::string& error) {
    // The error is set just when the value is refused, so both follow the same test.
    if (looksLikeOption(next)) error = optionForValue(std::string(name), next);
    return looksLikeOption(next);
  };
  grammar.unknownOption = [](std::string_view word) {
    return escaped(word) + ": unknown option (see --help)";
  };
  return grammar;
}

command_line::Option valued(const std::string& name, std::string valueName, std::string help,
                            Taker take) {
  // The taker moves into the closure and lives as long as the option; what it refers to must live
  // as long too.
  return command_line::valued(name, std::move(valueName), std::move(help),
                              [take = std::move(take)](std::string_view value, std::string& error) {
                                return take(std::string(value), error);
                              });
}

}  // namespace tool_options
