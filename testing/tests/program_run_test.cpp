// The runner of the end-to-end tests, on programs every system has.

#include "testing/program_run.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "testing/temporary_folder.h"

namespace {

using test_support::ProgramRun;
using test_support::RunConditions;
using test_support::runProgram;

ProgramRun shell(const std::string& script, const RunConditions& conditions = {}) {
  return runProgram("/bin/sh", {"-c", script}, {}, "", conditions);
}

TEST(ProgramRun, GivesTheProgramItsInputAndTakesItsOutputErrorsAndExitCode) {
  const ProgramRun copy = runProgram("/bin/cat", {}, {}, "eins\nzwei");
  EXPECT_EQ(copy.exitCode, 0);
  EXPECT_EQ(copy.output, "eins\nzwei");
  EXPECT_EQ(copy.errors, "");

  const ProgramRun failing = shell("echo out; echo err >&2; exit 3");
  EXPECT_EQ(failing.exitCode, 3);
  EXPECT_EQ(failing.output, "out\n");
  EXPECT_EQ(failing.errors, "err\n");
  EXPECT_FALSE(failing.hung);

  const ProgramRun killed = shell("kill -TERM $$");
  EXPECT_EQ(killed.exitCode, 128 + SIGTERM);
  EXPECT_EQ(killed.signal, SIGTERM);
  // An exit code above 128 is not taken for a signal.
  const ProgramRun high = shell("exit 143");
  EXPECT_EQ(high.exitCode, 143);
  EXPECT_EQ(high.signal, 0);
  const test_support::TemporaryFolder folder;
  EXPECT_EQ(runProgram(folder.path() + "/missing/program", {}, {}).exitCode, -1);
}

TEST(ProgramRun, HandsOnThisEnvironmentLessTheDeviceVariablesPlusItsOwn) {
  ::setenv("MAGCARD_DEVICE", "sim:developer", 1);
  ::setenv("CHIPCARD_DEVICE", "sim:developer", 1);
  ::setenv("PROGRAM_RUN_TEST", "kept", 1);
  const ProgramRun run = runProgram("/usr/bin/env", {}, {"CHIPCARD_DEVICE=sim:test"});
  ::unsetenv("MAGCARD_DEVICE");
  ::unsetenv("CHIPCARD_DEVICE");
  const std::string lines = "\n" + run.output;
  EXPECT_NE(lines.find("\nPROGRAM_RUN_TEST=kept\n"), std::string::npos);
  EXPECT_NE(lines.find("\nCHIPCARD_DEVICE=sim:test\n"), std::string::npos);
  EXPECT_EQ(run.output.find("developer"), std::string::npos) << run.output;
}

TEST(ProgramRun, GivesItsOwnVariablesInPlaceOfThisEnvironmentsAndLeavesOutThoseUnset) {
  ::setenv("PROGRAM_RUN_REPLACED", "this process's", 1);
  ::setenv("PROGRAM_RUN_UNSET", "this process's", 1);
  RunConditions unset;
  unset.unsetVariables = {"PROGRAM_RUN_UNSET"};
  const ProgramRun run =
      runProgram("/usr/bin/env", {}, {"PROGRAM_RUN_REPLACED=the run's"}, "", unset);
  ::unsetenv("PROGRAM_RUN_REPLACED");
  ::unsetenv("PROGRAM_RUN_UNSET");
  const std::string lines = "\n" + run.output;
  EXPECT_NE(lines.find("\nPROGRAM_RUN_REPLACED=the run's\n"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("this process's"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("PROGRAM_RUN_UNSET"), std::string::npos) << run.output;
}

TEST(ProgramRun, FindsANameWithoutASlashOnThePath) {
  const ProgramRun run = runProgram("sh", {"-c", "echo found"}, {});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "found\n");
  EXPECT_EQ(runProgram("no-such-program-on-the-path", {}, {}).exitCode, -1);
}

TEST(ProgramRun, StartsTheProgramInTheConditionsAsked) {
  RunConditions closedOutput;
  closedOutput.closedDescriptors = {STDOUT_FILENO};
  EXPECT_EQ(shell("[ -e /proc/self/fd/1 ] || echo closed >&2", closedOutput).errors, "closed\n");

  const test_support::TemporaryFolder elsewhere;
  RunConditions inAFolder;
  inAFolder.workingFolder = elsewhere.path();
  EXPECT_EQ(shell("pwd", inAFolder).output, elsewhere.path() + "\n");

  RunConditions fullDisk;
  fullDisk.outputFile = "/dev/full";
  const ProgramRun full = shell("echo lost || echo full >&2", fullDisk);
  EXPECT_EQ(full.output, "");
  EXPECT_NE(full.errors.find("full\n"), std::string::npos) << full.errors;

  // A write past the limit ends a program by SIGXFSZ, as a user's shell
  // leaves it, even while this process ignores the signal; a shell that
  // ignores it itself sees the write fail and goes on. This process keeps its
  // own limit.
  const test_support::TemporaryFolder folder;
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  RunConditions smallDisk;
  smallDisk.fileSizeLimit = 10;
  const std::string writeTooMuch = "head -c 100 /dev/zero >\"$0\"; echo $? >&2";
  const ProgramRun killed =
      runProgram("/bin/sh", {"-c", writeTooMuch, folder.path() + "/f"}, {}, "", smallDisk);
  const ProgramRun refused = runProgram(
      "/bin/sh", {"-c", "trap '' XFSZ; " + writeTooMuch, folder.path() + "/g"}, {}, "", smallDisk);
  std::signal(SIGXFSZ, previous);
  EXPECT_TRUE(killed.errors.ends_with("\n" + std::to_string(128 + SIGXFSZ) + "\n"))
      << killed.errors;
  EXPECT_EQ(std::filesystem::file_size(folder.path() + "/f"), 10u);
  EXPECT_NE(refused.errors.find("File too large"), std::string::npos) << refused.errors;
  EXPECT_EQ(std::filesystem::file_size(folder.path() + "/g"), 10u);
  rlimit after{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &after), 0);
  EXPECT_EQ(after.rlim_cur, before.rlim_cur);
}

TEST(ProgramRun, KillsAProgramThatOutlastsItsPatienceWithWhatItStarted) {
  RunConditions impatient;
  impatient.patience = std::chrono::milliseconds(200);
  // The shell's child keeps the output pipe open: only killing the group ends the run.
  const ProgramRun run = shell("sleep 30 & wait", impatient);
  EXPECT_TRUE(run.hung);
  EXPECT_EQ(run.exitCode, 128 + SIGKILL);
}

TEST(ProgramRun, SendsTheInterruptionOnceWhenItIsDue) {
  // On what the program wrote: a program that writes without end.
  RunConditions once;
  int asked = 0;
  once.interruption = {SIGTERM, [&](const std::string& output) {
                         ++asked;
                         return output.size() >= 100000;
                       }};
  const ProgramRun endless = runProgram("/usr/bin/yes", {}, {}, "", once);
  EXPECT_TRUE(endless.interrupted);
  EXPECT_EQ(endless.signal, SIGTERM);
  EXPECT_FALSE(endless.hung);
  EXPECT_GE(endless.output.size(), 100000u);
  EXPECT_GT(asked, 0);

  // On the world outside while the program writes nothing: a file it makes.
  const test_support::TemporaryFolder folder;
  const std::string mark = folder.path() + "/mark";
  RunConditions onFile;
  onFile.interruption = {SIGHUP, [&](const std::string&) { return std::filesystem::exists(mark); }};
  const ProgramRun waiting =
      runProgram("/bin/sh", {"-c", "touch \"$0\"; exec sleep 30", mark}, {}, "", onFile);
  EXPECT_TRUE(waiting.interrupted);
  EXPECT_EQ(waiting.signal, SIGHUP);

  // Never due: the program ends by itself.
  RunConditions never;
  never.interruption = {SIGKILL, [](const std::string&) { return false; }};
  const ProgramRun ended = shell("echo done", never);
  EXPECT_FALSE(ended.interrupted);
  EXPECT_EQ(ended.exitCode, 0);
  EXPECT_EQ(ended.output, "done\n");
}

TEST(TemporaryFolder, HoldsFilesUntilItsScopeEnds) {
  std::string path;
  {
    const test_support::TemporaryFolder folder;
    path = folder.path();
    const std::string file = folder.write("name", std::string("a\0b", 3));
    EXPECT_EQ(file, path + "/name");
    EXPECT_EQ(folder.read("name"), std::string("a\0b", 3));
    EXPECT_EQ(folder.read("missing"), "");
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
