// formix-sweep when its files or its surroundings fail it: results, designs
// and task rows that are no regular files, sweeps of the same run at once,
// limits on file sizes and memory, outputs that cannot be written, words
// with control bytes. Each is one line, none hangs or aborts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "testing/sanitizers.h"
#include "testing/temporary_folder.h"
#include "tools/tests/tool_runs.h"

namespace {

using namespace tooltest;
namespace fs = std::filesystem;

const Words design = {"--vary", "ants=1,2,3", "--events", "2000"};

struct SweepFaults : testing::Test {
  const test_support::TemporaryFolder folder;
  const std::string out = folder.path() + "/out";

  static ProgramRun sweep(const Words& arguments, RunConditions conditions = {}) {
    conditions.patience = std::chrono::seconds(30);
    return runTool(FORMIX_SWEEP_PATH, arguments, conditions);
  }
  // Runs formix-sweep from a bash command line ("$0" is the program).
  static ProgramRun sweepInShell(const std::string& command, const Words& arguments = {}) {
    return test_support::runProgram("/bin/bash",
                                    concat({{"-c", command, FORMIX_SWEEP_PATH}, arguments}), {});
  }
  static void expectOneLine(const ProgramRun& run, const std::string& message, int exitCode = 2) {
    EXPECT_FALSE(run.hung) << message;
    EXPECT_EQ(run.exitCode, exitCode) << run.errors;
    EXPECT_EQ(run.errors, "formix-sweep: " + message + "\n");
  }
};

// A results file, a design or a task row that is a device, a named pipe or a
// folder is refused in one line: read, it would never end or never begin.
TEST_F(SweepFaults, FilesThatAreNoRegularFilesAreRefused) {
  const std::string results = out + "/results.jsonl";
  fs::create_directories(out + "/tasks");
  const std::pair<const char*, std::string> kinds[] = {{"/dev/zero", "a device"},
                                                       {"/dev/full", "a device"},
                                                       {"fifo", "a named pipe"},
                                                       {"folder", "a directory"}};
  for (const auto& [kind, name] : kinds) {
    fs::remove_all(results);
    if (kind == std::string("fifo"))
      ASSERT_EQ(::mkfifo(results.c_str(), 0600), 0);
    else if (kind == std::string("folder"))
      fs::create_directory(results);
    else
      fs::create_symlink(kind, results);
    expectOneLine(sweep(concat({design, {"--out", out}})),
                  results + " is " + name + ", not a regular file");
  }
  const std::string pipe = folder.path() + "/design.csv";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  expectOneLine(sweep({pipe, "--list"}), pipe + " is a named pipe, not a regular file");

  // A task's row in the way is replaced; a pipe among the rows to merge is refused.
  fs::remove_all(results);
  const std::string task = out + "/tasks/1.json";
  ASSERT_EQ(::mkfifo(task.c_str(), 0600), 0);
  const ProgramRun made = sweep(concat({design, {"--run-index", "1", "--out", out}}));
  EXPECT_FALSE(made.hung);
  EXPECT_EQ(made.exitCode, 0) << made.errors;
  EXPECT_TRUE(fs::is_regular_file(task));
  ASSERT_EQ(::mkfifo((out + "/tasks/2.json").c_str(), 0600), 0);
  expectOneLine(sweep({out, "--merge"}), out + "/tasks/2.json is a named pipe, not a regular file");
}

// Sweeps that make the same run at once (a task started twice) all succeed,
// and the run's row is whole.
TEST_F(SweepFaults, SweepsOfTheSameRunAtOnceAllSucceed) {
  const ProgramRun runs = sweepInShell(
      R"(failed=0
         for i in $(seq 12); do "$0" "$@" 2>/dev/null & pids="$pids $!"; done
         for pid in $pids; do wait $pid || failed=$((failed + 1)); done
         echo $failed)",
      concat({design, {"--run-index", "1", "--out", out}}));
  EXPECT_EQ(runs.output, "0\n");
  const std::vector<std::string> rows = linesOf(fileText(out + "/tasks/1.json"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(rows[0])["index"], 1);
  for (const auto& entry : fs::directory_iterator(out + "/tasks"))
    EXPECT_EQ(entry.path().filename(), "1.json");
}

// A limit on file sizes (SIGXFSZ at its default) fails the row that passes
// it: one line, and the results keep whole rows only. Runs have happened and
// some are missing: exit code 1, not the 2 of a sweep that ran nothing.
TEST_F(SweepFaults, ALimitOnFileSizesIsAFailedWriteOfOneLine) {
  RunConditions limited;
  limited.fileSizeLimit = 1500;
  const ProgramRun run = sweep(concat({design, {"--jobs", "1", "--out", out}}), limited);
  expectOneLine(run, out + "/results.jsonl: cannot append a row: File too large", 1);
  const std::string text = fileText(out + "/results.jsonl");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  for (const std::string& line : linesOf(text)) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
}

// A batch script that does not fit is one line with the reason, and leaves
// no script, empty or half written.
TEST_F(SweepFaults, ABatchScriptThatDoesNotFitLeavesNone) {
  RunConditions limited;
  limited.fileSizeLimit = 300;  // the folder's design fits, the script does not
  const ProgramRun run = sweep(concat({design, {"--slurm", "--out", out}}), limited);
  EXPECT_EQ(run.exitCode, 2);
  const std::string line =
      "formix-sweep: " + out + "/sweep.sbatch: cannot write the batch script: File too large\n";
  EXPECT_EQ(run.errors.substr(run.errors.size() - std::min(run.errors.size(), line.size())), line)
      << run.errors;
  for (const auto& entry : fs::directory_iterator(out))  // nor a hidden one beside its name
    EXPECT_EQ(entry.path().filename().string().find("sbatch"), std::string::npos) << entry.path();
}

// Memory that runs out is one line. (AddressSanitizer cannot run under a limit on memory.)
TEST_F(SweepFaults, MemoryThatRunsOutIsOneLine) {
  if (test_support::addressSanitizer) GTEST_SKIP() << "no limit on memory under AddressSanitizer";
  fs::create_directories(out);
  // Results far larger than the memory left, without taking the disk's room.
  std::ofstream(out + "/results.jsonl");
  fs::resize_file(out + "/results.jsonl", std::uintmax_t{1} << 30);
  const ProgramRun run =
      sweepInShell(R"(ulimit -v 200000 && exec "$0" "$@")", concat({design, {"--out", out}}));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.errors, "formix-sweep: out of memory\n");
}

// Messages: help that cannot be written says so, control bytes from the
// words and from a design's header are escaped.
TEST_F(SweepFaults, MessagesAreOneLineWhateverTheyQuote) {
  RunConditions full;
  full.outputFile = "/dev/full";
  expectOneLine(sweep({"--help"}, full), "cannot write the help text");
  const ProgramRun word = sweep({"--vary", "ants\n=1", "--list"});
  EXPECT_EQ(word.exitCode, 2);
  EXPECT_EQ(lineCount(word.errors), 1u) << word.errors;
  EXPECT_NE(word.errors.find("'ants\\x0a'"), std::string::npos) << word.errors;
  const std::string csv = folder.write("design.csv", "ants,\x1b[2Jgood\n1,2\n");
  const ProgramRun header = sweep({csv, "--list"});
  EXPECT_EQ(header.exitCode, 2);
  EXPECT_EQ(lineCount(header.errors), 1u) << header.errors;
  EXPECT_NE(header.errors.find("'\\x1b[2Jgood'"), std::string::npos) << header.errors;
}

}  // namespace
