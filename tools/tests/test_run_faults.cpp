// formix-run when the world around it fails: limits on file sizes, hang-ups,
// readers that go away, memory and threads that run out, named pipes, other
// runs writing the same file. Whatever happens, one line says so, nothing
// already there is spoiled, and nothing is left half written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "testing/sanitizers.h"
#include "testing/temporary_folder.h"
#include "tools/tests/tool_runs.h"

namespace {

using namespace tooltest;
namespace fs = std::filesystem;

// Runs formix-run with `arguments` from a bash command line (`"$0" "$@"`
// stands for the program and its words).
ProgramRun runInShell(const std::string& command, const Words& arguments,
                      const RunConditions& conditions = {}) {
  return test_support::runProgram(
      "/bin/bash", concat({{"-c", command, FORMIX_RUN_PATH}, arguments}), {}, "", conditions);
}

// Hidden files that a write left behind.
std::vector<std::string> hiddenFilesIn(const std::string& folder) {
  std::vector<std::string> hidden;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().front() == '.')
      hidden.push_back(entry.path().filename().string());
  return hidden;
}

// Every line of a trace, a series row or a header with its `fields`; the text ends with a line end.
void expectWholeLines(const std::string& text, std::size_t fields, const std::string& what) {
  ASSERT_FALSE(text.empty()) << what;
  EXPECT_EQ(text.back(), '\n') << what;
  for (const std::string& line : linesOf(text))
    EXPECT_EQ(static_cast<std::size_t>(
                  std::count(line.begin(), line.end(), what == "the trace" ? ' ' : ',')) +
                  1,
              fields)
        << what << ": " << line;
}

constexpr std::size_t traceFields = 8, seriesFields = 11;

// Reads a named pipe from before a writer opens it until that writer closes
// it. The reading end is open before the run starts, so the writer always
// finds a reader; poll reports a hang-up only once a writer that came after
// the open has gone, so the wait for the first writer needs no timing.
class PipeReader {
 public:
  explicit PipeReader(const std::string& pipe)
      : descriptor_(::open(pipe.c_str(), O_RDONLY | O_NONBLOCK)),
        text_(std::async(std::launch::async, [this] { return readUntilTheWriterCloses(); })) {}
  ~PipeReader() {
    if (text_.valid()) text_.wait();
    ::close(descriptor_);
  }
  bool isOpen() const { return descriptor_ >= 0; }
  // What the writer wrote; waits at most `patience` for it to close.
  std::string text(std::chrono::seconds patience) {
    if (text_.wait_for(patience) != std::future_status::ready) return "(the writer never closed)";
    return text_.get();
  }

 private:
  std::string readUntilTheWriterCloses() const {
    std::string text;
    char buffer[4096];
    pollfd ready{descriptor_, POLLIN, 0};
    while (descriptor_ >= 0 && ::poll(&ready, 1, 60000) > 0) {
      const ssize_t got = ::read(descriptor_, buffer, sizeof buffer);
      if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) break;
      if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
  }
  const int descriptor_;
  std::future<std::string> text_;
};

struct RunFaults : testing::Test {
  const test_support::TemporaryFolder folder;
  const std::string series = folder.path() + "/series.csv";
  const std::string frames = folder.path() + "/frames";

  void expectFramesWhole() const {
    EXPECT_EQ(hiddenFilesIn(frames), std::vector<std::string>{});
    for (const auto& entry : fs::directory_iterator(frames)) {
      const std::string png = fileText(entry.path().string());
      EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND") << entry.path();
    }
  }
};

// A limit on file sizes fails the write that passes it as a full disk does
// (the test runner leaves SIGXFSZ at its default, as a shell does): one line,
// a trace or series of whole lines, an older file kept and nothing hidden left.
TEST_F(RunFaults, ALimitOnFileSizesIsAFailedWriteOfOneLine) {
  struct Case {
    Words arguments;
    std::string message;
  };
  const std::string traceFile = folder.path() + "/trace.txt";
  const Case cases[] = {
      {{"--trace", "--events", "20000"}, "cannot write the output: File too large"},
      {{"--events", "30000", "--series", series, "--series-every", "0.01"},
       "cannot write the series " + series + ": File too large"},
  };
  for (const bool older : {false, true})
    for (const Case& test : cases) {
      fs::remove(series);
      if (older) std::ofstream(series) << "older\n";
      RunConditions limited;
      limited.fileSizeLimit = 20000;
      limited.outputFile = traceFile;
      const ProgramRun run = runDriver(test.arguments, limited);
      EXPECT_EQ(run.exitCode, 2) << shown(test.arguments);
      EXPECT_EQ(run.errors, "formix-run: " + test.message + "\n");
      EXPECT_EQ(hiddenFilesIn(folder.path()), std::vector<std::string>{});
      if (test.arguments.front() == "--trace") {
        expectWholeLines(fileText(traceFile), traceFields, "the trace");
      } else if (older) {
        EXPECT_EQ(fileText(series), "older\n");
      } else {
        expectWholeLines(fileText(series), seriesFields, "the series");
        EXPECT_GT(fileText(series).size(), 19000u);
      }
    }
  // Frames: the one that does not fit is not written, and none is left hidden.
  RunConditions limited;
  limited.fileSizeLimit = 3150;
  const ProgramRun run =
      runDriver({"--events", "100", "--every", "4", "--frames", frames}, limited);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.errors.rfind("formix-run: --frames: cannot write " + frames + "/frame-", 0), 0u)
      << run.errors;
  EXPECT_EQ(lineCount(run.errors), 1u) << run.errors;
  expectFramesWhole();
}

// A hang-up (the terminal closed) ends the run as SIGTERM does: between two
// events, with a trace of whole lines, every frame whole and the series whole.
TEST_F(RunFaults, AHangUpEndsTheRunInOrder) {
  RunConditions hungUp;
  hungUp.interruption = {SIGHUP, [](const std::string& trace) { return trace.size() > 300000; }};
  const ProgramRun run = runDriver({"--trace", "--events", "100000000", "--ants", "20", "--frames",
                                    frames, "--every", "25", "--series", series},
                                   hungUp);
  ASSERT_TRUE(run.interrupted);
  EXPECT_EQ(run.signal, SIGHUP) << run.errors;
  EXPECT_EQ(run.errors, "");
  expectWholeLines(run.output, traceFields, "the trace");
  expectWholeLines(fileText(series), seriesFields, "the series");
  expectFramesWhole();
  EXPECT_EQ(hiddenFilesIn(folder.path()), std::vector<std::string>{});
}

// A reader that goes away ends the run at the next write, in order.
TEST_F(RunFaults, AReaderThatGoesAwayEndsTheRunInOneLine) {
  const ProgramRun run =
      runInShell(R"("$0" "$@" | head -n 1 >/dev/null; exit "${PIPESTATUS[0]}")",
                 {"--trace", "--events", "100000000", "--frames", frames, "--every", "50"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.errors, "formix-run: cannot write the output: Broken pipe\n");
  expectFramesWhole();
}

// A series of more than ten million rows is refused unless forced, before
// the run when it goes on until a time; forced, a stop signal still ends it
// between rows.
TEST_F(RunFaults, ASeriesOfMoreThanTenMillionRowsIsRefusedUnlessForced) {
  RunConditions quick;
  quick.patience = std::chrono::seconds(20);
  const Words tooLong = {"--until", "100000", "--series", series, "--series-every", "0.001"};
  const ProgramRun refused = runDriver(tooLong, quick);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.errors,
            "formix-run: --series-every 0.001: the series would have more than 10000000 rows "
            "(--force writes them all)\n");
  EXPECT_FALSE(fs::exists(series));
  // Below the bound, or with an event limit that ends the run before it, the series is written.
  // Their runs take the default patience: a sanitized run on a loaded machine is slow.
  for (const Words& fits :
       {Words{"--until", "100", "--series-every", "0.001"},
        Words{"--until", "100000", "--events", "3000", "--series-every", "0.1"}}) {
    EXPECT_EQ(runDriver(concat({{"--series", series}, fits})).exitCode, 0) << shown(fits);
    expectWholeLines(fileText(series), seriesFields, "the series");
  }

  RunConditions stopped = quick;
  stopped.interruption = {SIGTERM, [&](const std::string&) {
                            std::error_code missing;  // until the run makes it
                            return fs::file_size(series, missing) > (1u << 20) && !missing;
                          }};
  fs::remove(series);
  const ProgramRun forced = runDriver(concat({tooLong, {"--force"}}), stopped);
  EXPECT_FALSE(forced.hung);
  EXPECT_EQ(forced.signal, SIGTERM);
  expectWholeLines(fileText(series), seriesFields, "the series");
}

// A command line that fails, or a part that cannot start, leaves an older
// series as it was: no file is touched before the run starts.
TEST_F(RunFaults, ARunThatNeverStartsLeavesTheSeriesAlone) {
  std::ofstream(folder.path() + "/file") << "not a folder";
  for (const Words& more :
       {Words{"--video", folder.path() + "/x.avi"},
        Words{"--frames", folder.path() + "/file/frames"}, Words{"--ants", "40000"}}) {
    std::ofstream(series) << "older\n";
    const ProgramRun run = runDriver(concat({{"--series", series}, more}));
    EXPECT_EQ(run.exitCode, 2) << shown(more);
    EXPECT_EQ(lineCount(run.errors), 1u) << run.errors;
    EXPECT_EQ(fileText(series), "older\n") << shown(more);
  }
  EXPECT_EQ(hiddenFilesIn(folder.path()), std::vector<std::string>{});
}

// Runs that write the same series at once never mix their rows: the file
// ends as the whole series of one of them.
TEST_F(RunFaults, RunsWritingTheSameSeriesLeaveTheSeriesOfOne) {
  std::vector<std::string> alone;
  for (const char* seed : {"1", "2", "3", "4"}) {
    const std::string own = folder.path() + "/alone-" + seed + ".csv";
    ASSERT_EQ(
        runDriver({"--events", "20000", "--seed", seed, "--series", own, "--series-every", "0.01"})
            .exitCode,
        0);
    alone.push_back(fileText(own));
  }
  for (const bool older : {false, true}) {
    fs::remove(series);
    if (older) std::ofstream(series) << "older\n";
    const ProgramRun runs = runInShell(
        R"(for seed in 1 2 3 4; do "$0" --events 20000 --seed $seed --series "$1" --series-every 0.01 >/dev/null & done; wait)",
        {series});
    EXPECT_EQ(runs.errors, "");
    EXPECT_NE(std::find(alone.begin(), alone.end(), fileText(series)), alone.end())
        << (older ? "over an older file" : "a new file");
  }
}

// A named pipe is written as it is while a program reads it, and refused
// when none does, instead of waiting for good; a folder is refused too.
TEST_F(RunFaults, ASeriesIntoANamedPipeOrAFolder) {
  const std::string pipe = folder.path() + "/pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  RunConditions quick;
  quick.patience = std::chrono::seconds(20);
  const ProgramRun unread = runDriver({"--events", "100", "--series", pipe}, quick);
  EXPECT_FALSE(unread.hung);
  EXPECT_EQ(unread.exitCode, 2);
  EXPECT_EQ(unread.errors, "formix-run: cannot create the series " + pipe +
                               ": it is a named pipe that no program reads\n");
  const ProgramRun folderAsFile = runDriver({"--events", "100", "--series", folder.path()}, quick);
  EXPECT_EQ(folderAsFile.exitCode, 2);
  EXPECT_EQ(folderAsFile.errors,
            "formix-run: cannot create the series " + folder.path() + ": it is a directory\n");

  PipeReader reader(pipe);
  ASSERT_TRUE(reader.isOpen());
  const ProgramRun streamed = runDriver({"--events", "2000", "--series", pipe});
  EXPECT_EQ(streamed.exitCode, 0) << streamed.errors;
  ASSERT_EQ(runDriver({"--events", "2000", "--series", series}).exitCode, 0);
  EXPECT_EQ(reader.text(std::chrono::seconds(60)), fileText(series));
}

// Memory or threads that run out are one line and exit code 2, never an
// abort; threads that cannot start leave the frames to fewer workers.
// (AddressSanitizer cannot run under a limit on memory.)
TEST_F(RunFaults, MemoryOrThreadsThatRunOutAreOneLine) {
  if (test_support::addressSanitizer) GTEST_SKIP() << "no limit on memory under AddressSanitizer";
  const ProgramRun starved =
      runInShell(R"(ulimit -v 25000 && exec "$0" "$@")",
                 {"--ants", "32767", "--good", "32767", "--bad", "32767", "--events", "100"});
  EXPECT_EQ(starved.exitCode, 2);
  EXPECT_EQ(starved.errors, "formix-run: out of memory\n");

  // Every thread's stack would take more than the address space left.
  const Words run = {"--events", "60", "--every", "6", "--frames"};
  const ProgramRun threadless = runInShell(
      R"(ulimit -v 1000000 && ulimit -s 2000000 && exec "$0" "$@")", concat({run, {frames}}));
  EXPECT_EQ(threadless.exitCode, 0) << threadless.errors;
  EXPECT_EQ(threadless.errors, "");
  const std::string threaded = folder.path() + "/threaded";
  ASSERT_EQ(runDriver(concat({run, {threaded}})).exitCode, 0);
  for (const auto& entry : fs::directory_iterator(threaded))
    EXPECT_EQ(fileText(entry.path().string()),
              fileText(frames + "/" + entry.path().filename().string()))
        << entry.path();
}

}  // namespace
