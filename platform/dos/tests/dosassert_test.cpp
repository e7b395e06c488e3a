#include "platform/dos/dosassert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string expectedReport(const std::string& condition, int line) {
  return "Assertion failed: " + condition + ", file platform/dos/tests/dosassert_test.cpp, line " +
         std::to_string(line) + "\n\r\nabnormal program termination\r\n";
}

TEST(DosAssertDeathTest, FailureWritesConditionFileLineAndTerminationThenExitsWith3) {
  const int one = 1;
  const int line = __LINE__ + 1;
  EXPECT_EXIT(DOS_ASSERT(one == 2), testing::ExitedWithCode(3),
              testing::Eq(expectedReport("one == 2", line)));
}

TEST(DosAssertDeathTest, ReportsTheFileAndLineItIsGiven) {
  EXPECT_EXIT(DOS_ASSERT_AT(false, "heapdemo/heapdemo.cpp", 16u), testing::ExitedWithCode(3),
              testing::Eq("Assertion failed: false, file heapdemo/heapdemo.cpp, line 16\n"
                          "\r\nabnormal program termination\r\n"));
}

TEST(DosAssert, HoldingConditionLetsTheProgramGoOn) {
  int evaluations = 0;
  DOS_ASSERT(++evaluations == 1);
  EXPECT_EQ(evaluations, 1);
}

}  // namespace
