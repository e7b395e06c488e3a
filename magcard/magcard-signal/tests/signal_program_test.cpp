// The magcard-signal program end to end: the recording it writes, whole or
// not at all, and what it refuses.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "testing/program_run.h"
#include "testing/sanitizers.h"
#include "testing/temporary_folder.h"

namespace {

using test_support::ProgramRun;
using test_support::RunConditions;
using test_support::TemporaryFolder;

ProgramRun signal(const std::vector<std::string>& words, const RunConditions& conditions = {}) {
  return test_support::runProgram(MAGCARD_SIGNAL_PROGRAM, words, {}, "", conditions);
}

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SignalProgram, TakesOptionValuesAfterAnEqualsSign) {
  const TemporaryFolder folder;
  const std::string spaced = folder.path() + "/spaced.wav";
  const std::string attached = folder.path() + "/attached.wav";
  ASSERT_EQ(signal({"--snr", "20", "--cell", "11", "--out", spaced, "%B4000^DOE/J^2912?"}).exitCode,
            0);
  const ProgramRun run =
      signal({"--snr=20", "--cell=11", "--out=" + attached, "%B4000^DOE/J^2912?"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(folder.read("attached.wav"), folder.read("spaced.wav"));
}

// A bad command line is one line, exit code 2 and no file, a number that is
// none (NaN) among the rest.
TEST(SignalProgram, RefusesABadCommandLineInOneLine) {
  const TemporaryFolder folder;
  const std::string out = "--out=" + folder.path() + "/x.wav";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{out, "--cell", "nan", ";1?"}, "--cell takes a number from 2 to 10000"},
      {{out, "--snr=nan", ";1?"}, "--snr takes a number from -20 to 200"},
      {{out, "--rate", "48000.5", ";1?"}, "--rate takes a number from 8000 to 768000"},
      {{out, "--seed"}, "--seed takes a number from 0 to 4294967295"},
      {{out, "--backward=1", ";1?"}, "--backward takes no value"},
      {{out, "--revers\x1b", ";1?"}, "unknown option --revers\\x1b"},
      {{out}, "no swipe given"},
      {{";1?"}, "--out FILE is missing"},
  };
  for (const auto& [words, message] : cases) {
    const ProgramRun run = signal(words);
    EXPECT_EQ(run.exitCode, 2) << message;
    EXPECT_EQ(run.errors, "magcard-signal: " + message + " (see magcard-signal --help)\n");
  }
  EXPECT_TRUE(namesIn(folder.path()).empty());
}

// A full disk, or a limit on file sizes, leaves the older recording as it
// was, no part of the new one and no temporary: one line and exit code 1.
TEST(SignalProgram, ARecordingThatDoesNotFitLeavesTheOlderOneAsItWas) {
  const TemporaryFolder folder;
  const std::string out = folder.write("swipes.wav", "older");
  RunConditions smallFiles;
  smallFiles.fileSizeLimit = 4096;
  const ProgramRun limited = signal({"--out", out, ";672850010517123456=028121?"}, smallFiles);
  EXPECT_EQ(limited.exitCode, 1);
  EXPECT_EQ(limited.errors, "magcard-signal: cannot write " + out + ": File too large\n");
  EXPECT_EQ(folder.read("swipes.wav"), "older");
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"swipes.wav"});

  const ProgramRun full = signal({"--out", "/dev/full", ";1?"});
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_EQ(full.errors,
            "magcard-signal: cannot write /dev/full: a device or other special "
            "file, not a regular file\n");
}

TEST(SignalProgram, RefusesWhatIsNoRegularFileAtOnce) {
  const TemporaryFolder folder;
  const std::string pipe = folder.path() + "/pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  RunConditions patience;
  patience.patience = std::chrono::seconds(20);
  const std::pair<std::string, std::string> cases[] = {
      {pipe, "a named pipe, not a regular file"},
      {folder.path(), "a folder, not a regular file"},
      {folder.path() + "/missing/out.wav", "No such file or directory"},
  };
  for (const auto& [out, reason] : cases) {
    const ProgramRun run = signal({"--out", out, ";1?"}, patience);
    EXPECT_FALSE(run.hung) << out;
    EXPECT_EQ(run.exitCode, 1) << out;
    EXPECT_EQ(run.errors, "magcard-signal: cannot write " + out + ": " + reason + "\n");
  }
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"pipe"});
}

// Far more samples than the memory left for them: one line and exit code 2,
// never an abort. (AddressSanitizer cannot run under such a limit.)
TEST(SignalProgram, RunningOutOfMemoryIsOneLineAndExitCode2) {
  if (test_support::addressSanitizer) GTEST_SKIP() << "no limit on memory under AddressSanitizer";
  const TemporaryFolder folder;
  std::string raw = "raw:";
  for (int i = 0; i < 1500; ++i) raw += "10";
  const ProgramRun run = test_support::runProgram(
      "/bin/sh",
      {"-c", R"(ulimit -d 20000 && exec "$0" --cell 10000 --out "$1" "$2")", MAGCARD_SIGNAL_PROGRAM,
       folder.path() + "/big.wav", raw},
      {});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.errors, "magcard-signal: out of memory\n");
  EXPECT_TRUE(namesIn(folder.path()).empty());
}

}  // namespace
