// The period dialog's number reading, against the C library's own reading of
// "%d" (strtol in base 10): text without a number keeps the current period,
// any other gives the number's low 16 bits. Past the range of long, the low
// 16 bits come from the last 16 digits alone, since 10^16 is a multiple of 2^16.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/check.h"
#include "shell/periodscan.h"

namespace {

std::uint16_t low16(long long value) { return static_cast<std::uint16_t>(value); }

// The low 16 bits of the number strtol stopped at, from its last 16 digits.
std::uint16_t low16OfDigits(const char* start, const char* end) {
  const char* digits = start;
  while (*digits < '0' || *digits > '9') ++digits;  // past blanks and the sign
  const bool negative = digits > start && digits[-1] == '-';
  const std::string last(end - digits > 16 ? end - 16 : digits, end);
  const long long value = std::strtoll(last.c_str(), nullptr, 10);
  return low16(negative ? -value : value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first two bytes are the current period, the rest the dialog's text.
  const auto current = static_cast<std::int16_t>(data[0] | data[1] << 8);
  const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);  // up to a zero byte
  const std::int16_t period = scanPeriod(text.c_str(), current);

  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str())
    FUZZ_CHECK(period == current);
  else if (errno == ERANGE)
    FUZZ_CHECK(static_cast<std::uint16_t>(period) == low16OfDigits(text.c_str(), end));
  else
    FUZZ_CHECK(static_cast<std::uint16_t>(period) == low16(value));
  return 0;
}
