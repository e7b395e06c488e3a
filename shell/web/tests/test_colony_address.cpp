// The address of a colony, read and written outside the browser.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "shell/web/colonyaddress.h"
#include "testing/model/parameter_guard.h"

namespace {

TEST(ColonyAddress, ReadsTheParametersAndTheSeedByFormixRunsNames) {
  const ColonyAddress address =
      readColonyAddress("?ants=30&seed=5&walk-width=0.012&bad-smell=1e-1&good=%2B7&delay=2.5");
  ASSERT_EQ(address.error, "");
  EXPECT_EQ(address.options.parameter("ants"), 30);
  EXPECT_EQ(address.options.seed, std::uint64_t{5});
  EXPECT_EQ(address.options.parameter("walk-width"), 0.012);
  EXPECT_EQ(address.options.parameter("bad-smell"), 0.1);
  EXPECT_EQ(address.options.parameter("good"), 7);  // %2B is '+'
  EXPECT_EQ(address.options.parameter("delay"), 2.5);
  EXPECT_FALSE(address.options.parameter("bad"));
  EXPECT_TRUE(readColonyAddress("").error.empty());
  EXPECT_TRUE(readColonyAddress("?").error.empty());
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
  for (const auto& c : cases) EXPECT_EQ(readColonyAddress(c.query).error, c.error) << c.query;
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
  const ColonyAddress back = readColonyAddress(query);
  ASSERT_EQ(back.error, "");
  EXPECT_EQ(back.options.parameter("max-turn"), maxDirectionChange);
  EXPECT_EQ(back.options.parameter("walk-width"), walkWidth);
  EXPECT_TRUE(std::signbit(*back.options.parameter("search")));
}

}  // namespace
