#include "tools/formix-run/experiment/decimal_steps.h"

#include <charconv>
#include <string>

#include "tools/common/exact_number.h"

namespace {
__extension__ typedef unsigned __int128 Wide;  // NOLINT: a compiler extension, and no alias for it
}  // namespace

DecimalSteps::DecimalSteps(double step) {
  // The shortest text in scientific form, "d.ddde-x": at most 17 digits.
  char text[32];
  const char* end = writeShortestScientific(text, text + sizeof text, step).ptr;
  std::string mantissa;
  const char* at = text;
  for (; at < end && *at != 'e'; ++at)
    if (*at != '.') mantissa += *at;
  int exponent = 0;
  if (at < end) std::from_chars(at + 1 + (at[1] == '+'), end, exponent);
  digits_ = std::stoull(mantissa);
  exponent_ = exponent - static_cast<int>(mantissa.size()) + 1;
}

double DecimalSteps::at(std::uint64_t k) const {
  // k < 2^64 and digits < 10^17 < 2^57: the product fits in 128 bits.
  Wide product = static_cast<Wide>(k) * digits_;
  std::string text;
  do {
    text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(product % 10)));
    product /= 10;
  } while (product != 0);
  text += "e" + std::to_string(exponent_);
  double value = 0.0;
  readGeneral(text.data(), text.data() + text.size(), value);
  return value;
}
