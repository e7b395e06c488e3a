#include "platform/dos/option_words.h"

#include <cstdio>
#include <string>

#include "platform/dos/character_text.h"

namespace dos {

std::optional<OptionWord> OptionWords::next() {
  if (at_ >= argc_) return std::nullopt;
  OptionWord word;
  word.text = argv_[at_++];
  word.name = word.text;
  word.isOption = word.text.starts_with("-") && word.text != "-";
  if (const auto equals = word.text.find('=');
      word.text.starts_with("--") && equals != std::string_view::npos) {
    word.name = word.text.substr(0, equals);
    word.attached = word.text.substr(equals + 1);
  }
  return word;
}

std::optional<std::string_view> OptionWords::value(const OptionWord& option) {
  if (option.attached) return option.attached;
  if (at_ >= argc_) return std::nullopt;
  return std::string_view(argv_[at_++]);
}

void noteIgnoredOptions(const char* program, const std::vector<std::string_view>& ignored,
                        bool helpExists) {
  std::string words;
  for (const std::string_view word : ignored) {
    if (!word.starts_with("--") || word == "--version" || (helpExists && word == "--help"))
      continue;
    if (!words.empty()) words += ", ";
    words += escaped(word);
  }
  if (words.empty()) return;
  const std::string help = helpExists ? std::string(" (see ") + program + " --help)" : "";
  std::fprintf(stderr, "%s: %s not understood, ignored%s\n", program, words.c_str(), help.c_str());
}

}  // namespace dos
