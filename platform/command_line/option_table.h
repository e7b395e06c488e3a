// The options of a command-line program, each declared once: its name, the
// name of its value, its help text and what takes its value. The parsing, the
// option lines of --help and the error messages all come from the table.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace command_line {

// Takes an option's value (or an operand); false when it is refused, with the
// message in `error`, as every fallible step of the console programs says why.
using ValueTaker = std::function<bool(std::string_view value, std::string& error)>;

struct Option {
  std::string name;                  // "--rate"
  std::vector<std::string> aliases;  // other names ("-h"), not shown in the help
  std::string valueName;             // "HZ" in the help; empty for a flag
  // Its text in the help, lines after the first indented like the first;
  // empty keeps the option out of the help.
  std::string help;
  ValueTaker take;            // for an option with a value
  std::function<void()> set;  // for a flag
  // The message when the words end before the value; empty leaves it to the
  // table's grammar.
  std::string missing;
  // For an option whose value is followed by a second one (formix-sweep's
  // --sample METHOD N): true with the option that takes the second, named
  // after the first value for its messages; without it there is none.
  std::function<bool(std::string_view value, Option& second)> followedBy;

  [[nodiscard]] bool takesValue() const { return !valueName.empty(); }
  [[nodiscard]] bool isCalled(std::string_view word) const;
};

// A flag that sets `target`.
[[nodiscard]] Option flag(std::string name, std::string help, bool& target);
// An option with a value, which `take` takes.
[[nodiscard]] Option valued(std::string name, std::string valueName, std::string help,
                            ValueTaker take, std::string missing = {});

// Options shown together in the help, after their heading (its text as it
// stands, line ends included; empty for none).
struct OptionGroup {
  std::string heading;
  std::vector<Option> options;
};

// How a program reads the words that are not simply an option of its table.
struct Grammar {
  // "--NAME=VALUE" gives an option its value, as the next word does.
  bool attachedValues = true;
  // The message for a flag given a value ("--json=1"); without it such a
  // word is not that flag but a word of its own.
  std::function<std::string(std::string_view name)> flagWithValue;
  // The message for a value missing at the end, for an option without a
  // message of its own; without it the value is taken as empty.
  std::function<std::string(std::string_view name)> missingValue;
  // Whether a next word cannot be the value (one that looks like the next
  // option, say): true with the message in `error`.
  std::function<bool(std::string_view name, std::string_view next, std::string& error)>
      refusesValue;
  // Which other words are options that the table does not know; the rest are
  // operands. Without it every other word is an operand, or unknown when the
  // program takes no operands.
  std::function<bool(std::string_view word)> isOption;
  // The message for an unknown option; without it "unknown option WORD".
  std::function<std::string(std::string_view word)> unknownOption;
  ValueTaker operand;  // without it the program takes no operands
};

struct OptionTable {
  std::vector<OptionGroup> groups;
  Grammar grammar;
  std::size_t helpColumn = 0;  // where the option texts of the help begin
  std::size_t helpGap = 2;     // the fewest blanks between an option and its text

  // Reads argv[1..argc-1] into the options' targets, stopping at the first
  // word refused; false then, with its message in `error`.
  [[nodiscard]] bool parse(int argc, const char* const* argv, std::string& error) const;
  // The option lines of the help, group by group, each after its heading.
  [[nodiscard]] std::string help() const;

 private:
  struct Word;
  [[nodiscard]] Word split(std::string_view text) const;
  [[nodiscard]] const Option* find(std::string_view name) const;
  [[nodiscard]] bool takeWord(int argc, const char* const* argv, int& at, std::string& error) const;
  [[nodiscard]] bool takeOther(std::string_view word, std::string& error) const;
  [[nodiscard]] std::optional<std::string_view> valueOf(const Option& option, const Word& word,
                                                        int argc, const char* const* argv, int& at,
                                                        std::string& error) const;
};

}  // namespace command_line
