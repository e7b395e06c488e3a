#include "tools/common/wrapped_text.h"

#include <algorithm>

namespace {
constexpr std::size_t lineWidth = 79;
}  // namespace

std::string wrappedWords(std::string start, const std::vector<std::string>& words,
                         std::string_view indent) {
  std::string text;
  std::string line = std::move(start);
  bool lineHasWord = false;
  for (const std::string& word : words) {
    const bool fits = line.size() + (lineHasWord ? 1 : 0) + word.size() <= lineWidth;
    if (lineHasWord && !fits) {
      text += line + "\n";
      line = std::string(indent);
      lineHasWord = false;
    }
    line += (lineHasWord ? " " : "") + word;
    lineHasWord = true;
  }
  return text + line + "\n";
}

std::vector<std::string> wordsOf(std::string_view text) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}
