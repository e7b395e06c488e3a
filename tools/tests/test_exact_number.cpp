/*
 * Checks number writers and a reader against the C++ library: snprintf's %.17g is the reference
 * for seventeen-digit text, to_chars for the shortest text and from_chars for reading.
 * awkwardValues supplies the fixed cases that three of the tests share, and the floating-point
 * tests add random bit patterns from fixed seeds to them or to their own texts, so a failure comes
 * back on the next run. The random loops count the differences and check the total once, which
 * keeps a broken writer from flooding the log.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tools/common/exact_number.h"
#include "tools/common/printf_number.h"

namespace {

// Seventeen significant digits are enough to tell any two doubles apart. The longest text, such as
// -2.2250738585072014e-308, has 24 characters and fits the buffer easily.
std::string printed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The text ends where the writer's return value says, so no terminating zero is needed in the
// buffer.
std::string written(double value) {
  char text[64];
  return {text, writeGeneral17(text, value)};
}

// %.17g changes to exponent form below 1e-4 and from 1e17 on, hence the values on both sides of
// these borders. The ties added further down need an eighteenth digit: 1234567890123456.25 lies
// midway between endings .2 and .3 and becomes .2, while .75 becomes .8.
std::vector<double> awkwardValues() {
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                -1.0,
                                0.1,
                                1.0 / 3.0,
                                1e-5,
                                1e-4,
                                9.9999999999999995e-5,
                                1e16,
                                1e17,
                                99999999999999999.0,
                                123456789012345678.0,
                                DBL_MAX,
                                -DBL_MAX,
                                DBL_MIN,
                                DBL_TRUE_MIN,
                                -DBL_TRUE_MIN,
                                std::nextafter(DBL_MIN, 0.0),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
  // The neighbours of a power of ten test the carry and the choice of the exponent: just below
  // 1000 lies 999.99999999999989, which must not round up to 1000. Exponents below -307 reach into
  // the subnormals.
  for (int exponent = -320; exponent <= 308; ++exponent) {
    const double power = std::pow(10.0, exponent);
    values.insert(values.end(),
                  {power, std::nextafter(power, 0.0), std::nextafter(power, DBL_MAX), -power});
  }
  for (int integer = -1000; integer <= 1000; ++integer) values.push_back(integer);
  // Ties at the seventeenth digit, which go to the even neighbour.
  for (const double whole : {1234567890123456.0, 1000000000000000.0, 2251799813685247.0})
    for (const double quarter : {0.25, 0.75})
      values.insert(values.end(), {whole + quarter, -(whole + quarter)});
  // The literal is above 2^53 and is held as 12345678901234568. Halving is exact and lengthens the
  // fraction: i = 6 gives 192901232831790.125, another tie at the seventeenth digit, which ends in
  // .12.
  for (int i = 1; i < 40; ++i) values.push_back(std::ldexp(12345678901234567.0, -i));
  return values;
}

TEST(ExactNumber, RealsAreWrittenAsPrintfWritesThemWithSeventeenDigits) {
  for (const double value : awkwardValues())
    EXPECT_EQ(written(value), printed(value)) << printed(value);
  // Random bit patterns cover every exponent, subnormals among them; random
  // values of the model's sizes cover the trace's own numbers.
  std::mt19937_64 bits(20261224);
  std::uniform_real_distribution<double> plane(-1.0, 1.0);
  int differing = 0;
  for (int i = 0; i < 1'000'000; ++i) {
    double value = std::bit_cast<double>(bits());
    // A NaN has no one text to agree on, as its sign and payload may show. Leaving the turn here
    // also skips its second value, which costs about one turn in two thousand.
    if (std::isnan(value)) continue;
    differing += written(value) != printed(value);
    // The remainder of 0 to 11 less 6 scales the value by 1e-6 up to 1e5.
    value = plane(bits) * std::pow(10.0, static_cast<int>(bits() % 12) - 6);
    differing += written(value) != printed(value);
  }
  EXPECT_EQ(differing, 0);
}

// The smallest value has no positive counterpart in 64 bits, so a writer that simply negates its
// argument would fail on it.
TEST(ExactNumber, IntegersAreWrittenAsPrintfWritesThem) {
  for (const std::int64_t value :
       {std::int64_t{0}, std::int64_t{-1}, std::int64_t{7}, std::int64_t{-32768},
        std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
    char text[64];
    char expected[64];
    std::snprintf(expected, sizeof expected, "%lld", static_cast<long long>(value));
    EXPECT_EQ(std::string(text, writeDecimal(text, value)), expected);
  }
}

// The web build's C++ library has no floating-point to_chars and from_chars:
// its printf and strtod forms must give the standard's text and values, which
// this build has to compare with.
std::string standardShortest(double value) {
  char text[64];
  // to_chars writes no terminating zero, so the string is built up to the returned end. Without a
  // format it picks the shortest text that reads back to the same double.
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

// The error text equals no number's text, so a failed write counts as a difference.
std::string printfShortestText(double value) {
  char text[64];
  const auto [end, error] = printfShortest(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : "(error)";
}

TEST(PrintfNumber, WritesTheShortestTextAsToCharsDoes) {
  std::vector<double> values = awkwardValues();
  // Here fixed and exponent form compete for the shorter text: 100 takes three characters against
  // five for 1e+02, while 1e6 is shorter as 1e+06. The one NaN stands for all, since the random
  // patterns below leave them out.
  values.insert(values.end(),
                {100.0, 1e6, 0.0125, 1e21, 1e22, 12345678901234567890.0, 1.5e-7, 0.5235987755982988,
                 123e-20, 1e15, 1e16, 65535.0, -0.0, std::numeric_limits<double>::quiet_NaN()});
  std::mt19937_64 bits(20261225);
  for (int i = 0; i < 20'000; ++i) {
    const double value = std::bit_cast<double>(bits());
    if (!std::isnan(value)) values.push_back(value);
  }
  int differing = 0;
  for (const double value : values) {
    const bool same = printfShortestText(value) == standardShortest(value);
    differing += !same;
    // The count has already gone up, so the first nine differences are reported in full and the
    // rest appear in the total alone.
    if (!same && differing < 10)
      ADD_FAILURE() << printfShortestText(value) << " for " << printed(value);
  }
  EXPECT_EQ(differing, 0);
}

TEST(PrintfNumber, WritesSeventeenDigitsAsToCharsDoes) {
  for (const double value : awkwardValues()) {
    char text[64];
    const auto [end, error] = printfGeneral17(text, text + sizeof text, value);
    // Without success the end pointer may not mark a text, so the test stops before using it.
    ASSERT_EQ(error, std::errc());
    EXPECT_EQ(std::string(text, end), printed(value));
  }
}

TEST(PrintfNumber, ReadsRealsAsFromCharsDoes) {
  // The texts probe where reading stops as well as the value: "1e" reads 1 and leaves the e,
  // "1..2" stops at the second point, and "0x10" reads just the 0. Leading blanks and a plus sign
  // are refused.
  const std::vector<std::string> texts = {"0",
                                          "-0",
                                          "1",
                                          "1.",
                                          ".5",
                                          "-.5e-2",
                                          "1e",
                                          "1e+",
                                          "1e-5x",
                                          "00012",
                                          "1.5e3",
                                          "1E5",
                                          "  1",
                                          "+1",
                                          ".",
                                          "-",
                                          "",
                                          "e5",
                                          "0x10",
                                          "inf",
                                          "-INF",
                                          "infinity",
                                          "nan",
                                          "NaN(x)",
                                          "nanx",
                                          "1e-400",
                                          "1e-320",
                                          "4.9e-324",
                                          "2.4e-324",
                                          "1e400",
                                          "-1e400",
                                          "0.0e9999",
                                          "1e-5.5",
                                          "12abc",
                                          "1..2",
                                          "0.1",
                                          "179769313486231570814527423731704356798070e267",
                                          "3.14159265358979323846264"};
  for (const std::string& text : texts) {
    // Both start from the same unlikely value, so a failed read that changes just one of them is
    // noticed.
    double standard = -7.0;
    double ours = -7.0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto expected = std::from_chars(first, last, standard, std::chars_format::general);
    const auto got = scanGeneral(first, last, ours);
    EXPECT_EQ(got.ptr - first, expected.ptr - first) << text;
    EXPECT_EQ(got.ec, expected.ec) << text;
    // NaN equals nothing, itself included, so it needs its own check. The others are compared by
    // their bits, which tells -0 from 0.
    if (std::isnan(standard))
      EXPECT_TRUE(std::isnan(ours)) << text;
    else
      EXPECT_EQ(std::bit_cast<std::uint64_t>(ours), std::bit_cast<std::uint64_t>(standard)) << text;
  }
  std::mt19937_64 bits(20261226);
  int differing = 0;
  for (int i = 0; i < 20'000; ++i) {
    const double value = std::bit_cast<double>(bits());
    if (std::isnan(value)) continue;
    const std::string text = printed(value);
    double read = 0.0;
    // The result is not looked at: a read that fails leaves a value that differs from the one
    // printed, and is counted below.
    scanGeneral(text.data(), text.data() + text.size(), read);
    differing += std::bit_cast<std::uint64_t>(read) != std::bit_cast<std::uint64_t>(value);
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
