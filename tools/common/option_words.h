// The words of a command line as every tool reads them: counts, reals, and
// the next option where a value was due; and a word as a message shows it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// A count: decimal digits with an optional sign, within [low, high].
[[nodiscard]] std::optional<long long> countIn(std::string_view text, long long low,
                                               long long high);

// A real: decimal digits with an optional sign, point and exponent, of
// magnitude at most 1e6; too small to tell from zero reads as zero.
[[nodiscard]] std::optional<double> realIn(std::string_view text);

// "--" and a letter: the next option, not a value.
[[nodiscard]] bool looksLikeOption(std::string_view word);

// "OPTION: 'VALUE' is not a count from LOW to HIGH".
[[nodiscard]] std::string notACount(const std::string& option, std::string_view value,
                                    long long low, long long high);

// "OPTION: missing value ('--next' is an option; ...)", for a value that looks like an option.
[[nodiscard]] std::string optionForValue(const std::string& option, std::string_view next);

// A word as a message shows it: control characters escaped, so on one line.
[[nodiscard]] std::string escaped(std::string_view word);
// The word escaped, in single quotes.
[[nodiscard]] std::string quotedWord(std::string_view word);
