#include <gtest/gtest.h>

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
