#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "kernel/dsrg.h"

namespace {

TEST(RandomGenerator, MethodZeroFollowsItsCongruence) {
  DSRandomGenerator generator(0);
  for (double expected : {6474.0, 6983.0, 14016.0, 9477.0, 39206.0}) {
    EXPECT_EQ(generator.next(), expected / 65535.0);
    EXPECT_EQ(generator.state, expected);
  }
}

TEST(RandomGenerator, MethodZeroReachesBothEndsOfItsRange) {
  DSRandomGenerator generator(0);
  generator.state = 65535.0;  // a state whose successor is 0 is found below
  bool sawZero = false, sawOne = false;
  for (int i = 0; i < 65536 && !(sawZero && sawOne); ++i) {
    const double value = generator.next();
    sawZero |= value == 0.0;
    sawOne |= value == 1.0;
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawOne);
}

TEST(RandomGenerator, MethodOneFollowsTheFifthPowerAndRestartsOnReset) {
  DSRandomGenerator generator(1);
  const double expected[] = {0.408107, 0.583423, 0.199953, 0.617077, 0.189606};
  for (double value : expected) EXPECT_NEAR(generator.next(), value, 5e-7);
  generator.reset();
  EXPECT_NEAR(generator.next(), expected[0], 5e-7);

  DSRandomGenerator other(1);
  EXPECT_NEAR(other.uniform(2.0, 4.0), 2.816215, 5e-7);
  DSRandomGenerator coin(1);
  EXPECT_TRUE(coin.chance(0.5));
  EXPECT_FALSE(coin.chance(0.5));
}

TEST(RandomGenerator, MethodOneStaysBelowOne) {
  DSRandomGenerator generator(1);
  for (int i = 0; i < 100000; ++i) {
    const double value = generator.next();
    ASSERT_GE(value, 0.0);
    ASSERT_LT(value, 1.0);
  }
}

TEST(RandomGenerator, MethodFourStaysWithinZeroAndOne) {
  DSRandomGenerator generator(4);
  for (int i = 0; i < 1000; ++i) {
    const double value = generator.next();
    ASSERT_GE(value, 0.0);
    ASSERT_LE(value, 1.0);
  }
}

// Seeds move method 1's restart point and nothing else: method 0 keeps its
// seed, and the default start comes back when the seed is taken away.
TEST(RandomGenerator, ASeededStartIsAFractionOfItsOwnAndResetReturnsToIt) {
  const std::uint64_t seeds[] = {0, 1, 2, 42, 0x7FFFFFFFFFFFFFFFu, 0x8000000000000000u >> 12};
  std::vector<double> starts;
  for (const std::uint64_t seed : seeds) {
    const double start = methodOneStartFor(seed);
    EXPECT_GT(start, 0.0);
    EXPECT_LT(start, 1.0);
    EXPECT_NE(start, 0.5);
    EXPECT_EQ(start, methodOneStartFor(seed));
    starts.push_back(start);
  }
  std::sort(starts.begin(), starts.end());
  EXPECT_EQ(std::adjacent_find(starts.begin(), starts.end()), starts.end());

  methodOneStart = methodOneStartFor(42);
  DSRandomGenerator seeded(1);
  EXPECT_EQ(seeded.state, methodOneStartFor(42));
  const double first = seeded.next();
  (void)seeded.next();
  seeded.reset();
  EXPECT_EQ(seeded.next(), first);
  EXPECT_EQ(DSRandomGenerator(0).state, 12345.0);
  methodOneStart = 0.5;
  EXPECT_NEAR(DSRandomGenerator(1).next(), 0.408107, 5e-7);
}

TEST(RandomGeneratorDeathTest, InvalidMethodsAreFatal) {
  EXPECT_EXIT(DSRandomGenerator(2), testing::ExitedWithCode(3),
              "Assertion failed: 0, file DSRG, line 30");
  EXPECT_EXIT(DSRandomGenerator(3), testing::ExitedWithCode(3),
              "Assertion failed: 0, file DSRG, line 32");
  EXPECT_EXIT(
      {
        DSRandomGenerator generator(1);
        generator.method = 2;
        (void)generator.next();
      },
      testing::ExitedWithCode(3), "Assertion failed: 0, file DSRG, line 49");
  EXPECT_EXIT(
      {
        DSRandomGenerator generator(1);
        generator.method = 7;
        (void)generator.next();
      },
      testing::ExitedWithCode(3), "Assertion failed: 0, file DSRG, line 54");
}

}  // namespace
