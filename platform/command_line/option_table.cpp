#include "platform/command_line/option_table.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/command_line/message_text.h"

namespace command_line {

bool Option::isCalled(std::string_view word) const {
  return word == name || std::find(aliases.begin(), aliases.end(), word) != aliases.end();
}

Option flag(std::string name, std::string help, bool& target) {
  Option option{std::move(name), {}, {}, std::move(help), {}, [&target] { target = true; }, {}, {}};
  return option;
}

Option valued(std::string name, std::string valueName, std::string help, ValueTaker take,
              std::string missing) {
  return {std::move(name), {}, std::move(valueName), std::move(help),
          std::move(take), {}, std::move(missing),   {}};
}

const Option* OptionTable::find(std::string_view name) const {
  for (const OptionGroup& group : groups)
    for (const Option& option : group.options)
      if (option.isCalled(name)) return &option;
  return nullptr;
}

// One word of the command line: the option name it may carry and the value
// attached to it after "=".
struct OptionTable::Word {
  std::string_view text;
  std::string_view name;
  std::optional<std::string_view> attached;
};

OptionTable::Word OptionTable::split(std::string_view text) const {
  Word word{text, text, std::nullopt};
  const auto equals = text.find('=');
  if (grammar.attachedValues && text.starts_with("--") && equals != std::string_view::npos) {
    word.name = text.substr(0, equals);
    word.attached = text.substr(equals + 1);
  }
  return word;
}

bool OptionTable::parse(int argc, const char* const* argv, std::string& error) const {
  for (int at = 1; at < argc; ++at)
    if (!takeWord(argc, argv, at, error)) return false;
  return true;
}

// Takes argv[at], and the next word when it is the value; `at` is then the
// value's.
bool OptionTable::takeWord(int argc, const char* const* argv, int& at, std::string& error) const {
  const Word word = split(argv[at]);
  const Option* option = find(word.name);
  if (option != nullptr && !option->takesValue() && word.attached) {
    if (grammar.flagWithValue) {
      error = grammar.flagWithValue(word.name);
      return false;
    }
    option = nullptr;
  }
  if (option == nullptr) return takeOther(word.text, error);
  if (!option->takesValue()) {
    option->set();
    return true;
  }
  const auto value = valueOf(*option, word, argc, argv, at, error);
  if (!value || !option->take(*value, error)) return false;
  Option second;
  if (!option->followedBy || !option->followedBy(*value, second)) return true;
  const auto secondValue =
      valueOf(second, Word{second.name, second.name, std::nullopt}, argc, argv, at, error);
  return secondValue && second.take(*secondValue, error);
}

// A word that is no option of the table: an operand, or an unknown option.
bool OptionTable::takeOther(std::string_view word, std::string& error) const {
  const bool unknown = grammar.isOption ? grammar.isOption(word) : !grammar.operand;
  if (!unknown) return grammar.operand(word, error);
  error = grammar.unknownOption ? grammar.unknownOption(word) : "unknown option " + escaped(word);
  return false;
}

// The value of `option`: attached to its word, or the next word, which is then
// used up; nothing, with `error` set, when it is missing or refused.
std::optional<std::string_view> OptionTable::valueOf(const Option& option, const Word& word,
                                                     int argc, const char* const* argv, int& at,
                                                     std::string& error) const {
  if (word.attached) return word.attached;
  if (at + 1 < argc) {
    const std::string_view next = argv[at + 1];
    if (grammar.refusesValue && grammar.refusesValue(word.name, next, error)) return std::nullopt;
    ++at;
    return next;
  }
  if (option.missing.empty() && !grammar.missingValue) return std::string_view();
  error = option.missing.empty() ? grammar.missingValue(word.name) : option.missing;
  return std::nullopt;
}

namespace {

void appendHelpOf(const Option& option, std::size_t column, std::size_t gap, std::string& text) {
  std::string lead = "  " + option.name;
  if (option.takesValue()) lead += " " + option.valueName;
  lead.append(lead.size() + gap <= column ? column - lead.size() : gap, ' ');
  std::string_view rest = option.help;
  for (bool first = true; !rest.empty(); first = false) {
    const auto end = rest.find('\n');
    text += first ? lead : std::string(column, ' ');
    text += rest.substr(0, end);
    text += '\n';
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
}

}  // namespace

std::string OptionTable::help() const {
  std::string text;
  for (const OptionGroup& group : groups) {
    text += group.heading;
    for (const Option& option : group.options)
      if (!option.help.empty()) appendHelpOf(option, helpColumn, helpGap, text);
  }
  return text;
}

}  // namespace command_line
