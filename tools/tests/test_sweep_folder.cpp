// A sweep's folder as sweeps share it: one sweep at a time, rows there twice
// counted once, the runs a merge still lacks, designs that grow, failed runs
// made again, and a stopped sweep that says how to go on.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "tools/tests/sweep_fixture.h"

namespace {

using nlohmann::ordered_json;
using namespace tooltest;
namespace fs = std::filesystem;

// Gathers the distinct run indexes of the rows. A run present twice collapses into one entry, so a
// set smaller than the row count betrays a duplicate. A row that does not parse, or has no number
// under "index", throws and so fails the calling test.
std::set<std::uint64_t> indexesOf(const std::vector<std::string>& rows) {
  std::set<std::uint64_t> indexes;
  for (const std::string& row : rows)
    indexes.insert(ordered_json::parse(row)["index"].get<std::uint64_t>());
  return indexes;
}

TEST_F(SweepTest, TwoSweepsIntoOneFolderLeaveEveryRunOnce) {
  const Words design = {"--vary", "ants=2,3", "--replicates", "20",       "--events", "30000",
                        "--jobs", "2",        "--out",        at("sweep")};
  // The lambda borrows the design and the fixture. Both outlive it, since the future is declared
  // after them and its destructor waits for the sweep to end.
  auto first = std::async(std::launch::async, [&] { return sweep(design); });
  // The first row in the results shows that the first sweep holds the folder; started sooner, the
  // second could get there first and be the one that runs. The time limit keeps a sweep that never
  // writes a row from blocking the test here forever.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (linesOf(fileText(at("sweep/results.jsonl"))).empty() &&
         std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // While the first runs, a second sweep, or a merge, into its folder is refused at once.
  const ProgramRun second = sweep(design);
  const ProgramRun merge = sweep({at("sweep"), "--merge"});
  // Waits for the first sweep to end, so the rows read further down are final. The two refused
  // runs were already over by then, which is why their results are only checked now.
  const ProgramRun done = first.get();
  ASSERT_EQ(done.exitCode, 0) << done.errors;
  for (const ProgramRun* refused : {&second, &merge}) {
    EXPECT_EQ(refused->exitCode, 2);
    EXPECT_EQ(lineCount(refused->errors), 1u) << refused->errors;
    // Matched in parts, because the process number between them differs from run to run. The
    // second part checks that the message also quotes the command line of the sweep that holds the
    // folder.
    EXPECT_NE(refused->errors.find(at("sweep") + " is in use by process "), std::string::npos)
        << refused->errors;
    EXPECT_NE(refused->errors.find("formix-sweep --vary ants=2,3"), std::string::npos)
        << refused->errors;
  }
  const std::vector<std::string> rows = rowsOf(at("sweep/results.jsonl"));
  EXPECT_EQ(rows.size(), 40u);
  // Two ant counts by 20 replicates make 40 runs. The row count alone would miss one run written
  // twice while another is absent; 40 distinct indexes among 40 rows rule that out.
  EXPECT_EQ(indexesOf(rows).size(), 40u);
  // Once it has ended, the folder is free again.
  EXPECT_EQ(sweep({at("sweep"), "--merge"}).exitCode, 0);
}

TEST_F(SweepTest, RowsThereTwiceAreCountedOnceAndMergedAway) {
  ASSERT_EQ(
      sweep({"--vary", "ants=2,4", "--replicates", "3", "--events", "20000", "--out", at("out")})
          .exitCode,
      0);
  // Two sweeps at once of an older version left every row twice.
  const std::string once = fileText(at("out/results.jsonl"));
  // The temporary stream closes at the end of this statement, so the copy is on disk before the
  // next sweep reads it. The file then holds 12 lines for 6 runs.
  std::ofstream(at("out/results.jsonl"), std::ios::app) << once;
  const ProgramRun table = sweep({at("out"), "--table", "--csv"});
  EXPECT_EQ(table.errors, "formix-sweep: " + at("out/results.jsonl") +
                              " holds 6 doubled rows (runs there twice): each is counted once\n");
  const std::vector<std::string> lines = linesOf(table.output);
  ASSERT_EQ(lines.size(), 3u);
  // Had the copies been counted, the second field would read 6 instead of 3.
  EXPECT_EQ(lines[1].substr(0, 6), "2,3,0,");  // 3 runs of ants 2, as designed
  // The merge still finds the 6 doubled rows, so making the table only read the file. It is the
  // merge that writes it back with 6 lines, after which the table has nothing left to warn about.
  const ProgramRun merged = sweep({at("out"), "--merge"});
  EXPECT_EQ(merged.exitCode, 0) << merged.errors;
  EXPECT_NE(merged.errors.find("held 6 doubled rows"), std::string::npos) << merged.errors;
  EXPECT_EQ(linesOf(fileText(at("out/results.jsonl"))).size(), 6u);
  EXPECT_EQ(sweep({at("out"), "--table"}).errors, "");
}

TEST_F(SweepTest, AMergeTellsWhichRunsAreMissingAndTheTableKeepsTheDesignsColumns) {
  const Words design = {"--vary",       "ants=2,5", "--vary", "good-smell=0.06,0.12",
                        "--replicates", "3",        "--seed", "1",
                        "--events",     "2000"};
  // Two ant counts, two smells and three replicates make 12 runs, with replicates counted fastest
  // and the last --vary next. Indexes 0 to 2 are therefore ants 2 with smell 0.06, and index 4 is
  // one replicate of ants 2 with smell 0.12.
  for (const char* index : {"0", "1", "2", "4"})
    ASSERT_EQ(sweep(concat({design, {"--run-index", index, "--out", at("out")}})).exitCode, 0);
  const ProgramRun merged = sweep({at("out"), "--merge"});
  // An incomplete merge exits with 1 but still keeps the rows at hand: the last merge of this test
  // finds these four in the results already.
  EXPECT_EQ(merged.exitCode, 1);
  EXPECT_NE(merged.errors.find("8 of 12 runs are missing: 3, 5, 6, 7, 8, ..."), std::string::npos)
      << merged.errors;
  // The runs at hand are of two combinations, yet the design varies both parameters.
  const ProgramRun table = sweep({at("out"), "--table", "--csv"});
  EXPECT_EQ(table.errors, "formix-sweep: 8 of 12 runs are missing: 3, 5, 6, 7, 8, ...\n");
  const std::vector<std::string> lines = linesOf(table.output);
  ASSERT_EQ(lines.size(), 3u) << table.output;
  // All four rows have ants 2, so judged by the rows alone ants would not look varied. Its column
  // has to come from the design.
  EXPECT_EQ(lines[0].substr(0, 21), "ants,good-smell,runs,");
  EXPECT_EQ(lines[1].substr(0, 11), "2,0.06,3,0,");
  EXPECT_EQ(lines[2].substr(0, 11), "2,0.12,1,0,");

  // These are exactly the eight indexes the first merge reported missing, including those hidden
  // behind its "...".
  for (const char* index : {"3", "5", "6", "7", "8", "9", "10", "11"})
    ASSERT_EQ(sweep(concat({design, {"--run-index", index, "--out", at("out")}})).exitCode, 0);
  const ProgramRun complete = sweep({at("out"), "--merge"});
  EXPECT_EQ(complete.exitCode, 0) << complete.errors;
  EXPECT_EQ(complete.errors, "formix-sweep: merged 8 rows into " + at("out/results.jsonl") +
                                 " (4 were there already, 12 in all)\n");
}

TEST_F(SweepTest, AGrownSweepKeepsEveryFinishedRunAndMakesOnlyTheNewOnes) {
  // Seed, event limit and folder stay the same through all the sweeps here, so that only the
  // varied values and the replicates tell the designs apart.
  const Words fixed = {"--seed", "3", "--events", "2000", "--out", at("out")};
  ASSERT_EQ(sweep(concat({{"--vary", "ants=2,5", "--replicates", "2"}, fixed})).exitCode, 0);
  const std::vector<std::string> first = rowsOf(at("out/results.jsonl"));
  const std::string firstBytes = fileText(at("out/results.jsonl"));

  const ProgramRun more = sweep(concat({{"--vary", "ants=2,5", "--replicates", "3"}, fixed}));
  EXPECT_EQ(more.exitCode, 0) << more.errors;
  // Two values by two replicates gave 4 finished runs, and a third replicate makes the design 6.
  // The next step adds a third value, so 6 of 3 by 3 are done.
  EXPECT_NE(more.errors.find("4 of 6 runs are in"), std::string::npos) << more.errors;
  const Words grown = {"--vary", "ants=2,5,10", "--replicates", "3"};
  const ProgramRun wider = sweep(concat({grown, fixed}));
  EXPECT_NE(wider.errors.find("6 of 9 runs are in"), std::string::npos) << wider.errors;
  // The finished rows are the same bytes, first in the file.
  EXPECT_EQ(fileText(at("out/results.jsonl")).substr(0, firstBytes.size()), firstBytes);
  const std::vector<std::string> rows = rowsOf(at("out/results.jsonl"));
  ASSERT_EQ(rows.size(), 9u);
  // Finished runs keep their index when the design grows. Index 2 is the first replicate of ants 5
  // in the first sweep and must stay so, although a fresh grid of three replicates would give that
  // index to ants 2.
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 4), first);
  // Every row is the run the grown folder lists under its index.
  const ProgramRun list = sweep(concat({grown, fixed, {"--list"}}));
  const std::vector<std::string> listed = linesOf(list.output);
  ASSERT_EQ(listed.size(), 9u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ordered_json row = ordered_json::parse(rows[i]);
    // A listed line is the index, the run's id and then its options, so cutting it at the first "
    // --" leaves just the two parts to compare.
    EXPECT_EQ(listed[i].substr(0, listed[i].find(" --")),
              std::to_string(i) + " " + row["id"].get<std::string>());
  }
  EXPECT_NE(list.errors.find("9 runs; --list makes none of them"), std::string::npos);
  const std::set<std::string> table = {linesOf(sweep({at("out"), "--table", "--csv"}).output)[3]};
  EXPECT_EQ(table.begin()->substr(0, 7), "10,3,0,");

  // The first design again finds its runs done; one that drops runs is refused.
  EXPECT_NE(sweep(concat({{"--vary", "ants=2,5", "--replicates", "2"}, fixed}))
                .errors.find("4 of 4 runs are in"),
            std::string::npos);
  // What counts is which runs are kept, not how many: this design has 6 runs, more than the 4 of
  // the one just accepted, but leaves out ants 5, whose results are in the folder.
  const ProgramRun fewer = sweep(concat({{"--vary", "ants=2,10", "--replicates", "3"}, fixed}));
  EXPECT_EQ(fewer.exitCode, 2);
  EXPECT_EQ(fewer.errors, "formix-sweep: " + at("out") +
                              " holds another design's results, which this one does not grow: "
                              "--vary ants lacks 5 (a grown design keeps every run and adds "
                              "replicates, values or rows)\n");
  EXPECT_EQ(rowsOf(at("out/results.jsonl")), rows);
}

TEST_F(SweepTest, RetriedRunsThatFailedTakeThePlaceOfTheirRows) {
  // Run 1 fails: a folder stands where its series goes.
  const Words design = {"--vary", "ants=2,3,4", "--events", "200", "--series-every", "5"};
  // A folder under the file's name makes the write fail whatever the user's permissions. Both
  // sweep folders get one now, for the two halves of the test.
  for (const char* sweepFolder : {"out", "tasks"})
    fs::create_directories(at(std::string(sweepFolder) + "/series/run-000001.csv"));
  EXPECT_EQ(sweep(concat({design, {"--out", at("out")}})).exitCode, 1);
  // Resumed, a failed run stays failed; with --retry-failed it is made again.
  EXPECT_EQ(sweep(concat({design, {"--out", at("out")}})).exitCode, 1);
  fs::remove(at("out/series/run-000001.csv"));
  const ProgramRun retried = sweep(concat({design, {"--retry-failed", "--out", at("out")}}));
  EXPECT_EQ(retried.exitCode, 0) << retried.errors;
  EXPECT_NE(retried.errors.find("1 failed run to make again"), std::string::npos) << retried.errors;
  const std::vector<std::string> rows = rowsOf(at("out/results.jsonl"));
  // Still three rows, one for each ant count: the retry's row replaces the failed one and is not
  // added as a fourth.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(ordered_json::parse(rows[1])["exit_code"], 0);

  // So does a task, and the merge takes its row in place of the failure.
  ASSERT_EQ(sweep(concat({design, {"--out", at("tasks")}})).exitCode, 1);
  // With the obstacle gone a new attempt would succeed. The exit code 1 that follows thus comes
  // from the recorded failure, and shows that a plain task does not make the run again.
  fs::remove(at("tasks/series/run-000001.csv"));
  const Words task = concat({design, {"--run-index", "1", "--out", at("tasks")}});
  EXPECT_EQ(sweep(task).exitCode, 1);  // done already: failed
  EXPECT_EQ(sweep(concat({task, {"--retry-failed"}})).exitCode, 0);
  // The results hold the failed row of index 1 and the task's folder a good row of the same index.
  // The merge has to let the retry win and not drop it as a mere double.
  const ProgramRun merged = sweep({at("tasks"), "--merge"});
  EXPECT_EQ(merged.exitCode, 0) << merged.errors;
  EXPECT_NE(merged.errors.find("1 failed run replaced by the row of its retry"), std::string::npos)
      << merged.errors;
  std::vector<std::string> retriedRows = rowsOf(at("tasks/results.jsonl"));
  ASSERT_EQ(retriedRows.size(), 3u);
  EXPECT_EQ(ordered_json::parse(retriedRows[1])["exit_code"], 0);
}

TEST_F(SweepTest, AStoppedSweepSaysHowToResume) {
  const Words design = {"--vary", "ants=2,3", "--replicates", "10",     "--events", "100000",
                        "--jobs", "2",        "--out",        at("out")};
  // All three passes use the same folder, so the second and third signals each stop a sweep that
  // has itself resumed an earlier one.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    // Stopped once it has made a run more.
    const std::size_t before = linesOf(fileText(at("out/results.jsonl"))).size();
    RunConditions stopped;
    // Compared with the count taken before this pass, since from the second pass on the file
    // already has rows and a test for "not empty" would fire at once.
    stopped.interruption = {signal, [&](const std::string&) {
                              return linesOf(fileText(at("out/results.jsonl"))).size() > before;
                            }};
    const ProgramRun run = sweep(design, stopped);
    EXPECT_EQ(run.signal, signal);
    const std::vector<std::string> lines = linesOf(run.errors);
    ASSERT_FALSE(lines.empty());
    // Searching backwards from position 0 can match only at the start of the line, so a result of
    // 0 means that it begins with this text.
    EXPECT_EQ(lines.back().rfind(std::string("formix-sweep: stopped by ") +
                                     (signal == SIGINT   ? "SIGINT"
                                      : signal == SIGHUP ? "SIGHUP"
                                                         : "SIGTERM") +
                                     ": ",
                                 0),
              0u)
        << run.errors;
    EXPECT_NE(lines.back().find("; the same command resumes: formix-sweep --vary ants=2,3 "),
              std::string::npos)
        << lines.back();
    // Only whole runs left rows: none of those the stop cut short.
    for (const std::string& row : rowsOf(at("out/results.jsonl")))
      EXPECT_EQ(ordered_json::parse(row)["exit_code"], 0) << row;
  }
  const ProgramRun resumed = sweep(design);
  EXPECT_EQ(resumed.exitCode, 0) << resumed.errors;
  EXPECT_EQ(indexesOf(rowsOf(at("out/results.jsonl"))).size(), 20u);
  // Two values by ten replicates make 20 runs. Together with the 20 distinct indexes, 20 rows show
  // that three stops and four starts neither lost a run nor wrote one twice.
  EXPECT_EQ(rowsOf(at("out/results.jsonl")).size(), 20u);
}

}  // namespace
