#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "kernel/dsevent.h"
#include "testing/temporary_folder.h"
#include "tools/tests/tool_runs.h"

namespace {

using namespace tooltest;

TEST(HeadlessRun, TraceIsOneLinePerEventAndRepeatsByteForByte) {
  const Words options = {"--trace", "--events", "3000", "--ants", "5", "--delay", "0.25"};
  const ProgramRun first = runDriver(options);
  const ProgramRun second = runDriver(options);
  ASSERT_EQ(first.exitCode, 0);
  EXPECT_EQ(first.errors, "");
  EXPECT_EQ(first.output, second.output);
  EXPECT_EQ(first.errors, second.errors);
  EXPECT_EQ(lineCount(first.output), 3002u);
  EXPECT_EQ(first.output.substr(first.output.rfind("# end")).substr(0, 11), "# end 3000 ");
  // The first event is the first ant's first step at time 0.
  EXPECT_EQ(first.output.substr(0, 16), "0 ANI DSAnt[1] -");
}

// The end of a default run as an independent re-computation of the model,
// written from its description alone, gives it: a wrong formula or a change in
// the order of the random draws shows here.
TEST(HeadlessRun, TheDefaultColonyEndsWhereTheModelSays) {
  const ProgramRun result = runDriver({"--events", "20000"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "# end 20000 good=0 bad=0\n Zeit   0:22:24.888\n");
  EXPECT_EQ(result.errors, "");
}

TEST(HeadlessRun, EndLineCountsWhatIsLeft) {
  const ProgramRun result = runDriver({"--events", "0"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "# end 0 good=10 bad=20\nZeit:\n");  // no event: the first text stays
  const ProgramRun empty =
      runDriver({"--ants", "0", "--good", "-3", "--bad", "0", "--events", "50"});
  EXPECT_EQ(empty.output, "# end 0 good=0 bad=0\nZeit:\n");  // nothing pending: stops at once
  const ProgramRun one = runDriver({"--events", "1"});
  EXPECT_EQ(one.output, "# end 1 good=10 bad=20\n Zeit   0: 0: 0.  0\n");
  for (const ProgramRun* run : {&result, &empty, &one}) EXPECT_EQ(run->errors, "");
  // The time line shows the time of the last event, as the trace has it.
  const ProgramRun later = runDriver({"--trace", "--events", "100"});
  EXPECT_EQ(later.errors, "");
  const std::size_t endLine = later.output.rfind("# end");
  const std::size_t lastEvent = later.output.rfind('\n', endLine - 2) + 1;
  char time[formattedTimeSize];
  formatTime(std::stod(later.output.substr(lastEvent)), time);
  EXPECT_EQ(later.output.substr(later.output.find('\n', endLine) + 1),
            std::string(" Zeit  ") + time + "\n");
}

TEST(HeadlessRun, AHugeColonyRunsWithoutFailure) {
  // Every animation of the colony window is painted; the first steps, while
  // the ants crowd the hole, are the costly ones.
  const ProgramRun result = runDriver({"--ants", "10000", "--delay", "0.001", "--events", "1500"});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.output.substr(0, 10), "# end 1500");
}

// A trace cut by SIGINT or SIGTERM ends with a whole line, and the driver
// ends by the signal.
TEST(HeadlessRun, ATraceStoppedByASignalEndsWithAWholeLine) {
  for (const int signal : {SIGINT, SIGTERM}) {
    RunConditions stopped;
    stopped.interruption = {signal,
                            [](const std::string& trace) { return trace.size() > (1u << 20); }};
    const ProgramRun run = runDriver({"--trace", "--events", "100000000"}, stopped);
    EXPECT_EQ(run.signal, signal) << run.exitCode;
    ASSERT_TRUE(run.interrupted);
    const std::string& trace = run.output;
    EXPECT_EQ(trace.back(), '\n');
    EXPECT_EQ(trace.find("# end"), std::string::npos);
  }
}

struct FramesTest : testing::Test {
  const test_support::TemporaryFolder folder;
  const std::filesystem::path directory = folder.path();

  [[nodiscard]] std::vector<std::string> frameNames(const std::filesystem::path& where) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(where))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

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
  const ProgramRun result =
      runDriver({"--events", "95", "--every", "10", "--frames", directory.string() + "/a"});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  const auto names = frameNames(directory / "a");
  ASSERT_EQ(names.size(), 9u);
  EXPECT_EQ(names.front(), "frame-000001.png");
  EXPECT_EQ(names.back(), "frame-000009.png");
  ASSERT_EQ(runDriver({"--events", "95", "--every", "10", "--frames", directory.string() + "/b"})
                .exitCode,
            0);
  for (const std::string& name : names) {
    const std::string bytes = fileText(directory / "a" / name);
    EXPECT_EQ(bytes, fileText(directory / "b" / name)) << name;
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
  }
  // The colony window's client area at its 500 x 500 placement.
  EXPECT_EQ(pngSize(fileText(directory / "a" / names.front())),
            pngSize(fileText(directory / "b" / names.back())));
  const auto [width, height] = pngSize(fileText(directory / "a" / names.front()));
  EXPECT_LT(width, 500u);
  EXPECT_GT(width, 450u);
  EXPECT_LT(height, width);
}

// Between two frames the run paints what changed once, when the frame is due:
// the frames every K ticks are every K-th frame of a frame every tick.
TEST_F(FramesTest, FramesEveryKTicksAreEveryKthFrameOfEveryTick) {
  for (const Words& colony : {Words{"--ants", "2"}, Words{"--ants", "200", "--delay", "0.01"}}) {
    const auto run = [&](const std::string& frames, const Words& more = {}) {
      return runDriver(tooltest::concat({{"--events", "300"}, colony, {"--frames", frames}, more}));
    };
    ASSERT_EQ(run(directory.string() + "/1").exitCode, 0);
    for (const std::size_t every : {10u, 100u}) {
      const std::string sparse = "/" + std::to_string(every);
      ASSERT_EQ(run(directory.string() + sparse, {"--every", std::to_string(every)}).exitCode, 0);
      const auto names = frameNames(directory / sparse.substr(1));
      ASSERT_EQ(names.size(), 300u / every);
      for (std::size_t k = 1; k <= names.size(); ++k) {
        char dense[32];
        std::snprintf(dense, sizeof dense, "frame-%06zu.png", k * every);
        EXPECT_EQ(fileText(directory / sparse.substr(1) / names[k - 1]),
                  fileText(directory / "1" / dense))
            << shown(colony) << ", every " << every << ": " << names[k - 1];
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
  RunConditions limited;
  limited.fileSizeLimit = 3150;  // frames 1 and 2 fit, frame 3 does not
  const ProgramRun run = runDriver(
      {"--trace", "--events", "400", "--every", "4", "--frames", directory.string()}, limited);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.errors, "formix-run: --frames: cannot write " +
                            (directory / "frame-000003.png").string() + ": File too large\n");
  EXPECT_EQ(lineCount(run.output), 12u);  // the trace ends at the event of frame 3
  EXPECT_EQ(run.output.find("# end"), std::string::npos);
  EXPECT_EQ(frameNames(directory),
            (std::vector<std::string>{"frame-000001.png", "frame-000002.png", "frame-000003.png"}));
  EXPECT_EQ(fileText(directory / "frame-000003.png"), "old");
  for (const char* name : {"frame-000001.png", "frame-000002.png"}) {
    const std::string png = fileText(directory / name);
    EXPECT_EQ(png.substr(1, 3), "PNG") << name;
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND") << name;  // the last chunk is there
  }
}

TEST_F(FramesTest, SizeSetsTheClientAreaAndLeavesTheTraceAlone) {
  const ProgramRun sized =
      runDriver({"--trace", "--events", "20", "--size", "64x48", "--frames", directory.string()});
  ASSERT_EQ(sized.exitCode, 0) << sized.errors;
  EXPECT_EQ(pngSize(fileText(directory / "frame-000020.png")), (std::pair{64u, 48u}));
  const ProgramRun unsized = runDriver({"--trace", "--events", "20"});
  EXPECT_EQ(sized.output, unsized.output);
  EXPECT_EQ(sized.errors, unsized.errors);
  ASSERT_EQ(
      runDriver({"--events", "1", "--size", "4096x1", "--frames", directory.string()}).exitCode, 0);
  EXPECT_EQ(pngSize(fileText(directory / "frame-000001.png")), (std::pair{4096u, 1u}));
}

TEST_F(FramesTest, ADirectoryThatCannotBeMadeIsAOneLineError) {
  std::filesystem::create_directories(directory);
  std::ofstream(directory / "file") << "not a directory";
  const ProgramRun result =
      runDriver({"--events", "5", "--frames", (directory / "file" / "frames").string()});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(lineCount(result.errors), 1u) << result.errors;
  EXPECT_EQ(result.errors.rfind("formix-run: --frames: ", 0), 0u) << result.errors;
}

TEST(HeadlessRun, BadOptionsAreOneLineErrorsWithExitCodeTwo) {
  for (const Words& arguments :
       {Words{"--ants", "40000"}, Words{"--bogus"}, Words{"--delay", "nan"}, Words{"--events"},
        Words{"--size", "0x5"}, Words{"--every", "0"}}) {
    const ProgramRun result = runDriver(arguments);
    EXPECT_EQ(result.exitCode, 2) << shown(arguments);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(lineCount(result.errors), 1u) << result.errors;
    EXPECT_EQ(result.errors.rfind("formix-run: --", 0), 0u) << result.errors;
  }
  const ProgramRun help = runDriver({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--turn-chance"), std::string::npos);
}

TEST(HeadlessRun, OutputThatCannotBeWrittenIsAOneLineError) {
  RunConditions full;
  full.outputFile = "/dev/full";
  RunConditions closed;
  closed.closedDescriptors = {STDOUT_FILENO};
  for (const RunConditions* unwritable : {&full, &closed})
    for (const Words& arguments :
         {Words{"--help"}, Words{"--events", "10"}, Words{"--trace", "--events", "10"}}) {
      const ProgramRun result = runDriver(arguments, *unwritable);
      const char* redirection = unwritable == &full ? ">/dev/full" : ">&-";
      EXPECT_EQ(result.exitCode, 2) << shown(arguments) << " " << redirection;
      EXPECT_EQ(lineCount(result.errors), 1u) << result.errors;
      EXPECT_EQ(result.errors.rfind("formix-run: cannot write the output: ", 0), 0u)
          << result.errors;
    }
}

}  // namespace
