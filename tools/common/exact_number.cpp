#include "tools/common/exact_number.h"

#include <algorithm>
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

// m * 10^k / 2^shift, rounded to nearest with ties to even, as printf rounds.
// Exact: within the fast path's bounds m < 2^53 and k <= 22, so the product
// takes at most 127 bits, and m * 10^(k - 19) fits 64.
std::uint64_t scaledRounded(std::uint64_t m, int k, int shift) {
  const u128 product =
      k <= 19 ? u128{m} * powersOfTen[k] : u128{m * powersOfTen[k - 19]} * powersOfTen[19];
  auto n = static_cast<std::uint64_t>(product >> shift);
  const u128 rest = product & ((u128{1} << shift) - 1);
  const u128 half = u128{1} << (shift - 1);
  if (rest > half || (rest == half && (n & 1) != 0)) ++n;
  return n;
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
  if (value >= powersOfTenNearly[exponent + 1 - lowestExponent]) ++exponent;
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

// Four digits of v < 10000, two at a time.
void writeFourDigits(char* out, std::uint32_t v) {
  static constexpr char pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  std::memcpy(out, pairs + 2 * (v / 100), 2);
  std::memcpy(out + 2, pairs + 2 * (v % 100), 2);
}

// The digits of n < 10^17, in four independent groups rather than one chain
// of divisions.
void writeSeventeenDigits(char* out, std::uint64_t n) {
  const auto high = static_cast<std::uint32_t>(n / 100000000);  // nine digits
  const auto low = static_cast<std::uint32_t>(n % 100000000);
  out[0] = static_cast<char>('0' + high / 100000000);
  writeFourDigits(out + 1, high / 10000 % 10000);
  writeFourDigits(out + 5, high % 10000);
  writeFourDigits(out + 9, low / 10000);
  writeFourDigits(out + 13, low % 10000);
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
  int used = digits;  // the digits left when the trailing zeros are dropped
  if (significand % 10 == 0)
    for (std::uint64_t rest = significand; used > 1 && rest % 10 == 0; rest /= 10) --used;
  // The text is put together from copies of fixed sizes, which need no
  // branches; the room given takes what they write beyond its end.
  char text[34] = {};
  if (exponent < 0) {  // "0.", the zeros after the point, the digits
    std::memcpy(text, "0.000", 5);
    const int zeros = -exponent - 1;
    writeSeventeenDigits(text + 2 + zeros, significand);
    std::memcpy(out, text, sizeof text);
    return out + 2 + zeros + used;
  }
  const int whole = exponent + 1;
  char digitsText[2 * digits - 1] = {};
  writeSeventeenDigits(digitsText, significand);
  std::memcpy(text, digitsText, digits);
  text[whole] = '.';
  std::memcpy(text + whole + 1, digitsText + whole, digits - 1);
  std::memcpy(out, text, sizeof text);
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
