// magcard under faults on purpose: a full disk under the recording, pipes as
// the swipe file or the recording, a closed standard output.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/dos/sim/stripe_encoding.h"
#include "testing/program_run.h"
#include "testing/temporary_folder.h"

namespace {

using test_support::ProgramRun;
using test_support::RunConditions;
using test_support::runProgram;

const std::string prompt = "Bitte die Magnetkarte durchziehen";

std::string recorded(std::string_view track) {
  char bad = 0;
  const auto bits = dos::encodeTrack(track, {}, bad);
  EXPECT_TRUE(bits) << track;
  std::string line = "raw:";
  for (const auto bit : bits.value_or(dos::StripeBits{})) line += static_cast<char>('0' + bit);
  return line + "\n";
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class MagcardFaults : public ::testing::Test {
 protected:
  ProgramRun run(const std::vector<std::string>& environment, const std::string& keys,
                 const RunConditions& conditions = {}) {
    std::vector<std::string> env{"MAGCARD_DEVICE=sim:" + folder.write("swipes", swipes)};
    env.insert(env.end(), environment.begin(), environment.end());
    return runProgram(MAGCARD_PROGRAM, {}, env, keys, conditions);
  }
  std::string pipe(const std::string& name) const {
    const std::string path = folder.path() + "/" + name;
    ::mkfifo(path.c_str(), 0600);
    return path;
  }
  test_support::TemporaryFolder folder;
  const std::vector<std::string> tracks{";6729123456789012345=2712?", ";1234?", ";0157?"};
  const std::string swipes = tracks[0] + "\n" + tracks[1] + "\n" + tracks[2] + "\n";
  const std::string keysForAll =
      "\n\n\n\n"
      "\n\n\n\n"
      "\n\n\ne";
};

TEST_F(MagcardFaults, AFullDiskStopsTheSessionAtTheFirstSwipeNotRecordedAndKeepsWholeLines) {
  const std::string record = folder.write("record", "raw:101\n");
  RunConditions smallDisk;
  smallDisk.fileSizeLimit = 8 + recorded(tracks[0]).size() + recorded(tracks[1]).size() / 2;
  const ProgramRun session = run({"MAGCARD_SAVE=" + record}, keysForAll, smallDisk);
  EXPECT_EQ(session.exitCode, 1);
  EXPECT_EQ(session.errors,
            "magcard: cannot write the swipes to " + record + " (MAGCARD_SAVE): File too large\n");
  EXPECT_EQ(folder.read("record"), "raw:101\n" + recorded(tracks[0]));
  EXPECT_EQ(count(session.output, prompt), 2u) << "the second swipe ends the session";
  EXPECT_EQ(session.output.find("0157"), std::string::npos);
}

TEST_F(MagcardFaults, PipesThatNoProgramUsesAreRefusedAtOnce) {
  const std::string hint =
      "; to play swipes from a file, set MAGCARD_DEVICE=sim:FILE with one swipe a line (see "
      "samples/magcard/)";
  const std::string swipesPipe = pipe("swipes-pipe");
  const std::string recordPipe = pipe("record-pipe");
  const std::string swipesFile = "MAGCARD_DEVICE=sim:" + folder.write("swipes", swipes);
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"MAGCARD_DEVICE=sim:" + swipesPipe},
       "cannot read " + swipesPipe + ": no program writes to the pipe" + hint},
      {{swipesFile, "MAGCARD_SAVE=" + recordPipe},
       "cannot open " + recordPipe +
           " to record the swipes (MAGCARD_SAVE): no program reads from the pipe"},
  };
  for (const auto& [environment, message] : cases) {
    const ProgramRun session = runProgram(MAGCARD_PROGRAM, {}, environment, "e", {});
    EXPECT_FALSE(session.hung) << message;
    EXPECT_EQ(session.exitCode, 1);
    EXPECT_EQ(session.output, "");
    EXPECT_EQ(session.errors, "magcard: " + message + "\n");
  }
}

TEST_F(MagcardFaults, APipeIsPlayedWholeOrRecordedIntoWhileAProgramUsesIt) {
  const auto fromFile = test_support::runProgram(
      MAGCARD_PROGRAM, {}, {"MAGCARD_DEVICE=sim:" + folder.write("swipes", swipes)}, keysForAll);
  const ProgramRun fromPipe = runProgram("/bin/bash",
                                         {"-c", R"(exec env MAGCARD_DEVICE=sim:<(cat "$1") "$0")",
                                          MAGCARD_PROGRAM, folder.path() + "/swipes"},
                                         {}, keysForAll, {});
  EXPECT_FALSE(fromPipe.hung);
  EXPECT_EQ(fromPipe.exitCode, 0) << fromPipe.errors;
  EXPECT_EQ(fromPipe.output, fromFile.output);

  const std::string recordPipe = pipe("record-pipe");
  const int reader = ::open(recordPipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const ProgramRun recording = run({"MAGCARD_SAVE=" + recordPipe}, keysForAll);
  EXPECT_EQ(recording.exitCode, 0) << recording.errors;
  char text[4096];
  const ssize_t got = ::read(reader, text, sizeof text);
  ::close(reader);
  EXPECT_EQ(std::string(text, got > 0 ? static_cast<std::size_t>(got) : 0),
            recorded(tracks[0]) + recorded(tracks[1]) + recorded(tracks[2]));
}

// The recording's failure, which ended the session, is the one line.
TEST_F(MagcardFaults, AScreenAndARecordingThatBothFailAreOneLine) {
  const std::string record = folder.path() + "/record";
  RunConditions both;
  both.closedDescriptors = {STDOUT_FILENO};
  both.fileSizeLimit = recorded(tracks[0]).size() + 4;
  const ProgramRun session = run({"MAGCARD_SAVE=" + record}, keysForAll, both);
  EXPECT_EQ(session.exitCode, 1);
  EXPECT_EQ(session.errors,
            "magcard: cannot write the swipes to " + record + " (MAGCARD_SAVE): File too large\n");
  EXPECT_EQ(folder.read("record"), recorded(tracks[0]));
}

TEST_F(MagcardFaults, WithTheStandardOutputClosedTheRecordingHoldsTheSwipesOnly) {
  const std::string record = folder.path() + "/record";
  RunConditions closedOutput;
  closedOutput.closedDescriptors = {STDOUT_FILENO};
  const ProgramRun session = run({"MAGCARD_SAVE=" + record}, keysForAll, closedOutput);
  EXPECT_EQ(session.exitCode, 1);
  EXPECT_EQ(session.errors, "magcard: cannot write to the standard output: Bad file descriptor\n");
  EXPECT_EQ(folder.read("record"), recorded(tracks[0]) + recorded(tracks[1]) + recorded(tracks[2]));
}

}  // namespace
