// Lists of names in help texts, wrapped as the rest of the text is: lines of
// at most 79 characters, broken between words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// `start` followed by the words, a space between two on a line, the lines
// after the first beginning with `indent`; every line ends with a line end.
[[nodiscard]] std::string wrappedWords(std::string start, const std::vector<std::string>& words,
                                       std::string_view indent);

// The words of `text`, as spaces part them.
[[nodiscard]] std::vector<std::string> wordsOf(std::string_view text);
