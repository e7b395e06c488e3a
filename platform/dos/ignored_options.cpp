#include "platform/dos/ignored_options.h"

#include <cstdio>
#include <string>

#include "platform/dos/character_text.h"

namespace dos {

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
