#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>

#include "kernel/dsevent.h"
#include "kernel/dssimobj.h"

namespace {

std::string timeText(double t) {
  char text[formattedTimeSize];
  formatTime(t, text);
  return text;
}

TEST(FormatTime, PadsWithSpacesAndTruncatesMilliseconds) {
  const struct {
    double time;
    const char* text;
  } cases[] = {
      {0.0, " 0: 0: 0.  0"},     {1.5, " 0: 0: 1.500"},    {61.0625, " 0: 1: 1. 62"},
      {3725.25, " 1: 2: 5.250"}, {36000.5, "10: 0: 0.500"}, {1.001, " 0: 0: 1.  0"},
  };
  for (const auto& c : cases) EXPECT_EQ(timeText(c.time), c.text) << c.time;
  EXPECT_LE(timeText(2147483647.999).size(), 16u);
  EXPECT_FALSE(timeText(1e300).empty());  // beyond any simulation, but no overflow
}

// The text is printf's "%2ld:%2ld:%2ld.%3ld" of the time's parts, whatever the time.
TEST(FormatTime, WritesWhatPrintfWrites) {
  std::mt19937_64 bits(7);
  std::uniform_real_distribution<double> times(-1e10, 1e10);
  const auto whole = [](double v) {  // toward zero, held within 32 bits
    return v >= 2147483647.0 ? 2147483647L : v <= -2147483647.0 ? -2147483647L : static_cast<long>(v);
  };
  for (int i = 0; i < 200000; ++i) {
    const double t = i % 2 ? times(bits) : times(bits) * 1e-6;
    const long s = whole(t);
    const long ms = whole((t - static_cast<double>(s)) * 1000.0);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%2ld:%2ld:%2ld.%3ld", s / 3600, (s % 3600) / 60,
                  (s % 3600) % 60, ms);
    ASSERT_EQ(timeText(t), expected) << t;
  }
}

TEST(Event, PrintsTimesKindReceiverSenderAndArgument) {
  DSSimulatedObject receiver("ant", nullptr), sender("queen", nullptr);
  DSEvent event(ANI, &receiver, &sender, nullptr);
  event.sendTime = 0.0;
  event.time = 1.5;
  std::ostringstream out;
  out << event;
  EXPECT_EQ(out.str(), " 0: 0: 1.500 ANI ant queen  0: 0: 0.  0 nil ");

  DSEvent orphan(UNDEF, nullptr, nullptr, nullptr);
  std::ostringstream orphanOut;
  orphanOut << orphan;
  EXPECT_EQ(orphanOut.str(), " 0: 0: 0.  0 UNDEF nil nil  0: 0: 0.  0 nil ");
}

TEST(Event, OrderAndEqualityFollowTheDueTime) {
  DSEvent a(ANI, nullptr, nullptr, nullptr), b(IN, nullptr, nullptr, nullptr);
  a.time = b.time = 2.0;
  EXPECT_TRUE(a.equals(b));
  EXPECT_FALSE(a.lessThan(b));
  EXPECT_FALSE(b.lessThan(a));
  b.time = 2.5;
  EXPECT_FALSE(a.equals(b));
  EXPECT_TRUE(a.lessThan(b));
}

TEST(EventDeathTest, ComparingWithAnotherClassOrPrintingABadKindIsFatal) {
  DSEvent event(ANI, nullptr, nullptr, nullptr);
  DSSimulatedObject other("x", nullptr);
  EXPECT_EXIT((void)event.equals(other), testing::ExitedWithCode(3),
              "Precondition violated: isA\\(\\) == anObject.isA\\(\\), file DSEVENT, line 44");
  EXPECT_EXIT((void)event.lessThan(other), testing::ExitedWithCode(3), "file DSEVENT, line 50");
  event.kind = 5;
  EXPECT_EXIT((void)event.kindText(), testing::ExitedWithCode(3),
              "Assertion failed: 0, file DSEVENT, line 90");
}

}  // namespace
