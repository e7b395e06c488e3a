// chipcard with its card file on a pipe: read whole when a program writes to
// it, one line and exit code 1 otherwise, never a wait in open.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "guarded_run.h"
#include "program_run.h"

namespace {

using dos::testing::GuardedRun;
using dos::testing::runGuarded;
using dos::testing::TemporaryFolder;

const std::string hint =
    "; to read a simulated card, set CHIPCARD_DEVICE=sim:FILE with a card file "
    "(128 binary or 32 hexadecimal digits, see samples/chipcard/)\n";

// `command` runs under bash with the program as $0 and CARD_FILE set.
GuardedRun runInBash(const std::string& command, const std::string& cardFile) {
  return runGuarded("/bin/bash", {"-c", command, CHIPCARD_PROGRAM}, {"CARD_FILE=" + cardFile}, "",
                    {});
}

TEST(ChipcardPipes, ANamedPipeThatNoProgramWritesToIsRefusedAtOnce) {
  const TemporaryFolder folder;
  const std::string pipe = folder.path() + "/card";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const GuardedRun run = runGuarded(CHIPCARD_PROGRAM, {}, {"CHIPCARD_DEVICE=sim:" + pipe}, "", {});
  EXPECT_FALSE(run.hung);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "chipcard: cannot read " + pipe + ": no program writes to the pipe" + hint);
}

TEST(ChipcardPipes, APipeThatAProgramWritesToIsReadWhole) {
  const std::string card = std::string(SAMPLES_DIR) + "/chipcard/50-dm-card-gemplus.txt";
  const auto fromFile =
      dos::testing::runProgram(CHIPCARD_PROGRAM, {}, {"CHIPCARD_DEVICE=sim:" + card});
  const GuardedRun fromPipe =
      runInBash(R"(exec env CHIPCARD_DEVICE=sim:<(cat "$CARD_FILE") "$0")", card);
  EXPECT_FALSE(fromPipe.hung);
  EXPECT_EQ(fromPipe.exitCode, 0) << fromPipe.errors;
  EXPECT_EQ(fromPipe.output, fromFile.output);
}

TEST(ChipcardPipes, APipeThatNeverEndsIsRefusedPastItsLimit) {
  const GuardedRun run = runInBash(R"(exec env CHIPCARD_DEVICE=sim:<(yes 0) "$0")", "");
  EXPECT_FALSE(run.hung);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.errors, testing::StartsWith("chipcard: cannot read /dev/fd/"));
  EXPECT_THAT(run.errors, testing::EndsWith(": the pipe gives more than 64 MiB" + hint));
}

}  // namespace
