#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "kernel/dsevent.h"
#include "testing/program_run.h"
#include "tools/tests/program_output.h"

namespace {

using Result = ProgramOutput;

// Runs the built driver with `arguments` (shell words, redirections too); its
// standard error joins the output read.
Result runDriver(const std::string& arguments) {
  return runProgram("(" + std::string(FORMIX_RUN_PATH) + " " + arguments + ") 2>&1");
}

std::size_t lineCount(const std::string& text) {
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

TEST(HeadlessRun, TraceIsOneLinePerEventAndRepeatsByteForByte) {
  const Result first = runDriver("--trace --events 3000 --ants 5 --delay 0.25");
  const Result second = runDriver("--trace --events 3000 --ants 5 --delay 0.25");
  ASSERT_EQ(first.exitCode, 0);
  EXPECT_EQ(first.out, second.out);
  EXPECT_EQ(lineCount(first.out), 3002u);
  EXPECT_EQ(first.out.substr(first.out.rfind("# end")).substr(0, 11), "# end 3000 ");
  // The first event is the first ant's first step at time 0.
  EXPECT_EQ(first.out.substr(0, 16), "0 ANI DSAnt[1] -");
}

// The end of a default run as an independent re-computation of the model,
// written from its description alone, gives it: a wrong formula or a change in
// the order of the random draws shows here.
TEST(HeadlessRun, TheDefaultColonyEndsWhereTheModelSays) {
  const Result result = runDriver("--events 20000");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "# end 20000 good=0 bad=0\n Zeit   0:22:24.888\n");
}

TEST(HeadlessRun, EndLineCountsWhatIsLeft) {
  const Result result = runDriver("--events 0");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "# end 0 good=10 bad=20\nZeit:\n");  // no event: the first text stays
  const Result empty = runDriver("--ants 0 --good -3 --bad 0 --events 50");
  EXPECT_EQ(empty.out, "# end 0 good=0 bad=0\nZeit:\n");  // nothing pending: stops at once
  const Result one = runDriver("--events 1");
  EXPECT_EQ(one.out, "# end 1 good=10 bad=20\n Zeit   0: 0: 0.  0\n");
  // The time line shows the time of the last event, as the trace has it.
  const Result later = runDriver("--trace --events 100");
  const std::size_t endLine = later.out.rfind("# end");
  const std::size_t lastEvent = later.out.rfind('\n', endLine - 2) + 1;
  char time[formattedTimeSize];
  formatTime(std::stod(later.out.substr(lastEvent)), time);
  EXPECT_EQ(later.out.substr(later.out.find('\n', endLine) + 1),
            std::string(" Zeit  ") + time + "\n");
}

TEST(HeadlessRun, AHugeColonyRunsWithoutFailure) {
  // Every animation of the colony window is painted; the first steps, while
  // the ants crowd the hole, are the costly ones.
  const Result result = runDriver("--ants 10000 --delay 0.001 --events 1500");
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(result.out.substr(0, 10), "# end 1500");
}

// A trace cut by SIGINT or SIGTERM ends with a whole line, and the driver
// ends by the signal.
TEST(HeadlessRun, ATraceStoppedByASignalEndsWithAWholeLine) {
  for (const int signal : {SIGINT, SIGTERM}) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const char* argv[] = {FORMIX_RUN_PATH, "--trace", "--events", "100000000", nullptr};
    pid_t child = 0;
    ASSERT_EQ(
        posix_spawn(&child, FORMIX_RUN_PATH, &actions, nullptr, const_cast<char**>(argv), environ),
        0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string trace;
    char buffer[1 << 16];
    ssize_t n;
    bool sent = false;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
      trace.append(buffer, static_cast<std::size_t>(n));
      if (!sent && trace.size() > (1u << 20)) sent = kill(child, signal) == 0;
    }
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    ASSERT_TRUE(sent);
    EXPECT_EQ(trace.back(), '\n');
    EXPECT_EQ(trace.find("# end"), std::string::npos);
  }
}

struct FramesTest : testing::Test {
  std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                    ("formix-frames-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
  ~FramesTest() override { std::filesystem::remove_all(directory); }

  [[nodiscard]] std::vector<std::string> frameNames(const std::filesystem::path& where) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(where))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Width and height from a PNG's header.
std::pair<unsigned, unsigned> pngSize(const std::string& bytes) {
  const auto word = [&](std::size_t at) {
    unsigned value = 0;
    for (std::size_t i = 0; i < 4; ++i)
      value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return bytes.size() < 24 ? std::pair{0u, 0u} : std::pair{word(16), word(20)};
}

TEST_F(FramesTest, AFrameAfterEveryKTicksTheSameBytesForTheSameOptions) {
  const Result result = runDriver("--events 95 --every 10 --frames " + directory.string() + "/a");
  ASSERT_EQ(result.exitCode, 0) << result.out;
  const auto names = frameNames(directory / "a");
  ASSERT_EQ(names.size(), 9u);
  EXPECT_EQ(names.front(), "frame-000001.png");
  EXPECT_EQ(names.back(), "frame-000009.png");
  ASSERT_EQ(runDriver("--events 95 --every 10 --frames " + directory.string() + "/b").exitCode, 0);
  for (const std::string& name : names) {
    const std::string bytes = fileBytes(directory / "a" / name);
    EXPECT_EQ(bytes, fileBytes(directory / "b" / name)) << name;
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
  }
  // The colony window's client area at its 500 x 500 placement.
  EXPECT_EQ(pngSize(fileBytes(directory / "a" / names.front())),
            pngSize(fileBytes(directory / "b" / names.back())));
  const auto [width, height] = pngSize(fileBytes(directory / "a" / names.front()));
  EXPECT_LT(width, 500u);
  EXPECT_GT(width, 450u);
  EXPECT_LT(height, width);
}

// Between two frames the run paints what changed once, when the frame is due:
// the frames every K ticks are every K-th frame of a frame every tick.
TEST_F(FramesTest, FramesEveryKTicksAreEveryKthFrameOfEveryTick) {
  for (const char* colony : {"--ants 2", "--ants 200 --delay 0.01"}) {
    const std::string run =
        std::string("--events 300 ") + colony + " --frames " + directory.string();
    ASSERT_EQ(runDriver(run + "/1").exitCode, 0);
    for (const std::size_t every : {10u, 100u}) {
      const std::string sparse = "/" + std::to_string(every);
      ASSERT_EQ(runDriver(run + sparse + " --every " + std::to_string(every)).exitCode, 0);
      const auto names = frameNames(directory / sparse.substr(1));
      ASSERT_EQ(names.size(), 300u / every);
      for (std::size_t k = 1; k <= names.size(); ++k) {
        char dense[32];
        std::snprintf(dense, sizeof dense, "frame-%06zu.png", k * every);
        EXPECT_EQ(fileBytes(directory / sparse.substr(1) / names[k - 1]),
                  fileBytes(directory / "1" / dense))
            << colony << ", every " << every << ": " << names[k - 1];
      }
    }
    std::filesystem::remove_all(directory);
  }
}

// A frame is written whole under its name or not at all. A limit on the size
// of files (SIGXFSZ ignored) makes writes past it fail as on a full disk.
TEST_F(FramesTest, AFrameThatDoesNotFitEndsTheRunAndLeavesOnlyWholeFrames) {
  std::filesystem::create_directories(directory);
  std::ofstream(directory / "frame-000001.png") << "old";
  std::ofstream(directory / "frame-000003.png") << "old";
  test_support::RunConditions limited;
  limited.fileSizeLimit = 3600;  // frames 1 and 2 fit, frame 3 does not
  const test_support::ProgramRun run = test_support::runProgram(
      FORMIX_RUN_PATH,
      {"--trace", "--events", "400", "--every", "4", "--frames", directory.string()}, {}, "",
      limited);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.errors, "formix-run: --frames: cannot write " +
                            (directory / "frame-000003.png").string() + ": File too large\n");
  EXPECT_EQ(lineCount(run.output), 12u);  // the trace ends at the event of frame 3
  EXPECT_EQ(run.output.find("# end"), std::string::npos);
  EXPECT_EQ(frameNames(directory),
            (std::vector<std::string>{"frame-000001.png", "frame-000002.png", "frame-000003.png"}));
  EXPECT_EQ(fileBytes(directory / "frame-000003.png"), "old");
  for (const char* name : {"frame-000001.png", "frame-000002.png"}) {
    const std::string png = fileBytes(directory / name);
    EXPECT_EQ(png.substr(1, 3), "PNG") << name;
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND") << name;  // the last chunk is there
  }
}

TEST_F(FramesTest, SizeSetsTheClientAreaAndLeavesTheTraceAlone) {
  const Result sized = runDriver("--trace --events 20 --size 64x48 --frames " + directory.string());
  ASSERT_EQ(sized.exitCode, 0) << sized.out;
  EXPECT_EQ(pngSize(fileBytes(directory / "frame-000020.png")), (std::pair{64u, 48u}));
  EXPECT_EQ(sized.out, runDriver("--trace --events 20").out);
  ASSERT_EQ(runDriver("--events 1 --size 4096x1 --frames " + directory.string()).exitCode, 0);
  EXPECT_EQ(pngSize(fileBytes(directory / "frame-000001.png")), (std::pair{4096u, 1u}));
}

TEST_F(FramesTest, ADirectoryThatCannotBeMadeIsAOneLineError) {
  std::filesystem::create_directories(directory);
  std::ofstream(directory / "file") << "not a directory";
  const Result result =
      runDriver("--events 5 --frames " + (directory / "file" / "frames").string());
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(lineCount(result.out), 1u) << result.out;
  EXPECT_EQ(result.out.rfind("formix-run: --frames: ", 0), 0u) << result.out;
}

TEST(HeadlessRun, BadOptionsAreOneLineErrorsWithExitCodeTwo) {
  for (const char* arguments :
       {"--ants 40000", "--bogus", "--delay nan", "--events", "--size 0x5", "--every 0"}) {
    const Result result = runDriver(arguments);
    EXPECT_EQ(result.exitCode, 2) << arguments;
    EXPECT_EQ(lineCount(result.out), 1u) << result.out;
    EXPECT_EQ(result.out.rfind("formix-run: --", 0), 0u) << result.out;
  }
  const Result help = runDriver("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--turn-chance"), std::string::npos);
}

TEST(HeadlessRun, OutputThatCannotBeWrittenIsAOneLineError) {
  for (const char* redirection : {">/dev/full", ">&-"})
    for (const char* arguments : {"--help", "--events 10", "--trace --events 10"}) {
      const Result result = runDriver(std::string(arguments) + " " + redirection);
      EXPECT_EQ(result.exitCode, 2) << arguments << " " << redirection;
      EXPECT_EQ(lineCount(result.out), 1u) << result.out;
      EXPECT_EQ(result.out.rfind("formix-run: cannot write the output: ", 0), 0u) << result.out;
    }
}

}  // namespace
