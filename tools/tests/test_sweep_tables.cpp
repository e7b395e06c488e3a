// What formix-sweep tells of a finished sweep: the tidy tables for pandas and
// R, the spread beside the means, runs that stop by simulated time, and the
// sensitivity of a measure over a sampled design.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/common/spread.h"
#include "tools/tests/sweep_fixture.h"

namespace {

using nlohmann::ordered_json;
using namespace tooltest;
namespace fs = std::filesystem;

// A CSV line's fields; the tables quote no field these tests meet.
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  // Each pass takes the text up to the next comma and goes on just after it. For "2,,5" it adds
  // "2" and then an empty field, as the second comma stands right at the new start.
  for (std::size_t comma; (comma = line.find(',', at)) != std::string::npos; at = comma + 1)
    fields.push_back(line.substr(at, comma - at));
  // What follows the last comma is a field too, even when empty, so a line with n commas gives n +
  // 1 fields and "2," gives "2" and "".
  fields.push_back(line.substr(at));
  return fields;
}

// Each line of a CSV text as a map of the header's names to its fields.
std::vector<std::map<std::string, std::string>> recordsOf(const std::string& text) {
  const std::vector<std::string> lines = linesOf(text);
  std::vector<std::map<std::string, std::string>> records;
  // Without a line there is no header to read; an empty text gives no records.
  if (lines.empty()) return records;
  const std::vector<std::string> header = fieldsOf(lines[0]);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = fieldsOf(lines[i]);
    // An EXPECT, because an ASSERT returns without a value and cannot be used in a function that
    // returns one. The loop below therefore stops at the shorter of the two, and a column missing
    // from a short line makes a later at() throw.
    EXPECT_EQ(fields.size(), header.size()) << lines[i];
    // The reference holds only until the next emplace_back, which may move the records, so it is
    // taken anew for each line.
    std::map<std::string, std::string>& record = records.emplace_back();
    for (std::size_t f = 0; f < fields.size() && f < header.size(); ++f)
      record[header[f]] = fields[f];
  }
  return records;
}

TEST_F(SweepTest, TidyTablesHoldARowPerRunAndARowPerSampleOfEveryRun) {
  ASSERT_EQ(sweep({"--vary", "ants=2,10", "--replicates", "2", "--seed", "5", "--until", "60",
                   "--series-every", "10", "--out", at("out")})
                .exitCode,
            0);
  const ProgramRun perRun = sweep({at("out"), "--table", "--per-run", "--csv"});
  ASSERT_EQ(perRun.exitCode, 0) << perRun.errors;
  // The whole header is compared, so a column renamed, moved or added fails here; scripts that
  // read the table depend on these names.
  EXPECT_EQ(linesOf(perRun.output)[0],
            "index,seed,ants,good,bad,delay,bad-smell,good-smell,max-turn,walk-width,turn-chance,"
            "search,events,until,dispatched,ended,time,good_left,bad_left,good_home,bad_away,"
            "foraging,reporting_good_food,carrying_good_food,carrying_bad_food,returning_empty,"
            "clear_time,wall_seconds,exit_code,error");
  const auto runs = recordsOf(perRun.output);
  ASSERT_EQ(runs.size(), 4u);
  const std::vector<std::string> rows = rowsOf(at("out/results.jsonl"));
  // Pairs the table's line i with the i-th result row, so the table has to be in index order,
  // which the first check in the loop confirms.
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const ordered_json row = ordered_json::parse(rows[i]);
    EXPECT_EQ(runs[i].at("index"), std::to_string(i));
    EXPECT_EQ(runs[i].at("seed"), row["options"]["seed"].dump());
    EXPECT_EQ(runs[i].at("ants"), row["options"]["ants"].dump());
    EXPECT_EQ(runs[i].at("events"), "");  // no event limit: an empty cell, NA in R
    // Given as 60 on the command line, the limit comes back as a floating-point number, hence the
    // ".0".
    EXPECT_EQ(runs[i].at("until"), "60.0");
    EXPECT_EQ(runs[i].at("ended"), "until");
    // Compared as numbers and without tolerance: the table must print enough digits for the text
    // to give back exactly the double in the results.
    EXPECT_EQ(std::stod(runs[i].at("time")), row["summary"]["time"].get<double>());
    EXPECT_EQ(runs[i].at("dispatched"), row["summary"]["events"].dump());
    EXPECT_EQ(runs[i].at("error"), "");
  }

  const ProgramRun series = sweep({at("out"), "--series-table"});
  ASSERT_EQ(series.exitCode, 0) << series.errors;
  EXPECT_EQ(linesOf(series.output)[0],
            "index,seed,ants,good,bad,delay,bad-smell,good-smell,max-turn,walk-width,turn-chance,"
            "search,events,until,time,dispatched,good_left,bad_left,good_home,bad_away,foraging,"
            "reporting_good_food,carrying_good_food,carrying_bad_food,returning_empty");
  const auto samples = recordsOf(series.output);
  // Sampling every 10 from 0 to 60, both ends included, gives 7 samples for each of the 4 runs, 28
  // in all.
  ASSERT_EQ(samples.size(), 4u * 7);  // every run to its --until, 0 to 60 by 10
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_EQ(samples[i].at("index"), std::to_string(i / 7));
    EXPECT_EQ(samples[i].at("time"), std::to_string(i % 7 * 10));
    EXPECT_EQ(samples[i].at("ants"), runs[i / 7].at("ants"));
  }
  // The last sample falls on the very time at which the run ends, so its count of dispatched
  // events must equal the run's total.
  EXPECT_EQ(samples.back().at("dispatched"), runs.back().at("dispatched"));

  // A sweep without series has none to tabulate.
  ASSERT_EQ(sweep({"--vary", "ants=2", "--events", "50", "--out", at("bare")}).exitCode, 0);
  const ProgramRun none = sweep({at("bare"), "--series-table"});
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_EQ(none.errors, "formix-sweep: " + at("bare/series") +
                             ": no series (the sweep ran without --series-every)\n");
}

TEST_F(SweepTest, TheTableGivesTheSpreadAskedForBesideTheMeans) {
  ASSERT_EQ(sweep({"--vary", "ants=2,4", "--replicates", "5", "--seed", "2", "--until-clear",
                   "--out", at("out")})
                .exitCode,
            0);
  std::map<std::string, std::vector<std::map<std::string, std::string>>> tables;
  // The same finished folder is read once for each kind of spread, so the three tables differ only
  // in how they express the same deviations.
  for (const char* kind : {"sd", "se", "ci95"})
    tables[kind] = recordsOf(sweep({at("out"), "--table", "--csv", "--error", kind}).output);
  // Without --error the table is the standard deviation's, as it always was.
  EXPECT_EQ(recordsOf(sweep({at("out"), "--table", "--csv"}).output), tables["sd"]);
  ASSERT_EQ(tables["se"].size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const double sd = std::stod(tables["sd"][i].at("clear_time_sd"));
    // With no deviation at all the standard error and the interval would be 0 as well, and the
    // comparisons below would hold without proving anything.
    ASSERT_GT(sd, 0);
    EXPECT_DOUBLE_EQ(std::stod(tables["se"][i].at("clear_time_se")), sd / std::sqrt(5.0));
    // Five replicates leave 4 degrees of freedom, whose quantile is 2.776445. A deviation of 10
    // would give a standard error of about 4.472 and a half-width of about 12.417.
    EXPECT_NEAR(std::stod(tables["ci95"][i].at("clear_time_ci95")), 2.776445 * sd / std::sqrt(5.0),
                1e-9 * sd);
  }
  // A line for a single run has no spread to show, so --error is refused there and not silently
  // ignored.
  const ProgramRun perRun = sweep({at("out"), "--table", "--per-run", "--error", "se"});
  EXPECT_EQ(perRun.errors, "formix-sweep: --error: only with --table of combinations\n");
}

// A plain TEST, as it calls the functions of spread.h directly and needs neither a folder nor a
// run of the program.
TEST(Spread, StudentsQuantilesAreThoseOfTheTables) {
  // t(0.975) to six places, from the tables of the distribution.
  const std::pair<std::size_t, double> known[] = {{1, 12.706205},  {4, 2.776445},  {9, 2.262157},
                                                  {10, 2.228139},  {30, 2.042272}, {60, 2.000298},
                                                  {120, 1.979930}, {100000, 1.960}};
  // The last quantile is given to three places only, so it gets a wider tolerance than the
  // six-place ones.
  for (const auto& [freedom, quantile] : known)
    EXPECT_NEAR(studentT975(freedom), quantile, freedom == 100000 ? 1e-3 : 2e-6) << freedom;
  // A deviation of 2 over 4 runs: the standard error is 2 / sqrt(4) = 1, and the interval is that
  // times the quantile for 3 degrees of freedom, 3.182446. The function thus takes the number of
  // runs and subtracts one itself.
  EXPECT_EQ(spreadOf(SpreadKind::sd, 2, 4), 2);
  EXPECT_EQ(spreadOf(SpreadKind::se, 2, 4), 1);
  EXPECT_NEAR(spreadOf(SpreadKind::ci95, 2, 4), 3.182446, 1e-6);
}

TEST_F(SweepTest, ASampledSweepGivesTheSensitivityOfAMeasureAsATableAndCsv) {
  const Words design = {"--sample",
                        "morris",
                        "6",
                        "--range",
                        "ants=2:30:int",
                        "--range",
                        "good-smell=0.02:0.3",
                        "--range",
                        "walk-width=0.005:0.02",
                        "--seed",
                        "4",
                        "--until",
                        "200",
                        "--out",
                        at("out")};
  const ProgramRun swept = sweep(design);
  ASSERT_EQ(swept.exitCode, 0) << swept.errors;
  // A Morris trajectory starts at one point and changes one parameter at a time, so three
  // parameters take 3 + 1 runs, and 6 trajectories take 24.
  EXPECT_EQ(linesOf(fileText(at("out/results.jsonl"))).size(), 6u * 4);
  const ProgramRun effects = sweep({at("out"), "--sensitivity", "good_home"});
  ASSERT_EQ(effects.exitCode, 0) << effects.errors;
  const std::vector<std::string> lines = linesOf(effects.output);
  ASSERT_EQ(lines.size(), 4u);
  std::istringstream header(lines[0]), first(lines[1]);
  // Splitting at white space leaves the column widths free to change. The expected vector stands
  // in parentheses because the macro would otherwise take the commas between its braces as
  // separators of arguments.
  EXPECT_EQ(std::vector<std::string>(std::istream_iterator<std::string>(header), {}),
            (std::vector<std::string>{"parameter", "mu", "mu_star", "mu_star_low", "mu_star_high",
                                      "sigma"}));
  EXPECT_EQ(*std::istream_iterator<std::string>(first), "ants");
  const std::string file = at("out/sensitivity-good_home.csv");
  // The table goes to the standard output, while this note about the method and the file written
  // goes to the error output, so neither gets mixed into the other.
  EXPECT_EQ(effects.errors,
            "formix-sweep: Morris' elementary effects of good_home from 6 of 6 trajectories, "
            "1000 bootstrap resamples for the 95 % intervals: " +
                file + "\n");
  const auto records = recordsOf(fileText(file));
  ASSERT_EQ(records.size(), 3u);
  for (const auto& record : records) {
    const double star = std::stod(record.at("mu_star"));
    EXPECT_LE(std::stod(record.at("mu_star_low")), star) << record.at("parameter");
    EXPECT_GE(std::stod(record.at("mu_star_high")), star) << record.at("parameter");
    // mu averages the effects with their signs and mu_star their absolute values, so mu_star can
    // never be the smaller: effects of 3 and -1 give a mu of 1 and a mu_star of 2.
    EXPECT_GE(star, std::fabs(std::stod(record.at("mu"))));
  }
  // The file and the printed CSV must agree to the byte, digits included, so that either can be
  // used for the other.
  EXPECT_EQ(fileText(file), sweep({at("out"), "--sensitivity", "good_home", "--csv"}).output);

  // Only a sobol or morris sample has a sensitivity, and only a measure.
  ASSERT_EQ(sweep({"--vary", "ants=2,3", "--events", "50", "--out", at("grid")}).exitCode, 0);
  EXPECT_EQ(sweep({at("grid"), "--sensitivity", "good_home"}).errors,
            "formix-sweep: --sensitivity: the folder's design is no sobol or morris sample\n");
  // This folder does hold a morris sample, so the refusal is about the name alone: ants is a
  // setting of the run, not something measured from it.
  EXPECT_EQ(sweep({at("out"), "--sensitivity", "ants"}).errors,
            "formix-sweep: --sensitivity: 'ants' is no measure of a run\n");
}

}  // namespace
