#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tools/formix-run/exact_number.h"

namespace {

std::string printed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string written(double value) {
  char text[64];
  return {text, writeGeneral17(text, value)};
}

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
    if (std::isnan(value)) continue;
    differing += written(value) != printed(value);
    value = plane(bits) * std::pow(10.0, static_cast<int>(bits() % 12) - 6);
    differing += written(value) != printed(value);
  }
  EXPECT_EQ(differing, 0);
}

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

}  // namespace
