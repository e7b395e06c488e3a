#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kernel/dssimobj.h"
#include "testing/temporary_folder.h"
#include "tools/common/run_options.h"
#include "tools/formix-run/run/run_progress.h"
#include "tools/formix-run/video/video_format.h"
#include "tools/formix-run/video/video_frame_schedule.h"
#include "tools/tests/parsed_words.h"
#include "tools/tests/tool_runs.h"
#include "tools/tests/video_checks.h"

namespace {

namespace fs = std::filesystem;

using namespace tooltest;
using test_support::runProgram;
using namespace videotest;

TEST(VideoOptions, DefaultsValuesAndOneLineErrors) {
  const VideoOptions none = parseWords({}).options.video;
  EXPECT_TRUE(none.file.empty());
  EXPECT_EQ(none.framesPerSecond(), 25);
  EXPECT_EQ(none.simulatedSecondsPerSecond(), 10.0);
  EXPECT_FALSE(none.every);

  const ParsedWords timed = parseWords({"--video", "a.mp4", "--fps", "240", "--speed", "0.25"});
  ASSERT_TRUE(timed.error.empty()) << timed.error;
  EXPECT_EQ(timed.options.video.file, "a.mp4");
  EXPECT_EQ(timed.options.video.framesPerSecond(), 240);
  EXPECT_EQ(timed.options.video.simulatedSecondsPerSecond(), 0.25);
  const ParsedWords ticks = parseWords({"--video-every", "7", "--fps", "1", "--video", "b.gif"});
  ASSERT_TRUE(ticks.error.empty()) << ticks.error;
  EXPECT_EQ(ticks.options.video.every, 7u);

  const struct {
    std::vector<const char*> words;
    const char* says;
  } cases[] = {
      {{"--video"}, "--video: missing value"},
      {{"--video", ""}, "--video: the file name is empty"},
      {{"--video", "a.mp4", "--fps", "0"}, "--fps: '0'"},
      {{"--video", "a.mp4", "--fps", "241"}, "--fps: '241'"},
      {{"--video", "a.mp4", "--fps", ""}, "--fps: ''"},
      {{"--video", "a.mp4", "--fps", "2.5"}, "--fps: '2.5'"},
      {{"--video", "a.mp4", "--speed", "0"}, "--speed: '0' is not a real above 0"},
      {{"--video", "a.mp4", "--speed", "-1"}, "--speed: '-1'"},
      {{"--video", "a.mp4", "--speed", "2e6"}, "--speed: '2e6'"},
      {{"--video", "a.mp4", "--video-every", "0"}, "--video-every: '0'"},
      {{"--video", "a.mp4", "--video-every", ""}, "--video-every: ''"},
      {{"--fps", "30"}, "--fps: needs --video FILE"},
      {{"--speed", "3"}, "--speed: needs --video FILE"},
      {{"--video-every", "3"}, "--video-every: needs --video FILE"},
      {{"--video", "a.mp4", "--video-every", "3", "--speed", "2"}, "--speed: frames are on ticks"},
  };
  for (const auto& c : cases) {
    const ParsedWords parsed = parseWords(c.words);
    EXPECT_EQ(parsed.error.rfind(c.says, 0), 0u) << c.says << " / " << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
  }
}

TEST(VideoFrameSchedule, FramesOnSimulatedTimeShowTheLastEventAtOrBeforeTheirTime) {
  // 4 frames a second at 2 simulated seconds a second: a frame every 0.5 s.
  auto schedule = VideoFrameSchedule::onSimulatedTime(4, 2);
  EXPECT_EQ(schedule.timeOf(3), 1.5);
  const double none = std::numeric_limits<double>::infinity();
  const struct {
    double time, next;
    std::uint64_t frames;
  } events[] = {
      {0, 0, 0},      // another event at the same time comes first
      {0, 0.2, 1},    // frame 0 (t = 0)
      {0.2, 0.5, 0},  // frame 1 is at 0.5 and the next event too: it waits for it
      {0.5, 1.7, 3},  // frames 1, 2, 3 (0.5, 1, 1.5) all show this picture
      {1.7, 1.8, 0},
      {1.8, none, 0},  // nothing pending: the video ends at the last event, not after
  };
  for (const auto& e : events)
    EXPECT_EQ(schedule.framesAfter(1, e.time, e.next), e.frames) << e.time << " " << e.next;
  auto ending = VideoFrameSchedule::onSimulatedTime(4, 2);
  EXPECT_EQ(ending.framesAfter(1, 1.0, none), 3u);  // 0, 0.5 and 1: at or before the last event

  auto ticks = VideoFrameSchedule::onTicks(3);
  std::vector<std::uint64_t> due;
  for (std::uint64_t event = 1; event <= 7; ++event) due.push_back(ticks.framesAfter(event, 5, 5));
  EXPECT_EQ(due, (std::vector<std::uint64_t>{0, 0, 1, 0, 0, 1, 0}));
}

TEST(VideoFormat, TheExtensionChoosesContainerAndCodecInAnyCase) {
  const struct {
    const char* path;
    const char* encoder;  // null: unknown
  } cases[] = {{"a.mp4", "libx264"},  {"dir.x/b.WEBM", "libvpx-vp9"},
               {"c.Gif", "gif"},      {"d.mkv", "ffv1"},
               {"e.avi", nullptr},    {"mp4", nullptr},
               {"f.mp4.tmp", nullptr}};
  for (const auto& c : cases) {
    const VideoFormat* format = videoFormatFor(c.path);
    if (!c.encoder) {
      EXPECT_EQ(format, nullptr) << c.path;
      continue;
    }
    ASSERT_NE(format, nullptr) << c.path;
    EXPECT_EQ(format->encoder, c.encoder);
  }
  EXPECT_EQ(knownVideoExtensions(), ".mp4, .webm, .gif or .mkv");
}

struct VideoTest : testing::Test {
  const test_support::TemporaryFolder folder;
  const fs::path directory = folder.path();
};

// The simulated times of the events in a trace, in order.
std::vector<double> eventTimes(const std::string& trace) {
  std::vector<double> times;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] != '#' && line[0] != ' ') times.push_back(std::stod(line));
  return times;
}

// Frames on simulated time, decoded from the lossless containers, are the
// PNG frames of the events they show, pixel for pixel; so are frames on ticks.
TEST_F(VideoTest, LosslessVideosDecodeToThePicturesOfFrames) {
  constexpr int events = 400;
  const Words colony = {"--ants", "30", "--delay", "0.05", "--size", "211x157"};
  // The time of the event after the last one bounds the last frame.
  const std::vector<double> times = eventTimes(
      runDriver(concat({{"--trace", "--events", std::to_string(events + 1)}, colony})).output);
  ASSERT_EQ(times.size(), events + 1u);
  for (const char* extension : {".mkv", ".gif"}) {
    SCOPED_TRACE(extension);
    const fs::path frames = directory / "frames";
    const fs::path video = directory / (std::string("time") + extension);
    const ProgramRun made = runDriver(concat({{"--events", std::to_string(events)},
                                              colony,
                                              {"--frames", frames.string(), "--video",
                                               video.string(), "--fps", "20", "--speed", "0.5"}}));
    ASSERT_EQ(made.exitCode, 0) << made.errors;
    const std::vector<QImage> decoded = decodedFrames(video, 211, 157);
    // Frame k shows the colony after the last event at or before k * 0.5 / 20.
    std::size_t expected = 0;
    while (static_cast<double>(expected) * 0.5 / 20 < times[events]) ++expected;
    ASSERT_EQ(decoded.size(), expected);
    std::size_t shown = 0;
    for (std::size_t k = 0; k < decoded.size(); ++k) {
      while (shown < events && times[shown] <= static_cast<double>(k) * 0.5 / 20) ++shown;
      ASSERT_EQ(decoded[k], frameFile(frames, shown)) << "frame " << k << ", event " << shown;
    }

    const fs::path ticks = directory / (std::string("ticks") + extension);
    ASSERT_EQ(
        runDriver(concat({{"--events", "300", "--every", "7", "--video-every", "7"},
                          colony,
                          {"--frames", (directory / "every").string(), "--video", ticks.string()}}))
            .exitCode,
        0);
    const std::vector<QImage> everySeventh = decodedFrames(ticks, 211, 157);
    ASSERT_EQ(everySeventh.size(), 300u / 7);
    for (std::size_t i = 0; i < everySeventh.size(); ++i)
      ASSERT_EQ(everySeventh[i], frameFile(directory / "every", i + 1)) << "frame " << i + 1;
    fs::remove_all(frames);
    fs::remove_all(directory / "every");
  }
}

// What players get: FFmpeg's own decoder reads the file without a word, and
// odd sides are padded to even ones for yuv420p.
TEST_F(VideoTest, Mp4AndWebmDecodeWithoutAWarning) {
  for (const char* extension : {".mp4", ".webm"}) {
    const fs::path video = directory / (std::string("colony") + extension);
    const ProgramRun made = runDriver({"--events", "600", "--video", video.string()});
    ASSERT_EQ(made.exitCode, 0) << made.errors;
    EXPECT_EQ(made.errors, "");
    EXPECT_EQ(made.output.rfind("# end 600 ", 0), 0u) << made.output;
    EXPECT_EQ(decoderComplaints(video.string()), "") << extension;
    const ProgramRun probe =
        runProgram("ffprobe",
                   {"-v", "error", "-select_streams", "v", "-show_entries",
                    "stream=width,height,pix_fmt", "-of", "csv=p=0", video.string()},
                   {});
    EXPECT_EQ(probe.output, "492,474,yuv420p\n") << extension;
    EXPECT_EQ(probe.errors, "") << extension;
    EXPECT_EQ(namesIn(directory), std::vector<std::string>{video.filename()});
    fs::remove(video);
  }
}

// A stand-in for ffmpeg on the PATH: an FFmpeg built without H.264.
void writeFfmpegWithoutH264(const fs::path& folder) {
  fs::create_directories(folder);
  const fs::path script = folder / "ffmpeg";
  std::ofstream(script) << "#!/bin/sh\n"
                           "echo 'Encoders:'\n"
                           "echo ' ------'\n"
                           "echo ' V....D libvpx-vp9          libvpx VP9 (codec vp9)'\n"
                           "echo ' V..... gif                  GIF'\n";
  fs::permissions(script, fs::perms::owner_all);
}

// Each bad request is one line and exit code 2, and leaves the folder as it
// was: no temporary file, and a video already under the name stays whole.
TEST_F(VideoTest, BadRequestsAreOneLineAndLeaveNoFile) {
  const fs::path out = directory / "out";
  fs::create_directories(out / "taken.mp4");
  writeFfmpegWithoutH264(directory / "no-h264");
  fs::create_directories(directory / "no-ffmpeg");
  const struct {
    Words arguments;
    Words environment;
    const char* says;
  } cases[] = {
      {{"--video", (out / "colony.avi").string()}, {}, "unknown extension: use .mp4"},
      {{"--video", (out / "colony").string()}, {}, "unknown extension"},
      {{"--video", (out / "none" / "colony.mp4").string()}, {}, "cannot write beside"},
      {{"--video", (out / "taken.mp4").string()}, {}, "is a directory"},
      {{"--video", (out / "old.mp4").string()},
       {"PATH=" + (directory / "no-ffmpeg").string()},
       "FFmpeg is missing"},
      {{"--video", (out / "old.mp4").string()},
       {"PATH=" + (directory / "no-h264").string() + ":/usr/bin:/bin"},
       "no H.264 encoder ('libx264')"},
      {{"--events", "0", "--video", (out / "old.mp4").string()}, {}, "no frame"},
  };
  std::ofstream(out / "old.mp4") << "an older video";
  const std::vector<std::string> before = namesIn(out);
  for (const auto& c : cases) {
    const std::string command = shown(c.environment) + " " + shown(c.arguments);
    const ProgramRun result = runProgram(FORMIX_RUN_PATH, c.arguments, c.environment);
    EXPECT_EQ(result.exitCode, 2) << command;
    EXPECT_EQ(result.output, "") << command;
    EXPECT_EQ(lineCount(result.errors), 1u) << result.errors;
    EXPECT_EQ(result.errors.rfind("formix-run: --video: ", 0), 0u) << result.errors;
    EXPECT_NE(result.errors.find(c.says), std::string::npos) << result.errors;
    EXPECT_EQ(namesIn(out), before) << command;
  }
  EXPECT_EQ(fileText((out / "old.mp4").string()), "an older video");
}

// A disk that fills up while the video is written: a small file system of
// its own in a namespace of this test, where the platform lets us make one.
TEST_F(VideoTest, AFullDiskIsOneLineAndLeavesNoFile) {
  const fs::path disk = directory / "disk";
  fs::create_directories(disk);
  // In a namespace of its own, a shell mounts the disk ($1) and runs the driver
  // ($2) on it, then tells what is left on the disk.
  const auto onSmallDisk = [&](const char* size, const std::string& then) {
    return runProgram("unshare",
                      {"-rm", "/bin/sh", "-c",
                       std::string("mount -t tmpfs -o size=") + size + " none \"$1\"" + then, "sh",
                       disk.string(), FORMIX_RUN_PATH},
                      {});
  };
  if (onSmallDisk("64k", "").exitCode)
    GTEST_SKIP() << "no mount namespace for a small file system here";
  const ProgramRun result = onSmallDisk(
      "300k",
      " && \"$2\" --events 3000 --video \"$1/colony.mkv\"; code=$?; echo left: $(ls -A \"$1\"); "
      "exit $code");
  EXPECT_EQ(result.exitCode, 2) << result.errors;
  EXPECT_EQ(result.errors.rfind("formix-run: --video: the disk is full: cannot write '", 0), 0u)
      << result.errors;
  EXPECT_EQ(lineCount(result.errors), 1u) << result.errors;
  EXPECT_EQ(result.output, "left:\n");
}

// The bar shows on a terminal once a run has gone on for a second, with the
// events and frames, and ends its line; anywhere else, and before, nothing.
TEST(RunProgress, AppearsOnATerminalAfterASecondAndEndsItsLine) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  FILE* terminal = std::fopen(ptsname(master), "w");
  ASSERT_NE(terminal, nullptr);
  FILE* file = std::tmpfile();
  ASSERT_TRUE(RunProgress::canShowOn(terminal));
  EXPECT_FALSE(RunProgress::canShowOn(file));

  std::uint64_t frames = 0;
  DSSimulatedObject ant("DSAnt[1]", nullptr);
  // The clock the bars count from is read after this.
  const auto beforeStart = std::chrono::steady_clock::now();
  RunProgress onTerminal(terminal, 10000, std::nullopt, [&] { return frames; });
  RunProgress inFile(file, 10000, std::nullopt, [&] { return frames; });
  std::string error;
  const auto dispatch = [&](std::uint64_t from, std::uint64_t to) {
    for (std::uint64_t n = from; n <= to; ++n) {
      const DispatchedEvent event{n, 0.1 * static_cast<double>(n), "ANI", ant};
      ASSERT_TRUE(onTerminal.eventDispatched(event, error));
      ASSERT_TRUE(inFile.eventDispatched(event, error));
    }
  };
  // What the terminal got so far; waits a little for it.
  const auto received = [&] {
    std::string text;
    char buffer[4096];
    pollfd ready{master, POLLIN, 0};
    while (poll(&ready, 1, 200) > 0 && (ready.revents & POLLIN)) {
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  };
  dispatch(1, 1024);
  std::fflush(terminal);
  // Nothing in the first second; a machine so loaded that these events took
  // a second may have shown the bar already.
  if (std::chrono::steady_clock::now() - beforeStart < std::chrono::seconds(1)) {
    EXPECT_EQ(received(), "");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  frames = 61;
  dispatch(1025, 2560);
  ASSERT_TRUE(onTerminal.runEnded(error));
  ASSERT_TRUE(inFile.runEnded(error));
  const std::chrono::duration<double> atMost = std::chrono::steady_clock::now() - beforeStart;
  std::fflush(terminal);
  const std::string shown = received();
  std::fclose(terminal);
  close(master);
  // The last line tells the whole seconds since the start, as this test's
  // clock brackets them, and an estimate of the rest.
  std::smatch last;
  ASSERT_TRUE(std::regex_search(
      shown, last, std::regex(R"(2560/10000 events, 61 frames, (\d+):(\d\d) elapsed, ~\d+:\d\d)")))
      << shown;
  const int elapsed = std::stoi(last[1]) * 60 + std::stoi(last[2]);
  EXPECT_GE(elapsed, 1) << shown;  // the sleep alone came after the start
  EXPECT_LE(elapsed, static_cast<int>(atMost.count())) << shown;
  EXPECT_EQ(shown.front(), '\r');
  EXPECT_EQ(shown.substr(shown.size() - 2), "\r\n");  // the line ends (the terminal adds \r)
  EXPECT_EQ(std::ftell(file), 0);
  std::fclose(file);
}

// Ctrl-C in the middle of a run ends the video in order: what was taken is a
// whole video under its name, and the driver ends by the signal.
TEST_F(VideoTest, ARunStoppedByASignalLeavesAWholeVideo) {
  const fs::path video = directory / "stopped.mkv";
  const std::string file = video.string();
  // Once frames reach the encoder's file, the run is stopped.
  RunConditions stopped;
  stopped.interruption = {SIGINT,
                          [&](const std::string&) { return hiddenFileHolds(directory, 100000); }};
  const ProgramRun run = runDriver(
      {"--events", "100000000", "--video-every", "5", "--force", "--video", file}, stopped);
  ASSERT_TRUE(run.interrupted);
  EXPECT_EQ(run.signal, SIGINT) << run.exitCode;
  EXPECT_EQ(namesIn(directory), std::vector<std::string>{"stopped.mkv"});
  EXPECT_EQ(decoderComplaints(file), "");
  EXPECT_FALSE(decodedFrames(video, 492, 473).empty());
}

}  // namespace
