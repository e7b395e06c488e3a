#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace dos {

// One word of a command line as the console programs read their options.
struct OptionWord {
  std::string_view text;  // the whole word
  // An option's name: up to "=" of a word that begins with "--", else the
  // whole word; "--rate=48000" is the option --rate with its value attached.
  std::string_view name;
  std::optional<std::string_view> attached;  // after the "="
  bool isOption = false;                     // begins with "-" and is not "-" alone
};

// The words of a command line, one by one; an option's value is attached to
// it or is the next word.
class OptionWords {
 public:
  OptionWords(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

  [[nodiscard]] std::optional<OptionWord> next();
  // The value of `option`, which takes one: the attached value, or else the
  // next word, which is then taken; nothing when the words have run out.
  [[nodiscard]] std::optional<std::string_view> value(const OptionWord& option);

 private:
  int argc_;
  const char* const* argv_;
  int at_ = 1;
};

// For a program that ignores the words it does not take, as it always has:
// one line on the standard error stream that names those of them that begin
// with "--" (an option mistyped, or one of another program), so that no one
// believes an option was taken that was not. Nothing when there are none.
// --version, which every program answers when it stands alone, is known;
// with `helpExists` so is --help, and the line points to PROGRAM --help.
void noteIgnoredOptions(const char* program, const std::vector<std::string_view>& ignored,
                        bool helpExists);

}  // namespace dos
