// magcard-decode on a live capture: raw samples or typed lines that come in
// real time, each swipe written out as soon as it is over, and the signals
// that end such a capture.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "magcard/stripe_signal/synthesis/stripe_signal.h"
#include "platform/dos/sim/stripe_encoding.h"
#include "testing/program_run.h"
#include "testing/temporary_folder.h"

namespace {

using namespace std::chrono_literals;
using test_support::ProgramRun;
using test_support::RunConditions;
using test_support::TemporaryFolder;

const std::vector<std::string> tracks{";1234567890?", ";4711?", ";0815=?"};

// What arecord -t raw -f S16_LE sends for a swipe, with 20 ms of silence at either side.
std::string pcmOf(const std::string& track) {
  char bad = 0;
  magcard::stripe_signal::synthesis::SwipeConditions c;
  c.snrDb = 30;
  c.silenceSeconds = 0.02;
  std::string bytes;
  for (const auto value :
       magcard::stripe_signal::synthesis::toPcm16(magcard::stripe_signal::synthesis::swipeSignal(
           dos::encodeTrack(track, dos::fiveBitSet, bad).value(), c))) {
    bytes += static_cast<char>(static_cast<std::uint16_t>(value) & 0xFF);
    bytes += static_cast<char>(static_cast<std::uint16_t>(value) >> 8);
  }
  return bytes;
}

// Writes into a named pipe as a live source does: each piece when its time
// has come, then, unless it is to hold back, silence in real time until the
// program has gone. A write to a pipe without reader fails with EPIPE here.
class LiveSource {
 public:
  struct Piece {
    std::string bytes;
    std::chrono::milliseconds pauseAfter;
    std::string pauseBytes;  // written every 10 ms of the pause
  };
  LiveSource(std::string pipe, std::vector<Piece> pieces, bool holdBackAtTheEnd)
      : pipe_(std::move(pipe)),
        pieces_(std::move(pieces)),
        holdBack_(holdBackAtTheEnd),
        writer_([this] { write(); }) {}
  ~LiveSource() {
    done_ = true;
    writer_.join();
  }
  LiveSource(const LiveSource&) = delete;
  LiveSource& operator=(const LiveSource&) = delete;

  // Every piece is in the pipe and the program has read it all: a signal
  // then finds the last swipe's samples in the program's hands.
  [[nodiscard]] bool allWritten() const { return allWritten_; }
  // How many lines the program has written: a pause after a piece goes on,
  // up to a bound, until the piece's swipe is out, however slow the machine.
  void linesOut(std::size_t lines) { linesOut_ = lines; }

 private:
  void write() {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    int fd = -1;
    while (fd < 0 && !done_) {  // no waiting for a reader that may never come
      fd = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) std::this_thread::sleep_for(5ms);
    }
    if (fd < 0) return;
    ::fcntl(fd, F_SETFL, 0);
    const auto put = [&](const std::string& bytes) {
      return bytes.empty() ||
             ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    };
    bool open = true;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      const Piece& piece = pieces_[i];
      open = open && put(piece.bytes);
      const auto pausing = [&](std::chrono::milliseconds paused) {
        if (piece.pauseAfter == 0ms) return false;
        return paused < piece.pauseAfter || (linesOut_ <= i && paused < 20s);
      };
      for (auto paused = 0ms; open && pausing(paused) && !done_; paused += 10ms) {
        open = put(piece.pauseBytes);
        std::this_thread::sleep_for(10ms);
      }
    }
    for (int unread = 1; open && !done_;) {
      if (::ioctl(fd, FIONREAD, &unread) != 0 || unread == 0) break;
      std::this_thread::sleep_for(1ms);
    }
    allWritten_ = true;
    const std::string silence(960, '\0');  // 10 ms at 48 kHz
    while (!done_ && open && !holdBack_) {
      open = put(silence);
      std::this_thread::sleep_for(10ms);
    }
    while (!done_) std::this_thread::sleep_for(10ms);
    ::close(fd);
    const timespec noWait{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &noWait) > 0) {
    }
  }

  std::string pipe_;
  std::vector<Piece> pieces_;
  bool holdBack_;
  std::atomic<bool> done_ = false;
  std::atomic<bool> allWritten_ = false;
  std::atomic<std::size_t> linesOut_ = 0;
  std::thread writer_;
};

std::size_t lineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

std::vector<std::string> tracksIn(const std::string& jsonLines) {
  std::vector<std::string> found;
  std::istringstream stream(jsonLines);
  for (std::string line; std::getline(stream, line);)
    found.push_back(nlohmann::json::parse(line)["track"].get<std::string>());
  return found;
}

struct LiveCase {
  const char* name;
  int signal;
  bool intoFile;  // the standard output into a file, else into a pipe
  bool typed;     // keyboard-wedge lines, else raw samples
  // The last swipe is still in hand when the signal comes: its samples are
  // in, the silence that would end its burst is not.
  bool lastInHand;
};

void PrintTo(const LiveCase& c, std::ostream* os) { *os << c.name; }

class LiveCapture : public ::testing::TestWithParam<LiveCase> {};

// Two swipes (three with one in hand) with silence between them, as they
// come; the signal once two are out. Each is in the output before the next
// comes, and the program ends by the signal with every swipe written.
TEST_P(LiveCapture, WritesEachSwipeAtOnceAndKeepsThemAllWhenASignalEndsIt) {
  const LiveCase& c = GetParam();
  const TemporaryFolder folder;
  const std::string pipe = folder.path() + "/capture";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::size_t swipes = c.lastInHand ? 3 : 2;
  std::vector<LiveSource::Piece> pieces;
  for (std::size_t s = 0; s < swipes; ++s) {
    const bool last = s + 1 == swipes;
    if (c.typed)
      pieces.push_back({tracks[s] + "\n", last ? 0ms : 300ms, ""});
    else
      pieces.push_back(
          {pcmOf(tracks[s]), last && c.lastInHand ? 0ms : 300ms, std::string(960, '\0')});
  }
  LiveSource source(pipe, pieces, c.lastInHand || c.typed);

  RunConditions conditions;
  conditions.inputFile = pipe;
  const std::string outputFile = folder.path() + "/swipes.jsonl";
  if (c.intoFile) conditions.outputFile = outputFile;
  const auto written = [&](const std::string& output) {
    return c.intoFile ? folder.read("swipes.jsonl") : output;
  };
  std::size_t linesBeforeLastPiece = 0;
  conditions.interruption = {c.signal, [&](const std::string& output) {
                               const std::size_t lines = lineCount(written(output));
                               if (!source.allWritten()) linesBeforeLastPiece = lines;
                               source.linesOut(lines);
                               return source.allWritten() && lines >= 2;
                             }};
  conditions.patience = 60s;
  const std::vector<std::string> words =
      c.typed ? std::vector<std::string>{"--json", "--text", "-"}
              : std::vector<std::string>{"--json", "--pcm", "-", "--rate", "48000"};
  const ProgramRun run =
      test_support::runProgram(MAGCARD_DECODE_PROGRAM, words, {}, "", conditions);
  EXPECT_FALSE(run.hung);
  EXPECT_TRUE(run.interrupted);
  EXPECT_EQ(run.signal, c.signal) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(tracksIn(written(run.output)),
            std::vector<std::string>(tracks.begin(), tracks.begin() + static_cast<long>(swipes)));
  EXPECT_GE(linesBeforeLastPiece, swipes - 1) << "the first swipes come out as they end";
}

INSTANTIATE_TEST_SUITE_P(
    , LiveCapture,
    ::testing::Values(LiveCase{"InterruptedIntoAPipe", SIGINT, false, false, false},
                      LiveCase{"TerminatedIntoAFile", SIGTERM, true, false, false},
                      LiveCase{"HungUpIntoAPipe", SIGHUP, false, false, false},
                      LiveCase{"InterruptedWithASwipeInHand", SIGINT, true, false, true},
                      LiveCase{"TypedAndTerminated", SIGTERM, false, true, false}),
    [](const auto& test) { return std::string(test.param.name); });

// A reader that goes away ends the program as a failed write does: one line
// and exit code 2, never a silent death by SIGPIPE.
TEST(LiveOutput, AReaderThatGoesAwayIsOneLineAndExitCode2) {
  const TemporaryFolder folder;
  std::string lines;
  for (int i = 0; i < 3000; ++i) lines += ";1234?\n";
  const std::string swipes = folder.write("swipes.txt", lines);
  const ProgramRun run = test_support::runProgram(
      "/bin/bash",
      {"-c", R"("$0" --json "$1" | head -c 1 >/dev/null; echo "${PIPESTATUS[0]}" >&2)",
       MAGCARD_DECODE_PROGRAM, swipes},
      {});
  EXPECT_EQ(run.errors, "magcard-decode: cannot write to the standard output: Broken pipe\n2\n");
}

}  // namespace
