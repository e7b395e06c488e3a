// The report's bit positions are checked, as every internal check of the
// console side, by the DOS assertion routine.

#include <gtest/gtest.h>

#include "chipcard/readout.h"
#include "chipcard/report.h"
#include "platform/dos/tests/assertion_failure.h"

namespace {

TEST(ReportDeathTest, PositionsOutsideTheCardEndThroughTheAssertionRoutine) {
  const auto groupOutside = dos::tests::assertionFailure(
      "s >= 0 && s + 7 < static_cast<int>(cardBits.size())", "chipcard/report.cpp");
  const auto nibbleOutside = dos::tests::assertionFailure(
      "s >= 0 && s + 3 < static_cast<int>(cardBits.size())", "chipcard/report.cpp");
  EXPECT_EXIT((void)chipcard::onesIn8(121), testing::ExitedWithCode(3), groupOutside);
  EXPECT_EXIT((void)chipcard::onesIn8(-1), testing::ExitedWithCode(3), groupOutside);
  EXPECT_EXIT((void)chipcard::nibble(125), testing::ExitedWithCode(3), nibbleOutside);
  // The last positions inside the card are read.
  chipcard::cardBits.fill(1);
  EXPECT_EQ(chipcard::onesIn8(120), 8);
  EXPECT_EQ(chipcard::nibble(124), 15);
}

}  // namespace
