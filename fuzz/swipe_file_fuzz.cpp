// The swipe-file parser, in both character sets: an error is one line that
// names the line; otherwise there is one swipe a line, of bits only, and a
// raw: line gives exactly its digits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/check.h"
#include "platform/dos/sim/swipe_file.h"

namespace {

std::size_t lineCount(std::string_view text) {
  std::size_t ends = 0;
  for (const char c : text) ends += c == '\n';
  return ends + (!text.empty() && text.back() != '\n');
}

void checkSwipes(std::string_view text, const dos::StripeCharacterSet& set) {
  std::string error;
  const auto swipes = dos::parseSwipes(text, "swipes", set, error);
  if (!swipes) {
    FUZZ_CHECK(fuzz::isOneLine(error));
    FUZZ_CHECK(error.starts_with("swipes:"));
    return;
  }
  FUZZ_CHECK(swipes->size() == lineCount(text));
  std::size_t lineStart = 0;
  for (const auto& bits : *swipes) {
    std::string_view line = text.substr(lineStart, text.find('\n', lineStart) - lineStart);
    lineStart += line.size() + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    for (const auto bit : bits) FUZZ_CHECK(bit == 0 || bit == 1);
    if (line.starts_with("raw:")) {
      std::string digits;
      for (const auto bit : bits) digits += static_cast<char>('0' + bit);
      FUZZ_CHECK(digits == line.substr(4));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkSwipes(text, dos::fiveBitSet);
  checkSwipes(text, dos::sevenBitSet);
  return 0;
}
