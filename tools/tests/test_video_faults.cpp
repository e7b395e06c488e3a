// Videos under faults: encoders that stall or hang, signals, plans too large,
// temporaries left by killed runs, names at the length limit, few descriptors,
// frame rates and sizes that formats cannot take.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kernel/dssimobj.h"
#include "platform/gdi/image.h"
#include "testing/sanitizers.h"
#include "testing/temporary_folder.h"
#include "tools/formix-run/video/video_frame_schedule.h"
#include "tools/formix-run/video/video_temporary.h"
#include "tools/formix-run/video/video_writer.h"
#include "tools/tests/tool_runs.h"
#include "tools/tests/video_checks.h"

namespace {

namespace fs = std::filesystem;

using namespace tooltest;
using namespace videotest;

struct VideoFaultTest : testing::Test {
  const test_support::TemporaryFolder folder;
  const fs::path directory = folder.path();

  // An executable script `name` in folder `bin`, which is made.
  fs::path script(const std::string& bin, const std::string& name, const std::string& text) const {
    const fs::path path = directory / bin / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n" << text;
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }
  [[nodiscard]] std::string pathWith(const std::string& bin) const {
    return "PATH=" + (directory / bin).string() + ":/usr/bin:/bin";
  }
};

// The hidden names in a folder.
std::vector<std::string> hiddenIn(const fs::path& where) {
  std::vector<std::string> hidden;
  for (const std::string& name : namesIn(where))
    if (name.front() == '.') hidden.push_back(name);
  return hidden;
}

// Whether the process runs: it exists, and is not a zombie waiting for its
// reaper. A process just killed is given two seconds to go.
bool alive(pid_t pid) {
  if (pid <= 0) return false;
  for (int wait = 0; wait < 200; ++wait) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string number, name, state;
    if (!(stat >> number >> name >> state) || state == "Z") return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

pid_t pidIn(const fs::path& file) {
  std::ifstream in(file);
  pid_t pid = -1;
  in >> pid;
  return pid;
}

// The delays of a GIF's frames, in hundredths of a second, from its graphic
// control extensions.
std::vector<int> gifDelays(const std::string& bytes) {
  std::vector<int> delays;
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes.at(at)); };
  const auto skipBlocks = [&](std::size_t at) {
    while (byte(at) != 0) at += 1u + byte(at);
    return at + 1;
  };
  std::size_t at = 13;
  if (byte(10) & 0x80) at += 3u << ((byte(10) & 7) + 1);  // the global colour table
  while (at < bytes.size() && byte(at) != 0x3B) {
    if (byte(at) == 0x21) {  // an extension: its label, then blocks
      if (byte(at + 1) == 0xF9) delays.push_back(byte(at + 4) | byte(at + 5) << 8);
      at = skipBlocks(at + 2);
    } else {  // an image: its descriptor, a local colour table, the code size, blocks
      const unsigned char flags = byte(at + 9);
      at += 10;
      if (flags & 0x80) at += 3u << ((flags & 7) + 1);
      at = skipBlocks(at + 1);
    }
  }
  return delays;
}

TEST(VideoFrameSchedule, AnEventDueForMillionsOfFramesIsCountedNotWalked) {
  // 240 frames a second at a millionth of a simulated second per second.
  auto schedule = VideoFrameSchedule::onSimulatedTime(240, 1e-6);
  EXPECT_EQ(schedule.framesAfter(1, 0, 10), 2'400'000'000u);
  EXPECT_EQ(schedule.planned(), 2'400'000'000u);
  EXPECT_EQ(schedule.framesAfter(2, 10, 10.5), 120'000'000u);
  // Beyond any count, a bound.
  auto absurd = VideoFrameSchedule::onSimulatedTime(240, 1e-300);
  EXPECT_GT(absurd.framesAfter(1, 0, 1), 1'000'000'000'000'000'000u);
  // Frames whose times fall exactly on events, as a walk would count them.
  auto exact = VideoFrameSchedule::onSimulatedTime(25, 10);
  std::uint64_t frames = 0;
  for (int event = 0; event < 1000; ++event)
    frames += exact.framesAfter(1, event * 0.4, (event + 1) * 0.4);
  EXPECT_EQ(frames, 1000u);
}

// GIF's delays are hundredths of a second: above 50 frames a second it cannot
// play at its pace, and is refused with a hint; below, the delays of rates
// that do not divide 100 take turns so that the whole keeps the pace.
TEST_F(VideoFaultTest, GifRatesAbove50AreRefusedAndOthersKeepTheirPace) {
  const fs::path fast = directory / "fast.gif";
  const ProgramRun refused = runDriver({"--events", "50", "--fps", "60", "--video", fast.string()});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.errors,
            "formix-run: --video: 60 frames a second are more than a GIF plays at its speed: use "
            "--fps 50 or less (--speed sets the pace), or .mp4\n");
  EXPECT_FALSE(fs::exists(fast));
  for (const int fps : {15, 24, 30, 40, 50}) {
    SCOPED_TRACE(fps);
    const fs::path video = directory / ("at" + std::to_string(fps) + ".gif");
    ASSERT_EQ(
        runDriver({"--events", "400", "--fps", std::to_string(fps), "--video", video.string()})
            .exitCode,
        0);
    const std::vector<int> delays = gifDelays(fileText(video.string()));
    ASSERT_EQ(static_cast<long long>(delays.size()), packetsIn(video));
    // After every frame, the time so far within a hundredth of its due time.
    long long shown = 0;
    for (std::size_t k = 0; k + 1 < delays.size(); ++k) {
      shown += delays[k];
      EXPECT_LE(std::abs(static_cast<double>(shown) - 100.0 * static_cast<double>(k + 1) / fps),
                1.0)
          << "after frame " << k;
    }
  }
}

// FFV1 slices a picture into a grid that small sides cannot hold: the slices
// follow the size, and the video decodes to the frames; a side of one pixel,
// which FFV1 cannot keep, is refused in one line. GIF keeps every size. The
// pictures show the edge of the hole's rings, where black meets greys and white.
TEST_F(VideoFaultTest, SmallPicturesAreKeptWholeOrRefused) {
  for (const char* size : {"1x7", "100x1"}) {
    const fs::path video = directory / "thin.mkv";
    const ProgramRun refused = runDriver({"--size", size, "--video", video.string()});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.errors, std::string("formix-run: --video: FFV1 cannot keep a picture of ") +
                                  size +
                                  " pixels whole: make it 2 pixels a side or more (--size), or use "
                                  "another format\n");
    EXPECT_TRUE(namesIn(directory).empty());
  }
  for (const char* size :
       {"2x2", "2x3", "3x100", "100x3", "4x4", "4x100", "5x5", "1x1.gif", "1x9.gif"}) {
    SCOPED_TRACE(size);
    const std::string text = size;
    const bool gif = text.find(".gif") != std::string::npos;
    const fs::path video = directory / (gif ? "small.gif" : "small.mkv"),
                   frames = directory / "frames";
    const int width = std::stoi(text), height = std::stoi(text.substr(text.find('x') + 1));
    const std::string view =
        "0.03875,-0.00125," + std::to_string(width / 800.0) + "," + std::to_string(height / 800.0);
    const ProgramRun made =
        runDriver({"--events", "40", "--view", view, "--video-every", "4", "--every", "4",
                   "--frames", frames.string(), "--video", video.string()});
    ASSERT_EQ(made.exitCode, 0) << made.errors;
    const std::vector<QImage> decoded = decodedFrames(video, width, height);
    ASSERT_EQ(decoded.size(), 10u);
    for (std::size_t i = 0; i < decoded.size(); ++i)
      EXPECT_EQ(decoded[i], frameFile(frames, i + 1)) << "frame " << i + 1;
    fs::remove_all(frames);
  }
}

// A plan of more than ten million frames is refused, saying how many, before
// anything runs when it is known (frames on ticks) and at the event that
// makes it so otherwise; --force takes it, and a signal still ends it between
// any two frames, even among the copies of one picture.
TEST_F(VideoFaultTest, HugePlansAreRefusedAndSignalsEndThemBetweenFrames) {
  const fs::path video = directory / "plan.gif";
  std::ofstream(video) << "older";
  const ProgramRun ticks =
      runDriver({"--events", "100000000", "--video-every", "5", "--video", video.string()});
  EXPECT_EQ(ticks.exitCode, 2);
  EXPECT_EQ(ticks.errors.rfind("formix-run: --video: 20000000 frames are due with --video-every 5, "
                               "more than the 10000000 a video may have: ",
                               0),
            0u)
      << ticks.errors;
  const ProgramRun until =
      runDriver({"--until", "1000", "--fps", "50", "--speed", "0.001", "--video", video.string()});
  EXPECT_EQ(until.exitCode, 2);
  EXPECT_EQ(until.errors.rfind("formix-run: --video: 50000001 frames are due by --until 1000, ", 0),
            0u)
      << until.errors;
  const ProgramRun timed = runDriver(
      {"--events", "30", "--fps", "50", "--speed", "0.000001", "--video", video.string()});
  EXPECT_EQ(timed.exitCode, 2);
  EXPECT_EQ(timed.errors.rfind("formix-run: --video: ", 0), 0u) << timed.errors;
  EXPECT_NE(timed.errors.find(" frames are due by simulated second "), std::string::npos)
      << timed.errors;
  EXPECT_EQ(lineCount(timed.errors), 1u);
  EXPECT_EQ(fileText(video.string()), "older");
  EXPECT_TRUE(hiddenIn(directory).empty());

  // One event is due for about 900 000 frames; the signal comes once some are written.
  // Small frames: the encoder holds back its first 256 KiB, which at the
  // window's own size takes seconds of encoding on a busy machine.
  RunConditions stopped;
  stopped.patience = std::chrono::seconds(40);
  stopped.interruption = {SIGINT,
                          [&](const std::string&) { return hiddenFileHolds(directory, 20000); }};
  const ProgramRun run = runDriver({"--events", "4", "--fps", "50", "--speed", "0.00002", "--size",
                                    "60x60", "--video", video.string()},
                                   stopped);
  ASSERT_TRUE(run.interrupted);
  EXPECT_FALSE(run.hung);
  EXPECT_EQ(run.signal, SIGINT) << run.errors;
  EXPECT_EQ(namesIn(directory), std::vector<std::string>{"plan.gif"});
  EXPECT_GT(packetsIn(video), 0);
  EXPECT_EQ(decoderComplaints(video.string()), "");
}

// A run that was killed leaves its temporary behind; the next run for the
// same name removes it, but not one a live run holds, nor any file of a
// name this program does not make.
TEST_F(VideoFaultTest, TemporariesOfKilledRunsAreRemovedByTheNext) {
  const fs::path video = directory / "keep.mp4";
  RunConditions killed;
  killed.interruption = {SIGKILL,
                         [&](const std::string&) { return hiddenFileHolds(directory, 50000); }};
  const ProgramRun first =
      runDriver({"--events", "100000000", "--force", "--video", video.string()}, killed);
  ASSERT_TRUE(first.interrupted);
  const std::vector<std::string> left = hiddenIn(directory);
  ASSERT_EQ(left.size(), 1u);
  const std::string prefix = VideoTemporary::prefixFor(video.string());
  EXPECT_EQ((directory / left[0]).string().rfind(prefix, 0), 0u) << left[0];

  // A temporary of a live run (its lock held by another process), and files
  // that only look alike.
  const std::string held = fs::path(prefix).filename().string() + "h3ld00";
  std::ofstream(directory / held) << "held";
  const std::vector<std::string> others{".keep.mp4.abcdef",
                                        fs::path(prefix).filename().string() + "long123",
                                        ".other.mp4.formix-run.abcdef"};
  for (const std::string& name : others) std::ofstream(directory / name) << "not ours";
  const std::string holder = (directory / held).string();
  const ProgramRun second =
      runTool("/bin/sh", {"-c", "exec flock \"$0\" \"$1\" --events 50 --video \"$2\"", holder,
                          FORMIX_RUN_PATH, video.string()});
  EXPECT_EQ(second.exitCode, 0) << second.errors;
  std::vector<std::string> expected = others;
  expected.push_back(held);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(hiddenIn(directory), expected);
  EXPECT_GT(packetsIn(video), 0);
}

// Names up to the longest a folder takes: the temporary's name is shortened,
// never the video's.
TEST_F(VideoFaultTest, NamesOfUpTo255CharactersAreTaken) {
  for (const std::size_t length : {248u, 250u, 255u}) {
    const std::string name = std::string(length - 4, 'v') + ".gif";
    const fs::path video = directory / name;
    const ProgramRun made = runDriver({"--events", "60", "--video", video.string()});
    EXPECT_EQ(made.exitCode, 0) << length << ": " << made.errors;
    EXPECT_EQ(namesIn(directory), std::vector<std::string>{name});
    EXPECT_GT(packetsIn(video), 0);
    fs::remove(video);
  }
  const std::string prefix =
      fs::path(VideoTemporary::prefixFor(std::string(251, 'v') + ".gif")).filename().string();
  EXPECT_EQ(prefix.size() + 6, 255u);
  EXPECT_NE(prefix.find('~'), std::string::npos);
}

// An encoder that stops reading (a fake that sleeps), one stopped by
// SIGSTOP, and one whose -encoders never answers: SIGINT and SIGTERM still
// end the run within moments, the encoder's group goes with it, and an older
// video stays as it was.
TEST_F(VideoFaultTest, StalledEncodersCannotHoldTheRun) {
  const fs::path video = directory / "stalled.mp4", pidFile = directory / "child.pid";
  const std::string encoders =
      "case \"$*\" in *-encoders*) echo ' V....D libx264  H.264'; exit 0;; esac\n";
  script("sleeper", "ffmpeg",
         encoders + "sleep 300 & echo $! > '" + pidFile.string() + "'\nwait\n");
  script("stoppable", "ffmpeg",
         "echo $$ > '" + pidFile.string() + "'\nexec /usr/bin/ffmpeg \"$@\"\n");
  script("mute", "ffmpeg", "sleep 300\n");
  std::ofstream(video) << "older";

  // The fakes are found through the PATH of the run.
  const auto runWith = [&](const std::string& bin, const RunConditions& conditions) {
    return test_support::runProgram(FORMIX_RUN_PATH,
                                    {"--events", "1000000", "--force", "--video", video.string()},
                                    {pathWith(bin)}, "", conditions);
  };
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    fs::remove(pidFile);
    RunConditions stalled;
    stalled.patience = std::chrono::seconds(30);
    stalled.interruption = {signal, [&](const std::string&) { return fs::exists(pidFile); }};
    const ProgramRun run = runWith("sleeper", stalled);
    ASSERT_TRUE(run.interrupted);
    EXPECT_FALSE(run.hung);
    EXPECT_EQ(run.signal, signal) << run.errors;
    EXPECT_NE(run.errors.find("ffmpeg did no work for 5 s after the stop signal: '"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(lineCount(run.errors), 1u) << run.errors;
    EXPECT_FALSE(alive(pidIn(pidFile))) << "the encoder's child outlived the run";
    EXPECT_EQ(fileText(video.string()), "older");
    EXPECT_TRUE(hiddenIn(directory).empty());
  }

  // The real encoder, stopped once it has written some of the video.
  fs::remove(pidFile);
  RunConditions stopped;
  stopped.patience = std::chrono::seconds(30);
  stopped.interruption = {SIGINT, [&](const std::string&) {
                            return hiddenFileHolds(directory, 0) && fs::exists(pidFile) &&
                                   ::kill(pidIn(pidFile), SIGSTOP) == 0;
                          }};
  const ProgramRun frozen = runWith("stoppable", stopped);
  ASSERT_TRUE(frozen.interrupted);
  EXPECT_FALSE(frozen.hung);
  EXPECT_EQ(frozen.signal, SIGINT) << frozen.errors;
  EXPECT_EQ(lineCount(frozen.errors), 1u) << frozen.errors;
  EXPECT_FALSE(alive(pidIn(pidFile)));
  EXPECT_EQ(fileText(video.string()), "older");
  EXPECT_TRUE(hiddenIn(directory).empty());

  RunConditions patient;
  patient.patience = std::chrono::seconds(30);
  const ProgramRun mute = runWith("mute", patient);
  EXPECT_FALSE(mute.hung);
  EXPECT_EQ(mute.exitCode, 2);
  EXPECT_EQ(mute.errors,
            "formix-run: --video: ffmpeg did not answer 'ffmpeg -encoders' within 10 s\n");
  EXPECT_EQ(fileText(video.string()), "older");
}

// A video given up before its end (the run unwinding past it), while the
// sending thread waits on an encoder that reads nothing: the writer goes at
// once, and its encoder and temporary file go with it.
TEST_F(VideoFaultTest, AVideoGivenUpMidwayTakesItsEncoderAndTemporaryAlong) {
  const fs::path video = directory / "given-up.mp4", pidFile = directory / "child.pid";
  script("sleeper", "ffmpeg",
         "case \"$*\" in *-encoders*) echo ' V....D libx264  H.264'; exit 0;; esac\n"
         "sleep 300 & echo $! > '" +
             pidFile.string() + "'\nwait\n");
  const std::string path = std::getenv("PATH");
  ::setenv("PATH", pathWith("sleeper").substr(5).c_str(), 1);
  {
    VideoWriter writer({video.string(), {}, {}, std::uint64_t{1}, {}, false},
                       {100, {}, false, false});
    std::string error;
    ASSERT_TRUE(writer.prepare(error)) << error;
    DSSimulatedObject ant("DSAnt[1]", nullptr);
    // Frames larger than the socket holds: the first blocks its sender, the others wait.
    const gdi::Image picture(gdi::Size{400, 400}, gdi::whitePixel);
    for (std::uint64_t n = 1; n <= 3; ++n) {
      ASSERT_TRUE(writer.pictureDue({n, 0.1 * static_cast<double>(n), "ANI", ant}, 1.0));
      ASSERT_TRUE(writer.takePicture(picture, error)) << error;
    }
    for (int wait = 0; wait < 500 && !fs::exists(pidFile); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(::kill(pidIn(pidFile), 0), 0);  // the encoder runs
    EXPECT_EQ(hiddenIn(directory).size(), 1u);
  }
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_FALSE(alive(pidIn(pidFile))) << "the encoder's child outlived its video";
  EXPECT_TRUE(hiddenIn(directory).empty());
  EXPECT_FALSE(fs::exists(video));
}

// With few descriptors to spare, the run says that files could not be
// opened, or makes the video whole; never that FFmpeg lacks its encoder.
TEST_F(VideoFaultTest, FewDescriptorsAreSaidSo) {
  if (test_support::addressSanitizer)
    GTEST_SKIP() << "the sanitizers' run time needs descriptors of its own, which the limit takes";
  const fs::path video = directory / "few.mp4";
  for (int limit = 8; limit <= 12; ++limit) {
    SCOPED_TRACE(limit);
    const ProgramRun run = runTool(
        "/bin/sh",
        {"-c", "ulimit -n " + std::to_string(limit) + " && exec \"$0\" --events 100 --video \"$1\"",
         FORMIX_RUN_PATH, video.string()});
    if (run.exitCode == 0) {
      EXPECT_GT(packetsIn(video), 0);
      continue;
    }
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(lineCount(run.errors), 1u) << run.errors;
    EXPECT_NE(run.errors.find("Too many open files"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("ulimit -n"), std::string::npos) << run.errors;
    EXPECT_TRUE(hiddenIn(directory).empty());
  }
}

// A hang-up ends the run as SIGTERM does, and an output whose reader has gone
// fails its writes: either way the video is whole or not there, and nothing
// hidden is left.
TEST_F(VideoFaultTest, AHangUpOrAClosedOutputLeavesAWholeVideoOrNone) {
  const fs::path video = directory / "hung-up.mkv";
  RunConditions hangUp;
  hangUp.interruption = {SIGHUP,
                         [&](const std::string&) { return hiddenFileHolds(directory, 100000); }};
  const ProgramRun run =
      runDriver({"--events", "100000000", "--force", "--video", video.string()}, hangUp);
  ASSERT_TRUE(run.interrupted);
  EXPECT_EQ(run.signal, SIGHUP) << run.errors;
  EXPECT_EQ(namesIn(directory), std::vector<std::string>{video.filename()});
  EXPECT_GT(packetsIn(video), 0);
  fs::remove(video);

  const fs::path piped = directory / "piped";
  const ProgramRun closed =
      runTool("/bin/sh",
              {"-c", "\"$0\" --trace --events 3000 --frames \"$1\" --video \"$1/v.mp4\" | head -1",
               FORMIX_RUN_PATH, piped.string()});
  EXPECT_EQ(closed.exitCode, 0);
  EXPECT_EQ(lineCount(closed.output), 1u);
  EXPECT_TRUE(hiddenIn(piped).empty());
  if (fs::exists(piped / "v.mp4")) {
    EXPECT_GT(packetsIn(piped / "v.mp4"), 0);
  }
}

}  // namespace
