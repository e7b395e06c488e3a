// Runs the heapdemo binary and compares what it writes, byte for byte.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "testing/program_run.h"

namespace {

using test_support::ProgramRun;
using test_support::RunConditions;

ProgramRun runHeapdemo(const std::vector<std::string>& arguments,
                       const RunConditions& conditions = {}) {
  return test_support::runProgram(HEAPDEMO_PROGRAM, arguments, {}, "", conditions);
}

TEST(HeapdemoProgram, EndsWithTheFailedBalanceAssertionAndExitCode3) {
  const ProgramRun run = runHeapdemo({});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors,
            "Assertion failed: _heapdbg_membalance==0L, file heapdemo/heapdemo.cpp, line 43\n"
            "\r\nabnormal program termination\r\n");
}

TEST(HeapdemoProgram, HelpDescribesTheProgram) {
  const ProgramRun run = runHeapdemo({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_THAT(run.output, testing::StartsWith("usage: heapdemo\n"));
  EXPECT_EQ(run.errors, "");
}

TEST(HeapdemoProgram, HelpThatCannotBeWrittenIsOneLineAndExitCode1) {
  RunConditions fullDisk;
  fullDisk.outputFile = "/dev/full";
  RunConditions closedOutput;
  closedOutput.closedDescriptors = {STDOUT_FILENO};
  for (const auto& [conditions, reason] : {std::pair{fullDisk, "No space left on device"},
                                           std::pair{closedOutput, "Bad file descriptor"}}) {
    const ProgramRun run = runHeapdemo({"--help"}, conditions);
    EXPECT_EQ(run.exitCode, 1) << reason;
    EXPECT_EQ(run.errors, std::string("heapdemo: cannot write the usage: ") + reason + "\n");
  }
}

TEST(HeapdemoProgram, OtherWordsAreIgnored) {
  const ProgramRun run = runHeapdemo({"fast", "--help"});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.output, "");
  EXPECT_THAT(run.errors, testing::StartsWith("Assertion failed: _heapdbg_membalance==0L, file "
                                              "heapdemo/heapdemo.cpp, line 43"));
}

}  // namespace
