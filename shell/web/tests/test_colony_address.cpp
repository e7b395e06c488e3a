// The address of a colony, read and written outside the browser.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "shell/web/colonyaddress.h"
#include "testing/model/parameter_guard.h"

namespace {

// Why the query is not understood; "" when it is.
std::string errorOf(std::string_view query) {
  RunOptions options;
  std::string error;
  const bool read = readColonyAddress(query, options, error);
  EXPECT_EQ(read, error.empty()) << query;
  return error;
}

TEST(ColonyAddress, ReadsTheParametersAndTheSeedByFormixRunsNames) {
  RunOptions address;
  std::string error;
  ASSERT_TRUE(readColonyAddress(
      "?ants=30&seed=5&walk-width=0.012&bad-smell=1e-1&good=%2B7&delay=2.5", address, error))
      << error;
  EXPECT_EQ(address.parameter("ants"), 30);
  EXPECT_EQ(address.seed, std::uint64_t{5});
  EXPECT_EQ(address.parameter("walk-width"), 0.012);
  EXPECT_EQ(address.parameter("bad-smell"), 0.1);
  EXPECT_EQ(address.parameter("good"), 7);  // %2B is '+'
  EXPECT_EQ(address.parameter("delay"), 2.5);
  EXPECT_FALSE(address.parameter("bad"));
  EXPECT_EQ(errorOf(""), "");
  EXPECT_EQ(errorOf("?"), "");
  // A query refused leaves the options as they were.
  EXPECT_FALSE(readColonyAddress("?ants=5&bad=x", address, error));
  EXPECT_EQ(address.parameter("ants"), 30);
}

TEST(ColonyAddress, SaysWhatItDoesNotUnderstand) {
  const struct {
    const char* query;
    const char* error;
  } cases[] = {
      {"?ants=abc", "ants: 'abc' is not a count from -32768 to 32767"},
      {"?ants=99999", "ants: '99999' is not a count from -32768 to 32767"},
      {"?delay=nan", "delay: 'nan' is not a real from -1e6 to 1e6"},
      {"?ants", "ants: '' is not a count from -32768 to 32767"},
      {"?frames=x",
       "'frames' is not a parameter of the colony (ants, delay, good, bad, "
       "bad-smell, good-smell, max-turn, walk-width, turn-chance, search, seed)"},
      {"?events=5",
       "'events' is not a parameter of the colony (ants, delay, good, bad, "
       "bad-smell, good-smell, max-turn, walk-width, turn-chance, search, seed)"},
      {"?ants=2&ants=3", "ants: named twice"},
      {"?ants=+5", "ants: ' 5' is not a count from -32768 to 32767"},  // '+' is a blank
      {"?ants=--5", "ants: '--5' is not a value"},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.query), c.error) << c.query;
}

TEST(ColonyAddress, NamesWhatDiffersFromTheDefaultsAndReadsBackTheSameColony) {
  const test_support::ParameterGuard guard;
  rememberDefaultParameters();
  EXPECT_EQ(colonyQuery(std::nullopt), "");
  EXPECT_EQ(colonyQuery(std::uint64_t{5}), "?seed=5");
  numberOfAnts = 30;
  walkWidth = 12 / 1000.0;
  maxDirectionChange = 45 * 2.0 * 3.141592653589793 / 360.0;
  searchIntensity = -0.0;  // not the default 0.14, and not 0 either
  const std::string query = colonyQuery(std::uint64_t{5});
  EXPECT_EQ(query, "?ants=30&max-turn=0.7853981633974483&walk-width=0.012&search=-0&seed=5");
  RunOptions back;
  std::string error;
  ASSERT_TRUE(readColonyAddress(query, back, error)) << error;
  EXPECT_EQ(back.parameter("max-turn"), maxDirectionChange);
  EXPECT_EQ(back.parameter("walk-width"), walkWidth);
  EXPECT_TRUE(std::signbit(*back.parameter("search")));
}

}  // namespace
