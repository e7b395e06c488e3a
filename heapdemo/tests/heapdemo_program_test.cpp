// Runs the heapdemo binary and compares what it writes, byte for byte.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "testing/program_run.h"
#include "testing/temporary_folder.h"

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
  const test_support::TemporaryFolder folder;
  RunConditions smallFiles;  // a limit on file sizes is a failed write, not SIGXFSZ
  smallFiles.outputFile = folder.path() + "/usage";
  smallFiles.fileSizeLimit = 10;
  for (const auto& [conditions, reason] :
       {std::pair{fullDisk, "No space left on device"},
        std::pair{closedOutput, "Bad file descriptor"}, std::pair{smallFiles, "File too large"}}) {
    const ProgramRun run = runHeapdemo({"--help"}, conditions);
    EXPECT_EQ(run.exitCode, 1) << reason;
    EXPECT_EQ(run.errors, std::string("heapdemo: cannot write the usage: ") + reason + "\n");
  }
}

// Those beginning with "--" are named in one line first, --help among other
// words excepted.
TEST(HeapdemoProgram, OtherWordsAreIgnored) {
  const std::string assertion =
      "Assertion failed: _heapdbg_membalance==0L, file heapdemo/heapdemo.cpp, line 43\n";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"fast", "--help"}, ""},
      {{"--fast", "-v", "--x\ny"},
       "heapdemo: --fast, --x\\x0ay not understood, ignored (see heapdemo --help)\n"},
  };
  for (const auto& [words, note] : cases) {
    const ProgramRun run = runHeapdemo(words);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.output, "");
    EXPECT_THAT(run.errors, testing::StartsWith(note + assertion));
  }
}

}  // namespace
