// The 16-bit dialog number reading (GetDlgItemInt), signed and unsigned,
// against a plain description of what it accepts: blanks (spaces and tabs),
// a minus sign when signed, digits and nothing else, within the 16-bit range.
// What it reads, written back as SetDlgItemInt writes it, reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/check.h"
#include "platform/user/itemint.h"

namespace {

std::optional<long> described(const std::string& text, bool isSigned) {
  std::size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos) return std::nullopt;
  const bool negative = isSigned && text[i] == '-';
  if (negative) ++i;
  const std::string digits = text.substr(i);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const auto first = digits.find_first_not_of('0');
  if (first != std::string::npos && digits.size() - first > 5) return std::nullopt;  // beyond 99999
  const long value = (negative ? -1 : 1) * std::atol(digits.c_str());
  const long low = isSigned ? -32768 : 0;
  const long high = isSigned ? 32767 : 65535;
  if (value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An item's text is a C string: it ends at a zero byte.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string item(text.c_str());
  for (const bool isSigned : {true, false}) {
    const auto value = user::ParseItemInt(item, isSigned);
    FUZZ_CHECK(value == described(item, isSigned));
    if (value) FUZZ_CHECK(user::ParseItemInt(std::to_string(*value), isSigned) == value);
  }
  return 0;
}
