#include "tools/common/exact_number.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "tools/common/printf_number.h"

namespace {

constexpr int room = writtenNumberRoom;
constexpr int digits = 17;

// GCC and clang on 64-bit machines; __extension__ keeps -Wpedantic quiet.
__extension__ typedef unsigned __int128 u128;

constexpr std::uint64_t powersOfTen[] = {1u,
                                         10u,
                                         100u,
                                         1000u,
                                         10000u,
                                         100000u,
                                         1000000u,
                                         10000000u,
                                         100000000u,
                                         1000000000u,
                                         10000000000u,
                                         100000000000u,
                                         1000000000000u,
                                         10000000000000u,
                                         100000000000000u,
                                         1000000000000000u,
                                         10000000000000000u,
                                         100000000000000000u,
                                         1000000000000000000u,
                                         10000000000000000000u};

// 10^0 ... 10^22 in two words each, the high one below 2^10.
struct WidePower {
  std::uint64_t low;
  std::uint64_t high;
};
constexpr auto widePowersOfTen = [] {
  std::array<WidePower, 23> powers{};
  u128 power = 1;
  for (WidePower& p : powers) {
    p = {static_cast<std::uint64_t>(power), static_cast<std::uint64_t>(power >> 64)};
    power *= 10;
  }
  return powers;
}();

// m * 10^k / 2^shift, rounded to nearest with ties to even, as printf rounds.
// Exact: within the fast path's bounds m < 2^53 and k <= 22, so the product
// takes at most 127 bits. Without branches: the trace's numbers round up or
// down at random, and a guess missed costs more than the arithmetic. Inlined,
// as eightDigits: a call's spills are a tenth of a number's instructions.
[[gnu::always_inline]] inline std::uint64_t scaledRounded(std::uint64_t m, int k, int shift) {
  const WidePower power = widePowersOfTen[static_cast<std::size_t>(k)];
  const u128 product = u128{m} * power.low + (u128{m * power.high} << 64);
  const auto low = static_cast<std::uint64_t>(product);
  const auto high = static_cast<std::uint64_t>(product >> 64);
  if (shift < 64) {  // the trace's numbers but the smallest: the rest is in the low word
    const std::uint64_t n = (high << (64 - shift)) | (low >> shift);
    const std::uint64_t rest = low & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    return n + ((rest > half) | ((rest == half) & ((n & 1) != 0)));
  }
  const auto n = static_cast<std::uint64_t>(product >> shift);
  const u128 rest = product & ((u128{1} << shift) - 1);
  const u128 half = u128{1} << (shift - 1);
  return n + ((rest > half) | ((rest == half) & ((n & 1) != 0)));
}

constexpr int lowestExponent = -4;
// 10^lowestExponent ... 10^16, the negative ones only nearly.
constexpr double powersOfTenNearly[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,
                                        1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                        1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};

// For a positive value in [1e-4, 2^52): its seventeen significant digits,
// correctly rounded, and the decimal exponent of the first. False outside.
bool significantDigits(double value, std::uint64_t& significand, int& exponent) {
  if (!(value >= 1e-4 && value < 4503599627370496.0)) return false;
  std::uint64_t bits = 0;  // memcpy, not std::bit_cast, which the web build's library lacks
  std::memcpy(&bits, &value, sizeof bits);
  const int shift = 1075 - static_cast<int>(bits >> 52);  // value = m / 2^shift, shift > 0
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  // 78913 / 2^18 is just below log10(2): from the binary exponent, the decimal
  // one or one less; the powers of ten tell which but next to one of them,
  // where the exact product settles it.
  exponent = std::max(((52 - shift) * 78913) >> 18, lowestExponent - 1);
  exponent += value >= powersOfTenNearly[exponent + 1 - lowestExponent];
  significand = scaledRounded(m, digits - 1 - exponent, shift);
  if (significand >= powersOfTen[digits]) {
    ++exponent;
    significand = scaledRounded(m, digits - 1 - exponent, shift);
  } else if (significand < powersOfTen[digits - 1]) {
    --exponent;
    significand = scaledRounded(m, digits - 1 - exponent, shift);
  }
  if (significand == powersOfTen[digits]) {  // rounded up to the next power of ten
    significand = powersOfTen[digits - 1];
    ++exponent;
  }
  return true;
}

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the digits are put in place as words");

// The eight decimal digits of v < 10^8, the first in the lowest byte, as
// values 0 to 9: halves, quarters and eighths split off in the lanes of one
// word, with multiplications in place of divisions ((x * 10486) >> 20 is x /
// 100 below 43699, (x * 103) >> 10 is x / 10 below 179).
[[gnu::always_inline]] inline std::uint64_t eightDigits(std::uint32_t v) {
  std::uint64_t x = (v / 10000) | (std::uint64_t{v % 10000} << 32);
  std::uint64_t q = ((x * 10486) >> 20) & 0x0000007F0000007Fu;
  x = q | ((x - q * 100) << 16);
  q = ((x * 103) >> 10) & 0x000F000F000F000Fu;
  return q | ((x - q * 10) << 8);
}

constexpr std::uint64_t asciiZeros = 0x3030303030303030u;

void storeWord(char* at, std::uint64_t word) { std::memcpy(at, &word, sizeof word); }

// Trailing zero digits of eight digit values, the last in the highest byte; 8 for none.
int trailingZeroDigits(std::uint64_t digitValues) {
  return digitValues == 0 ? 8 : __builtin_clzll(digitValues) / 8;
}

// The standard library's own where it has them (in <charconv>, which tells);
// else the same text and values through printf and strtod.
#if defined(__cpp_lib_to_chars)
std::to_chars_result general17(char* first, char* last, double value) {
  return std::to_chars(first, last, value, std::chars_format::general, 17);
}
std::to_chars_result shortest(char* first, char* last, double value) {
  return std::to_chars(first, last, value);
}
std::to_chars_result scientific(char* first, char* last, double value) {
  return std::to_chars(first, last, value, std::chars_format::scientific);
}
std::from_chars_result general(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value, std::chars_format::general);
}
#else
std::to_chars_result general17(char* first, char* last, double value) {
  return printfGeneral17(first, last, value);
}
std::to_chars_result shortest(char* first, char* last, double value) {
  return printfShortest(first, last, value);
}
std::to_chars_result scientific(char* first, char* last, double value) {
  return printfShortestScientific(first, last, value);
}
std::from_chars_result general(const char* first, const char* last, double& value) {
  return scanGeneral(first, last, value);
}
#endif

}  // namespace

// printf's "%.17g": fixed notation for decimal exponents from -4 to 16, the
// fraction's trailing zeros dropped. The trace writes millions of numbers,
// most of them of the sizes of the colony's plane and clock, whose digits come
// straight from one 128-bit product; the others go through the standard
// library, which is slower.
char* writeGeneral17(char* out, double value) {
  std::uint64_t significand = 0;
  int exponent = 0;
  const bool negative = std::signbit(value);
  if (!significantDigits(negative ? -value : value, significand, exponent))
    return general17(out, out + room, value).ptr;
  *out = '-';
  out += negative;
  // The first digit, then the other sixteen in two words. The text is put
  // together with stores of whole words at fixed and computed places, never
  // read back: bytes stored and then loaded in wider pieces would stall.
  const auto firstNine = static_cast<std::uint32_t>(significand / powersOfTen[8]);
  const auto first = static_cast<char>('0' + firstNine / powersOfTen[8]);
  const std::uint64_t middle = eightDigits(static_cast<std::uint32_t>(firstNine % powersOfTen[8]));
  const std::uint64_t last =
      eightDigits(static_cast<std::uint32_t>(significand - firstNine * powersOfTen[8]));
  const int lastZeros = trailingZeroDigits(last);
  const int used = digits - (lastZeros < 8 ? lastZeros : 8 + trailingZeroDigits(middle));
  if (exponent < 0) {  // "0.", the zeros after the point, the digits
    const int zeros = -exponent - 1;
    storeWord(out, 0x3030303030302E30u);  // "0.000000"
    out[2 + zeros] = first;
    storeWord(out + 3 + zeros, middle | asciiZeros);
    storeWord(out + 11 + zeros, last | asciiZeros);
    return out + 2 + zeros + used;
  }
  // The digits after the first, once in place and once moved past the point.
  const int whole = exponent + 1;
  const u128 after = u128{middle | asciiZeros} | (u128{last | asciiZeros} << 64);
  const int beforePoint = whole - 1;
  const u128 afterPoint = beforePoint < 16 ? after >> (8 * beforePoint) : 0;
  out[0] = first;
  storeWord(out + 1, static_cast<std::uint64_t>(after));
  storeWord(out + 9, static_cast<std::uint64_t>(after >> 64));
  out[whole] = '.';
  storeWord(out + whole + 1, static_cast<std::uint64_t>(afterPoint));
  storeWord(out + whole + 9, static_cast<std::uint64_t>(afterPoint >> 64));
  return out + (used > whole ? used + 1 : whole);
}

char* writeDecimal(char* out, std::int64_t value) {
  return std::to_chars(out, out + room, value).ptr;
}

std::string shortestText(double value) {
  char text[32];
  return {text, shortest(text, text + sizeof text, value).ptr};
}

std::to_chars_result writeShortestScientific(char* first, char* last, double value) {
  return scientific(first, last, value);
}

std::from_chars_result readGeneral(const char* first, const char* last, double& value) {
  return general(first, last, value);
}
