#include "platform/dos/sim/swipe_file.h"

#include "platform/dos/character_text.h"
#include "platform/dos/text_file.h"

namespace dos {

namespace {

constexpr std::string_view rawPrefix = "raw:";

std::optional<StripeBits> parseRaw(std::string_view digits) {
  StripeBits bits;
  for (const char c : digits) {
    if (c != '0' && c != '1') return std::nullopt;
    bits.push_back(static_cast<std::uint8_t>(c - '0'));
  }
  return bits;
}

std::optional<StripeBits> parseSwipe(std::string_view line, const StripeCharacterSet& set,
                                     std::string& error) {
  if (line.empty()) return StripeBits{};  // no card: not even clocking zeros
  if (line.starts_with(rawPrefix)) {
    auto bits = parseRaw(line.substr(rawPrefix.size()));
    if (!bits) error = "a raw: swipe takes only the digits 0 and 1";
    return bits;
  }
  char bad = 0;
  auto bits = encodeTrack(line, set, bad);
  if (!bits)
    error = "character " + describeCharacter(bad) + " is not in the " +
            std::to_string(set.bitsPerChar) + "-bit character set";
  return bits;
}

}  // namespace

std::optional<std::vector<StripeBits>> parseSwipes(std::string_view text, std::string_view name,
                                                   const StripeCharacterSet& set,
                                                   std::string& error) {
  return parseSwipes(
      text, name, [&set](std::string_view) -> const StripeCharacterSet& { return set; }, error);
}

std::optional<std::vector<StripeBits>> parseSwipes(std::string_view text, std::string_view name,
                                                   const LineCharacterSet& setOf,
                                                   std::string& error) {
  std::vector<StripeBits> swipes;
  int lineNumber = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (line.ends_with('\r')) line.remove_suffix(1);
    auto swipe = parseSwipe(line, setOf(line), error);
    if (!swipe) {
      error = atLine(name, lineNumber, error);
      return std::nullopt;
    }
    swipes.push_back(std::move(*swipe));
  }
  return swipes;
}

std::optional<std::vector<StripeBits>> loadSwipes(const std::string& path,
                                                  const StripeCharacterSet& set,
                                                  std::string& error) {
  const auto text = readTextFile(path, error);
  if (!text) return std::nullopt;
  return parseSwipes(*text, path, set, error);
}

std::optional<StripeBits> parseSwipeLine(std::string_view line, const StripeCharacterSet& set,
                                         std::string& error) {
  return parseSwipe(line, set, error);
}

}  // namespace dos
