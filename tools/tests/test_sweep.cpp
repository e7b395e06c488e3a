// formix-sweep end to end: local runs on several workers, resuming, failures,
// the table, the task rows and their merge, and designs refused before anything runs.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "testing/temporary_folder.h"
#include "tools/formix-sweep/slurm_batch.h"
#include "tools/formix-sweep/slurm_config.h"
#include "tools/tests/sweep_fixture.h"

namespace {

using nlohmann::ordered_json;
using namespace tooltest;
namespace fs = std::filesystem;

// Three lists of two values and three replicates make 2 * 2 * 2 * 3 = 24 runs. The first values of
// the lists are those of run 0, which the test below repeats directly.
const Words grid = {"--vary",       "ants=2,6",
                    "--vary",       "good-smell=0.06,0.12",
                    "--vary",       "turn-chance=0.2,0.37",
                    "--replicates", "3",
                    "--seed",       "9",
                    "--events",     "2000"};

TEST_F(SweepTest, OneWorkerAndEightGiveTheSameRows) {
  const ProgramRun one = sweep(concat({grid, {"--jobs", "1", "--out", at("one")}}));
  const ProgramRun eight = sweep(concat({grid, {"--jobs", "8", "--out", at("eight")}}));
  ASSERT_EQ(one.exitCode, 0) << one.errors;
  ASSERT_EQ(eight.exitCode, 0) << eight.errors;
  // Both streams are compared whole, so a successful sweep into a folder may print its closing
  // line on the standard error and nothing else.
  EXPECT_EQ(eight.output, "");
  EXPECT_EQ(eight.errors, "formix-sweep: 24 runs, 0 failed: " + at("eight") + "/results.jsonl\n");
  const std::vector<std::string> rows = rowsOf(at("one/results.jsonl"));
  ASSERT_EQ(rows.size(), 24u);
  EXPECT_EQ(rows, rowsOf(at("eight/results.jsonl")));
  const ordered_json first = ordered_json::parse(rows[0]);
  EXPECT_EQ(first["index"], 0);
  EXPECT_EQ(first["options"]["ants"], 2);
  EXPECT_EQ(first["options"]["events"], 2000);
  // The seed the sweep passed on must be the one the run reports having used.
  EXPECT_EQ(first["options"]["seed"], first["summary"]["seed"]);
  EXPECT_EQ(first["options"].size(), 12u);
  EXPECT_EQ(first["exit_code"], 0);
  EXPECT_EQ(first["error"], nullptr);

  // A row's summary is what formix-run prints for the row's options.
  const ordered_json& options = first["options"];
  // The seed is taken from the row, since the sweep derived it from base seed 9; dump() turns the
  // JSON number back into the digits of an argument.
  const ProgramRun direct =
      runDriver({"--ants", "2", "--good-smell", "0.06", "--turn-chance", "0.2", "--events", "2000",
                 "--seed", options["seed"].dump(), "--summary", "json"});
  ordered_json summary = ordered_json::parse(direct.output);
  // The elapsed time differs from run to run. The rest is compared as a whole, so the row's
  // summary must come without this field as well.
  summary.erase("wall_seconds");
  EXPECT_EQ(summary, first["summary"]);
}

TEST_F(SweepTest, AKilledSweepResumesWithoutALostOrADoubledRow) {
  // The design has 4 * 10 = 40 runs, long enough that the kill falls between the fifth row and the
  // last.
  const Words design = {"--vary", "ants=2,3,4,5", "--replicates", "10", "--events", "30000"};
  RunConditions killed;
  // The condition looks at the results file and ignores the text it is handed. SIGKILL cannot be
  // caught, so the sweep gets no chance to tidy up or finish a row.
  killed.interruption = {SIGKILL, [&](const std::string&) {
                           return linesOf(fileText(at("sweep/results.jsonl"))).size() >= 5;
                         }};
  killed.patience = std::chrono::seconds(30);
  (void)sweep(concat({design, {"--jobs", "2", "--out", at("sweep")}}), killed);
  // The rows are counted again after the kill, since more may have been written between the moment
  // the condition held and the signal.
  const std::size_t before = linesOf(fileText(at("sweep/results.jsonl"))).size();
  ASSERT_GE(before, 5u);
  ASSERT_LT(before, 40u) << "the sweep ended before it was killed";
  // A row cut short by the kill, as a full disk or a crash could leave it.
  std::ofstream(at("sweep/results.jsonl"), std::ios::app) << "{\"index\":39,\"id\":";

  const ProgramRun resumed = sweep(concat({design, {"--jobs", "4", "--out", at("sweep")}}));
  ASSERT_EQ(resumed.exitCode, 0) << resumed.errors;
  // The number reported is the one counted before the fragment was added, so the cut row of run 39
  // does not count as done.
  EXPECT_NE(resumed.errors.find(std::to_string(before) + " of 40 runs are in"), std::string::npos)
      << resumed.errors;
  const std::vector<std::string> rows = rowsOf(at("sweep/results.jsonl"));
  ASSERT_EQ(rows.size(), 40u);
  // Forty rows with forty different indexes leave room for neither a lost run nor a doubled one.
  std::set<std::uint64_t> indexes;
  for (const std::string& row : rows)
    indexes.insert(ordered_json::parse(row)["index"].get<std::uint64_t>());
  EXPECT_EQ(indexes.size(), 40u);

  // An uninterrupted sweep with yet another number of workers is the reference: the kill, the
  // fragment and the resumption must leave no trace in the rows.
  ASSERT_EQ(sweep(concat({design, {"--jobs", "3", "--out", at("clean")}})).exitCode, 0);
  EXPECT_EQ(rows, rowsOf(at("clean/results.jsonl")));
  // Started again with everything done, it runs nothing.
  EXPECT_NE(sweep(concat({design, {"--out", at("sweep")}})).errors.find("40 of 40 runs are in"),
            std::string::npos);
  EXPECT_EQ(rowsOf(at("sweep/results.jsonl")).size(), 40u);
}

TEST_F(SweepTest, AFailedRunGetsItsRowAndTheSweepGoesOn) {
  // Only the middle run is out of reach of its time limit: 10^12 events against 100 and 200. It
  // sits in the middle so that a run after it shows that the sweep went on.
  const std::string design = csv("design.csv", "events\n100\n1000000000000\n200\n");
  // The timeout is every run's: the short ones keep well within it on a
  // loaded machine, as they must.
  const ProgramRun run = sweep({design, "--timeout", "10", "--jobs", "2", "--out", at("out")});
  // A sweep that ran but had a failure ends with 1, apart from the 2 of a design that is refused.
  EXPECT_EQ(run.exitCode, 1) << run.errors;
  EXPECT_NE(run.errors.find("3 runs, 1 failed"), std::string::npos) << run.errors;
  const std::vector<std::string> rows = rowsOf(at("out/results.jsonl"));
  ASSERT_EQ(rows.size(), 3u);
  const ordered_json slow = ordered_json::parse(rows[1]);
  EXPECT_EQ(slow["error"], "timed out after 10 s");
  // 124 is also what the timeout command returns for a command it stopped. A failed run keeps the
  // shape of a row, with null in place of the summary.
  EXPECT_EQ(slow["exit_code"], 124);
  EXPECT_EQ(slow["summary"], nullptr);
  EXPECT_EQ(ordered_json::parse(rows[2])["summary"]["events"], 200);
}

TEST_F(SweepTest, TheTableAggregatesTheReplicatesOfEachCombination) {
  ASSERT_EQ(
      sweep({"--vary", "ants=2,4", "--replicates", "4", "--events", "20000", "--out", at("out")})
          .exitCode,
      0);
  // The table is made from the folder alone; the design is not given again.
  const ProgramRun table = sweep({at("out"), "--table", "--csv"});
  ASSERT_EQ(table.exitCode, 0) << table.errors;
  EXPECT_EQ(table.errors, "");
  const std::vector<std::string> lines = linesOf(table.output);
  // The heading and one line for each value of ants: the four replicates of a value are folded
  // into one line.
  ASSERT_EQ(lines.size(), 3u) << table.output;
  EXPECT_EQ(lines[0],
            "ants,runs,failed,good_home_mean,good_home_sd,cleared,clear_time_mean,clear_time_sd");
  // The ten characters are ants 2, 4 runs, 0 failed, a mean of 10 and the first digit of the
  // deviation, which is 0 when all four replicates agree.
  EXPECT_EQ(lines[1].substr(0, 10), "2,4,0,10,0");  // 20000 events bring every good item home

  // The mean over the replicates, from the rows themselves.
  double sum = 0;
  // Runs whose clear_time is not a number enter neither the sum nor the count, so the expected
  // mean is over the cleared runs and not over all four.
  int cleared = 0;
  for (const std::string& row : rowsOf(at("out/results.jsonl"))) {
    const ordered_json parsed = ordered_json::parse(row);
    if (parsed["options"]["ants"] == 4 && parsed["summary"]["clear_time"].is_number()) {
      sum += parsed["summary"]["clear_time"].get<double>();
      ++cleared;
    }
  }
  // Without a cleared run the division below would have no meaning, so the test stops here.
  ASSERT_GT(cleared, 0);
  const std::string expected = std::to_string(cleared) + ",";
  EXPECT_NE(lines[2].find("," + expected), std::string::npos) << lines[2];
  // This reads the last field but one. The inner rfind finds the last comma, the outer one the
  // comma before it, and stod stops at the next comma: a line ending in ",4,123.5,2.1" gives
  // 123.5.
  const double mean = std::stod(lines[2].substr(lines[2].rfind(',', lines[2].rfind(',') - 1) + 1));
  // The tolerance is relative to the mean, wide enough for the rounding of a number printed as
  // text.
  EXPECT_NEAR(mean, sum / cleared, 1e-9 * mean);

  const ProgramRun text = sweep({at("out"), "--table"});
  EXPECT_EQ(linesOf(text.output)[0].substr(0, 20), "ants  runs  failed  ");
}

TEST_F(SweepTest, TaskRowsOfSingleRunsMergeOnceHoweverOftenMerged) {
  const Words design = {"--vary", "ants=2,3", "--replicates", "2", "--events", "300"};
  const ProgramRun list = sweep(concat({design, {"--list"}}));
  // The runs on the standard output, then their number on the standard error.
  const std::vector<std::string> lines = linesOf(list.output + list.errors);
  // Four runs and the closing count; the concatenation puts the count last whatever order the
  // program wrote the two streams in.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines.back(), "formix-sweep: 4 runs");
  // The index leads the line. With ants varying slowest, runs 0 and 1 have 2 ants and runs 2 and 3
  // have 3, hence the --ants 3 expected here.
  EXPECT_EQ(lines[3].substr(0, 2), "3 ");
  EXPECT_NE(lines[3].find(" --ants 3 --events 300 --seed "), std::string::npos);

  // The tasks are run out of order, as a cluster may finish them, so the merged rows cannot owe
  // their order to the order of arrival.
  for (const char* index : {"3", "0", "2", "1"})
    ASSERT_EQ(sweep(concat({design, {"--run-index", index, "--out", at("out")}})).exitCode, 0);
  EXPECT_NE(
      sweep(concat({design, {"--run-index", "1", "--out", at("out")}})).errors.find("done already"),
      std::string::npos);
  // Without --out the row goes to the standard output instead of a task file.
  const ProgramRun single = sweep(concat({design, {"--run-index", "2"}}));
  EXPECT_EQ(ordered_json::parse(single.output)["index"], 2);

  EXPECT_NE(sweep({at("out"), "--merge"}).errors.find("merged 4 rows"), std::string::npos);
  // The second merge finds the same four task rows but all of them already in the results, so it
  // adds none.
  EXPECT_NE(sweep({at("out"), "--merge"}).errors.find("merged 0 rows"), std::string::npos);
  const std::vector<std::string> merged = rowsOf(at("out/results.jsonl"));
  ASSERT_EQ(merged.size(), 4u);
  // A local sweep of the same design is the reference: the way a run was started must not show in
  // its row.
  ASSERT_EQ(sweep(concat({design, {"--out", at("local")}})).exitCode, 0);
  EXPECT_EQ(merged, rowsOf(at("local/results.jsonl")));
  // The local sweep in the same directory finds every run done.
  EXPECT_NE(sweep(concat({design, {"--out", at("out")}})).errors.find("4 of 4 runs are in"),
            std::string::npos);
  // Another design's rows are not taken for this one's.
  const ProgramRun other =
      sweep({"--vary", "ants=7,8", "--replicates", "2", "--events", "300", "--out", at("out")});
  // The other design has four runs as well, so counting rows could not tell the two apart.
  EXPECT_EQ(other.exitCode, 2);
  EXPECT_NE(other.errors.find("another design's results"), std::string::npos) << other.errors;
}

TEST_F(SweepTest, CountsAreWordedForOneAndAListWithAFolderSaysItRunsNothing) {
  const ProgramRun one = sweep({"--vary", "ants=2", "--events", "50", "--out", at("one")});
  // The wording is singular for one run, while the merge of zero rows below takes the plural.
  EXPECT_EQ(one.errors, "formix-sweep: 1 run, 0 failed: " + at("one/results.jsonl") + "\n");
  EXPECT_NE(sweep({at("one"), "--merge"}).errors.find("merged 0 rows into"), std::string::npos);
  const ProgramRun list =
      sweep({"--vary", "ants=2", "--events", "50", "--list", "--out", at("one")});
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_EQ(list.errors,
            "formix-sweep: 1 run; --list makes none of them (without it, --out DIR does)\n");
}

TEST(SlurmArrays, BlocksOfRunsFitTheClustersArraysAndAreWorthATask) {
  // The setting is found among other lines and with blanks around its equals sign; the next cases
  // have it without blanks and not at all, where no value is returned.
  EXPECT_EQ(maxArraySizeIn("Configuration data as of 2024-01-01T00:00:00\n"
                           "MaxArraySize            = 1001\nMaxJobCount = 10000\n"),
            1001u);
  EXPECT_EQ(maxArraySizeIn("MaxArraySize=40001\n"), 40001u);
  EXPECT_FALSE(maxArraySizeIn("MaxJobCount = 10000\n"));
  // 5000 runs of a few seconds each: blocks of five fit an array of 1001.
  EXPECT_EQ(runsPerTaskFor(5000, 1001, 3.0), 5u);
  // Short runs: blocks of ten seconds' work at the least.
  EXPECT_EQ(runsPerTaskFor(5000, 1001, 0.02), 500u);
  EXPECT_EQ(runsPerTaskFor(200, 1001, 0.03), 200u);  // one task; never more runs than there are
  // One run already takes longer than ten seconds, so only the array size counts: 100000 / 8 =
  // 12500.
  EXPECT_EQ(runsPerTaskFor(100000, 8, 100.0), 12500u);
  // A run's cost: starting it, and its events, by their limit or nine a second for each ant.
  DesignRun run;
  run.settings = {{"ants", "40"}, {"until", "100.0"}};
  // 40 ants at nine events a second over 100 seconds make 36000 events, 0.018 s at 5e-7 s each,
  // and 0.038 s with the start.
  EXPECT_NEAR(estimatedSeconds(run), 0.02 + 36000 * 5e-7, 1e-12);
  run.settings = {{"ants", "40"}, {"until", "100.0"}, {"events", "2000"}};
  // The limit of 2000 events takes the place of the 36000, which leaves 0.001 s of work and 0.021
  // s in all.
  EXPECT_NEAR(estimatedSeconds(run), 0.02 + 2000 * 5e-7, 1e-12);
  // Neighbouring indexes are joined to a range and a lone one stands by itself, in the form
  // Slurm's --array takes.
  EXPECT_EQ(arrayRanges({0, 1, 2, 3, 7, 9, 10}), "0-3,7,9-10");
}

TEST_F(SweepTest, ASlurmBatchScriptRunsEachTaskOnItsBlockOfRuns) {
  // The quote in the file name tests the quoting in the script. Run i has i + 2 ants, which lets
  // the checks below recognise a run by its ants.
  const std::string design = csv("it's.csv", "ants\n2\n3\n4\n5\n6\n");
  const ProgramRun wrote = sweep({design, "--events", "50", "--jobs", "2", "--slurm",
                                  "--runs-per-task", "2", "--out", at("job")});
  ASSERT_EQ(wrote.exitCode, 0) << wrote.errors;
  EXPECT_NE(wrote.errors.find("an array of 3 tasks of 2 runs"), std::string::npos) << wrote.errors;
  const std::string script = fileText(at("job/sweep.sbatch"));
  // Five runs in blocks of two need three tasks, 0 to 2. The %2 is Slurm's limit on tasks running
  // at once and comes from --jobs 2.
  EXPECT_NE(script.find("#SBATCH --array=0-2%2\n"), std::string::npos) << script;
  // %A and %a stay in the script as they are: Slurm replaces them by the array's job number and
  // the task's index.
  EXPECT_NE(script.find("#SBATCH --output=" + at("job") + "/slurm/%A_%a.out\n"), std::string::npos);
  // A single quote cannot stand inside a single-quoted shell word, so the word is closed, an
  // escaped quote is added and the word is opened again.
  EXPECT_NE(script.find("'" + at("it'\\''s.csv") + "' '--events' '50'"), std::string::npos)
      << script;
  // The task's command, run as the job array would run task 1: runs 2 and 3.
  const ProgramRun task =
      test_support::runProgram("/bin/sh", {at("job/sweep.sbatch")}, {"SLURM_ARRAY_TASK_ID=1"});
  EXPECT_EQ(task.exitCode, 0) << task.output << task.errors;
  EXPECT_EQ(ordered_json::parse(fileText(at("job/tasks/2.json")))["options"]["ants"], 4);
  EXPECT_EQ(ordered_json::parse(fileText(at("job/tasks/3.json")))["options"]["ants"], 5);
  // Task 1 begins at run 1 * 2 = 2, so it must leave run 1, which belongs to task 0, alone.
  EXPECT_FALSE(fs::exists(at("job/tasks/1.json")));
  // The last task's block is cut at the design's end; none lies beyond it.
  const Words block = {design, "--events", "50", "--runs-per-task", "2", "--out", at("job")};
  // Task 2 would cover runs 4 and 5, but the design ends with run 4.
  EXPECT_EQ(sweep(concat({block, {"--task", "2"}})).exitCode, 0);
  EXPECT_TRUE(fs::exists(at("job/tasks/4.json")));
  const ProgramRun beyond = sweep(concat({block, {"--task", "3"}}));
  EXPECT_EQ(beyond.exitCode, 2);
  EXPECT_EQ(beyond.errors, "formix-sweep: --task 3: 5 runs in blocks of 2 make tasks 0 to 2\n");

  // Written again, the array holds only the blocks with runs still to make.
  ASSERT_EQ(sweep({design, "--events", "50", "--slurm", "--runs-per-task", "2", "--out", at("job")})
                .exitCode,
            0);
  // Tasks 1 and 2 have made runs 2, 3 and 4 by now, so only task 0 is left. Without --jobs the
  // script limits the array to 100 tasks at once.
  EXPECT_NE(fileText(at("job/sweep.sbatch")).find("#SBATCH --array=0%100\n"), std::string::npos);
}

TEST_F(SweepTest, BadDesignsAreOneLineAndExitCodeTwoBeforeAnythingRuns) {
  std::string thousand;
  for (int i = 1; i <= 1000; ++i) thousand += (i > 1 ? "," : "") + std::to_string(i);
  // The checks after the loop pick cases 3, 13 and 14 by position, so a new case belongs at the
  // end or those numbers must follow.
  const Words cases[] = {
      {csv("unknown.csv", "ants,speed\n1,2\n")},
      {csv("range.csv", "ants\n2\n99999\n")},
      {csv("empty.csv", "ants\n")},
      {"--vary", "ants=" + thousand, "--vary", "good=" + thousand, "--replicates", "10"},
      {"--vary", "ants=1,x"},
      {at("missing.csv")},
      {"--replicates", "0"},
      {"--list"},
      {"--vary", "ants=2", "--jobs", "0"},
      {"--vary", "ants=2", "--submit", "--out", "x"},
      {at(""), "--table"},
      // Values that formix-run would refuse in every run are refused before any.
      {"--vary", "ants=2", "--series-every", "1e-6"},
      {"--vary", "ants=2", "--timeout", "0x10"},
      {"--vary", "ants=2", "--out", "--series-every"},
      {"--vary", "seed=1,2", "--seed", "9"},
      {"--vary", "ants=2", "--seed", "9007199254740992"},
      {"--vary", "ants=2", "--until", "-5"},
      {"--sample", "sobol", "8"},
      {"--sample", "lhs", "0", "--range", "delay=0:1"},
      {"--sample", "lhs", "4", "--range", "ants=2:10"},
      {"--sample", "lhs", "4", "--range", "ants=10:2:int"},
      {"--sample", "lhs", "4", "--range", "delay=0:1", "--vary", "ants=2,3"},
      {"--vary", "ants=2", "--retry-failed", "--list"},
  };
  for (const Words& arguments : cases) {
    const ProgramRun run = sweep(concat({arguments, {"--out", at("out")}}));
    EXPECT_EQ(run.exitCode, 2) << shown(arguments);
    EXPECT_EQ(run.output, "") << shown(arguments);
    EXPECT_EQ(linesOf(run.errors).size(), 1u) << shown(arguments) << ": " << run.errors;
    // rfind with position 0 looks at the start only: it gives 0 if the message begins with the
    // prefix and npos otherwise.
    EXPECT_EQ(run.errors.rfind("formix-sweep: ", 0), 0u) << run.errors;
    // The refusal must come before the folder is made. As no case leaves the folder behind, none
    // can influence the next either.
    EXPECT_FALSE(fs::exists(at("out"))) << shown(arguments);
  }
  EXPECT_EQ(sweep(concat({cases[14], {"--out", at("out")}})).errors,
            "formix-sweep: --vary seed and --seed: give the seeds or a base seed, not both\n");
  EXPECT_EQ(sweep(concat({cases[13], {"--out", at("out")}})).errors,
            "formix-sweep: --out: missing value ('--series-every' is an option; a value that "
            "begins with -- is written as ./--...)\n");
  // The two lists of a thousand and ten replicates make 1000 * 1000 * 10 runs, ten times what is
  // let through without --force.
  const ProgramRun huge = sweep(concat({cases[3], {"--out", at("out")}}));
  EXPECT_EQ(huge.output, "");
  EXPECT_EQ(huge.errors,
            "formix-sweep: the design has 10000000 runs; more than 1000000 need --force\n");
  // With --force the last of the ten million runs is made alone, which checks that a single index
  // is reached without making the ones before it.
  EXPECT_EQ(
      sweep(concat({cases[3], {"--force", "--run-index", "9999999", "--events", "10"}})).exitCode,
      0);
}

TEST_F(SweepTest, FindsFormixRunBesideItselfElseOnPath) {
  // A formix-sweep alone in a folder, as a user may copy it.
  const fs::path alone = directory / "bin";
  fs::create_directories(alone);
  fs::copy_file(FORMIX_SWEEP_PATH, alone / "formix-sweep");
  // The folder of the real formix-run is only handed over through PATH, since the copied
  // formix-sweep has nothing beside it.
  const std::string runFolder = fs::path(FORMIX_RUN_PATH).parent_path().string();
  const Words oneRun = {"--vary", "ants=2", "--events", "10", "--run-index", "0"};
  const auto sweepAlone = [&](const std::string& path) {
    return test_support::runProgram((alone / "formix-sweep").string(), oneRun, {"PATH=" + path});
  };

  const std::string noFolder = (directory / "missing").string();  // never made
  // The first folder on PATH does not exist, so the search has to pass over it and go on to the
  // next.
  const ProgramRun found = sweepAlone(noFolder + ":" + runFolder);
  EXPECT_EQ(found.exitCode, 0) << found.errors;
  EXPECT_NE(found.output.find("\"exit_code\":0"), std::string::npos) << found.output;

  // With neither place left the sweep is refused as a bad design is: exit code 2, one line, and
  // the folder it looked in named.
  const ProgramRun missing = sweepAlone(noFolder);
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.output, "");
  EXPECT_EQ(missing.errors, "formix-sweep: formix-run is neither beside formix-sweep (in " +
                                alone.string() + ") nor on PATH\n");
}

}  // namespace
