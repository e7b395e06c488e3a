/*
 * Checks the chart tool from its option parser to the finished program. Helpers write small inputs
 * into a temporary folder, with JSON put together by hand so that means, counts and line numbers
 * can be worked out beforehand. Most tests call the functions directly: readSeries or readSweep
 * fills a table or chart data, drawSeries or drawSweep puts it on a ChartSheet, and save writes
 * the file. Refusals are told by a false result and a message in `error`. The last two tests run
 * the programs themselves and look at exit code, output and files.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/temporary_folder.h"
#include "tools/common/spread.h"
#include "tools/formix-plot/chart_look.h"
#include "tools/formix-plot/chart_sheet.h"
#include "tools/formix-plot/plot_options.h"
#include "tools/formix-plot/run_summary.h"
#include "tools/formix-plot/series_chart.h"
#include "tools/formix-plot/series_file.h"
#include "tools/formix-plot/sweep_chart.h"
#include "tools/formix-plot/sweep_results.h"
#include "tools/tests/chart_application.h"
#include "tools/tests/tool_runs.h"

namespace {

namespace fs = std::filesystem;

// The eleven columns of a series, in the order in which the rows below give their values. The
// refusal "3 fields, the header has 11" counts them, so a column added here changes that message
// and every row written by hand.
constexpr const char* seriesHeader =
    "time,events,good_left,bad_left,good_home,bad_away,foraging,reporting_good_food,"
    "carrying_good_food,carrying_bad_food,returning_empty\n";

// Gives each test a folder of its own. `directory` is initialised from `folder`, so `folder` has
// to stay declared first.
struct PlotTest : testing::Test {
  const test_support::TemporaryFolder folder;
  const fs::path directory = folder.path();

  // Writes `text` to `name` below the test's folder and returns the full path. An existing file is
  // replaced, which the summary test uses to spoil run.json after it has been read once.
  fs::path write(const std::string& name, const std::string& text) const {
    const fs::path path = directory / name;
    // Names such as "sweep/series/run-000012.csv" need their folders made first.
    fs::create_directories(path.parent_path());
    // Binary mode keeps "\r\n" and "\n" just as the test wrote them. The stream is a temporary,
    // closed at the end of this statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

// A summary as formix-run --summary json writes it.
std::string summaryJson(int ants, double goodSmell, long long seed, int goodHome,
                        const char* clearTime) {
  // `clearTime` goes in as bare JSON, so "null" becomes a null and "283.5" a number. The good
  // items left follow from those brought home: 9 home leaves 1 of 10. `goodHome` should therefore
  // stay within 0 to 10.
  return R"({"version":"v","parameters":{"ants":)" + std::to_string(ants) +
         R"(,"good":10,"bad":20,"delay":1.0,"bad-smell":0.08,"good-smell":)" +
         std::to_string(goodSmell) +
         R"(,"max-turn":0.5235987755982988,"walk-width":0.0125,"turn-chance":0.37,"search":0.14,"events":2000},"seed":)" +
         std::to_string(seed) + R"(,"events":2000,"time":100.5,"good_left":)" +
         std::to_string(10 - goodHome) + R"(,"bad_left":3,"good_home":)" +
         std::to_string(goodHome) +
         R"(,"bad_away":17,"ants_by_state":{"foraging":1,"reporting_good_food":0,"carrying_good_food":0,"carrying_bad_food":0,"returning_empty":1},"clear_time":)" +
         clearTime + R"(,"wall_seconds":0.01,"trace_hash":"00"})";
}

std::string resultsRow(int index, const std::string& summary, int exitCode = 0) {
  // `summary` is inserted as JSON, not as a quoted string: an object from summaryJson, or "null"
  // for a run that left none. The closing newline makes each row one line of a .jsonl file, so
  // rows can simply be joined.
  return R"({"index":)" + std::to_string(index) + R"(,"id":"x","options":{},"summary":)" + summary +
         R"(,"exit_code":)" + std::to_string(exitCode) + R"(,"error":null})" + "\n";
}

// A chart's question of a sweep's rows.
SweepQuery asked(std::string x, std::string y, std::string by = {},
                 std::vector<std::pair<std::string, std::string>> where = {}, bool pool = false) {
  // An empty `by` asks for a single line and an empty `where` keeps all runs. The spread is not
  // set here and stays at the query's default; the test of the 95 % interval changes it
  // afterwards.
  SweepQuery query;
  query.x = std::move(x);
  query.y = std::move(y);
  query.by = std::move(by);
  query.where = std::move(where);
  query.pool = pool;
  return query;
}

// What one call of the parser left behind. An empty `error` stands for success, since parse()
// drops the returned value.
struct ParsedPlotOptions {
  PlotOptions options;
  std::string error;
};

ParsedPlotOptions parse(std::vector<const char*> words) {
  // The parser gets its words as main would, with the program's name in front, so the tests list
  // only what follows it.
  words.insert(words.begin(), "formix-plot");
  ParsedPlotOptions parsed;
  static_cast<void>(
      parsePlotOptions(static_cast<int>(words.size()), words.data(), parsed.options, parsed.error));
  return parsed;
}

// Parses word lists without running the program. Accepted lines are checked by the options they
// fill, refused ones by how their message begins.
TEST(PlotOptions, InputOutputSizeAndOneLineErrors) {
  const ParsedPlotOptions sweep = parse({"r.jsonl", "--x", "ants", "--y", "good_home", "--by",
                                         "good-smell", "--out", "c.svg", "--size", "600x400"});
  ASSERT_TRUE(sweep.error.empty()) << sweep.error;
  EXPECT_EQ(sweep.options.input, "r.jsonl");
  EXPECT_EQ(sweep.options.by, "good-smell");
  EXPECT_EQ(sweep.options.width, 600);
  EXPECT_EQ(sweep.options.height, 400);
  // Neither option was given: `logX` is false and `dpi` holds no value, which differs from holding
  // some default resolution.
  EXPECT_FALSE(sweep.options.logX);
  EXPECT_FALSE(sweep.options.dpi);
  const ParsedPlotOptions print = parse({"r.jsonl", "--log-x", "--dpi", "300", "--out", "c.svg"});
  ASSERT_TRUE(print.error.empty()) << print.error;
  EXPECT_TRUE(print.options.logX);
  EXPECT_EQ(print.options.dpi, 300);
  // Every option with a value takes it attached, too.
  const ParsedPlotOptions attached =
      parse({"r.jsonl", "--x=ants", "--y=good_home", "--where=bad=3", "--out=c.svg", "--dpi=90"});
  // In "--where=bad=3" the first '=' ends the option's name and the second parts parameter from
  // value, so the value is "3" and not "bad=3".
  ASSERT_TRUE(attached.error.empty()) << attached.error;
  EXPECT_EQ(attached.options.x, "ants");
  EXPECT_EQ(attached.options.where.front().second, "3");
  EXPECT_EQ(attached.options.dpi, 90);
  // The input may come after the options, and without --size the chart is 1200 x 800.
  const ParsedPlotOptions series = parse({"--out", "c.png", "s.csv"});
  ASSERT_TRUE(series.error.empty()) << series.error;
  EXPECT_EQ(series.options.width, 1200);
  EXPECT_EQ(series.options.height, 800);

  // The size cases sit on the edge: 600x400 is accepted above, while 599x400 and 600x399 each miss
  // it by one in a single direction. "--pool=1" is refused as unknown because --pool is a switch
  // without a value.
  const struct {
    std::vector<const char*> words;
    const char* says;
  } cases[] = {
      {{"--out", "c.png"}, "no input"},
      {{"s.csv"}, "--out FILE.png or FILE.svg is missing"},
      {{"s.csv", "t.csv", "--out", "c.png"}, "'t.csv': only one input file"},
      {{"s.csv", "--out"}, "--out: missing value"},
      {{"s.csv", "--out", ""}, "--out: missing value"},
      {{"s.csv", "--out="}, "--out: missing value"},
      {{"s.csv", "--out", "c.png", "--pool=1"}, "--pool=1: unknown option"},
      {{"s.csv", "--out", "c.png", "--size", "599x400"}, "--size: '599x400'"},
      {{"s.csv", "--out", "c.png", "--size", "600x399"}, "--size: '600x399'"},
      {{"s.csv", "--out", "c.png", "--dpi", "29"}, "--dpi: '29' is not a resolution"},
      {{"r.jsonl", "--x", "ants", "--by", "ants", "--out", "c.png"},
       "--by: 'ants' is the --x parameter already"},
      {{"s.csv", "--out", "c.png", "--size", "600x"}, "--size: '600x'"},
      {{"s.csv", "--out", "c.png", "--size", "-600x400"}, "--size: '-600x400'"},
      {{"s.csv", "--out", "c.png", "--colour", "red"}, "--colour: unknown option"},
  };
  for (const auto& c : cases) {
    const ParsedPlotOptions parsed = parse(c.words);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with `says`.
    EXPECT_EQ(parsed.error.rfind(c.says, 0), 0u) << c.says << " / " << parsed.error;
  }
}

TEST_F(PlotTest, SeriesReadColumnByColumnAndBadLinesNamed) {
  SeriesTable table;
  std::string error;
  // The first row ends in "\r\n" and the second in "\n". Both must give eleven clean numbers,
  // without a stray '\r' in the last field.
  ASSERT_TRUE(readSeries(write("s.csv", std::string(seriesHeader) +
                                            "0,1,10,20,0,0,2,0,0,0,0\r\n5,74,9,18,1,1,1,0,0,1,0\n")
                             .string(),
                         table, error))
      << error;
  ASSERT_NE(table.column("good_home"), nullptr);
  EXPECT_EQ(*table.column("time"), (std::vector<double>{0, 5}));
  EXPECT_EQ(*table.column("good_home"), (std::vector<double>{0, 1}));
  // An unknown column gives a null pointer, not an empty column, so callers have to test the
  // result before they use it.
  EXPECT_EQ(table.column("none"), nullptr);

  const struct {
    std::string text;
    const char* says;
  } cases[] = {
      {"", ":0: the file is empty"},
      {"events,time\n1,2\n", ":1: not a time series"},
      {std::string(seriesHeader) + "0,1,10\n", ":2: 3 fields, the header has 11"},
      {std::string(seriesHeader) + "0,1,10,20,0,0,2,0,0,0,0\n1,2,x,20,0,0,2,0,0,0,0\n",
       ":3: 'x' is not a number"},
      {std::string(seriesHeader) + "0,1,10,20,0,0,2,0,0,0,nan\n", ":2: 'nan' is not a number"},
      {seriesHeader, ":1: the series has a header and no rows"},
      {std::string(seriesHeader) + "5,1,10,20,0,0,2,0,0,0,0\n2,1,10,20,0,0,2,0,0,0,0\n",
       ":3: the time goes back from 5 to 2"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(readSeries(write("bad.csv", c.text).string(), table, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << c.says << " / " << error;
  }
  EXPECT_FALSE(readSeries((directory / "missing.csv").string(), table, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

// The summary of a series: named, beside it, or the sweep's row of its index.
TEST_F(PlotTest, TheRunSummaryIsFoundWhereTheToolsLeaveIt) {
  std::optional<nlohmann::json> summary;
  std::string error;
  const fs::path lonely = write("lonely.csv", seriesHeader);
  ASSERT_TRUE(findRunSummary(lonely.string(), "", summary, error)) << error;
  // Finding no summary is no error: the call succeeds and leaves the optional empty.
  EXPECT_FALSE(summary);

  const fs::path run = write("run.csv", seriesHeader);
  write("run.json", summaryJson(2, 0.12, 7, 10, "283.5"));
  ASSERT_TRUE(findRunSummary(run.string(), "", summary, error)) << error;
  ASSERT_TRUE(summary);
  EXPECT_EQ(describeColony(*summary), "2 ants, 10 good and 20 bad food items, seed 7");
  // The angle 0.5235987755982988 is shown rounded to 0.5236, and the delay 1.0 as plain 1.
  EXPECT_EQ(describeAnts((*summary)["parameters"]),
            "start delay 1 s, smell radius 0.08 bad / 0.12 good, largest turn 0.5236 rad, "
            "walk width 0.0125, turn chance 0.37, search 0.14");

  // The file holds the indices 0 and 12 only. The run of index 12 stands on the second line, so a
  // row has to be found by its index and not by its place. Its seed is above 2^53 and would lose
  // digits if it passed through a double.
  write("sweep/results.jsonl",
        resultsRow(0, summaryJson(3, 0.1, 11, 4, "null")) +
            resultsRow(12, summaryJson(5, 0.1, 1751830792372540409LL, 4, "null")));
  const fs::path row12 = write("sweep/series/run-000012.csv", seriesHeader);
  ASSERT_TRUE(findRunSummary(row12.string(), "", summary, error)) << error;
  ASSERT_TRUE(summary);
  EXPECT_EQ(describeColony(*summary),
            "5 ants, 10 good and 20 bad food items, seed 1751830792372540409");
  const fs::path row3 = write("sweep/series/run-000003.csv", seriesHeader);
  // `summary` still holds the colony of run 12 here, so this also checks that a search without a
  // match clears it.
  ASSERT_TRUE(findRunSummary(row3.string(), "", summary, error)) << error;
  EXPECT_FALSE(summary);  // no such row

  // A summary named outright is used for a series that has none beside it. The named file may hold
  // a row of a sweep, in which the summary lies one level down.
  write("named.json", resultsRow(4, summaryJson(8, 0.1, 3, 4, "null")));
  ASSERT_TRUE(findRunSummary(lonely.string(), (directory / "named.json").string(), summary, error));
  EXPECT_EQ(describeColony(*summary), "8 ants, 10 good and 20 bad food items, seed 3");
  nlohmann::json unseeded = nlohmann::json::parse(summaryJson(2, 0.1, 0, 1, "null"));
  // A null seed reads as "unseeded", not as seed 0.
  unseeded["seed"] = nullptr;
  EXPECT_EQ(describeColony(unseeded), "2 ants, 10 good and 20 bad food items, unseeded");

  write("broken.json", "{\"summary\": null}");
  EXPECT_FALSE(
      findRunSummary(lonely.string(), (directory / "broken.json").string(), summary, error));
  EXPECT_NE(error.find("holds no run summary"), std::string::npos) << error;
  // A summary beside the series that cannot be parsed is an error, unlike one that is absent.
  write("run.json", "not json");
  EXPECT_FALSE(findRunSummary(run.string(), "", summary, error));
  EXPECT_NE(error.find("is not a JSON object"), std::string::npos) << error;
}

// Replicates of each combination give a mean and a sample standard deviation;
// failed runs and runs without the measure are counted, not drawn.
TEST_F(PlotTest, SweepPointsAreMeansWithStandardDeviationsOverReplicates) {
  std::string rows;
  int index = 0;
  // The ants come as 5 then 2 and the smells as 0.12 then 0.06, the reverse of the order expected
  // below, so the test also shows that lines and points are sorted by value.
  for (const int ants : {5, 2})
    for (const double smell : {0.12, 0.06})
      for (const int home : {ants, ants + 2, ants + 4}) {  // mean ants + 2, deviation 2
        const int i = index++;
        rows += resultsRow(i, summaryJson(ants, smell, i, home, "50.5"));
      }
  // Three special rows follow the twelve: one failed without a summary, one failed with exit code
  // 3 although it has a summary, and one good run, after an empty line, that has no clear time.
  rows += resultsRow(index++, "null", 1);
  rows += resultsRow(index++, summaryJson(2, 0.06, 99, 9, "70"), 3);
  rows += "\n" + resultsRow(index++, summaryJson(2, 0.06, 98, 9, "null"));
  const fs::path results = write("results.jsonl", rows);

  SweepChartData data;
  std::string error;
  ASSERT_TRUE(readSweep(results.string(), asked("ants", "good_home", "good-smell"), data, error))
      << error;
  // Twelve runs and the last one make 13; the two with an exit code other than 0 are counted
  // apart, and the empty line not at all.
  EXPECT_EQ(data.runs, 13u);
  EXPECT_EQ(data.failed, 2u);
  EXPECT_EQ(data.withoutMeasure, 0u);
  ASSERT_EQ(data.lines.size(), 2u);
  EXPECT_EQ(*data.lines[0].by, 0.06);
  EXPECT_EQ(*data.lines[1].by, 0.12);
  ASSERT_EQ(data.lines[0].points.size(), 2u);
  const SweepPoint& two = data.lines[0].points[0];
  EXPECT_EQ(two.x, 2);
  EXPECT_EQ(two.runs, 4u);  // with the run of 9 brought home
  // Three replicates brought home 2, 4 and 6, and the added good run 9: 21 / 4 = 5.25. The failed
  // run brought home 9 as well; counting it would make five runs and a mean of 6.
  EXPECT_DOUBLE_EQ(two.mean, (2 + 4 + 6 + 9) / 4.0);
  const SweepPoint& five = data.lines[1].points[1];
  EXPECT_EQ(five.x, 5);
  EXPECT_DOUBLE_EQ(five.mean, 7);
  // The homes are 5, 7 and 9 around the mean 7. The squares 4 + 0 + 4 are divided by n - 1 = 2,
  // which gives a variance of 4 and a deviation of 2.
  EXPECT_DOUBLE_EQ(five.deviation, 2);
  EXPECT_EQ(data.fewestReplicates, 3u);
  EXPECT_EQ(data.mostReplicates, 4u);
  ASSERT_FALSE(data.fixed.empty());
  // Parameters that are the same in all runs are gathered in `fixed`, so that the chart can state
  // them.
  EXPECT_EQ(data.fixed.front(), (std::pair<std::string, double>{"good", 10}));

  ASSERT_TRUE(readSweep(results.string(), asked("good-smell", "clear_time", "", {{"ants", "2"}}),
                        data, error))
      << error;
  // The good run with a null clear time is counted here and left out of the mean.
  EXPECT_EQ(data.withoutMeasure, 1u);
  ASSERT_EQ(data.lines.size(), 1u);
  EXPECT_FALSE(data.lines[0].by);
  // The failed run with the clear time 70 belongs to this same point, so a deviation of 0 also
  // shows that it was left out.
  EXPECT_EQ(data.lines[0].points[0].deviation, 0);  // all 50.5

  ASSERT_TRUE(
      readSweep(results.string(), asked("ants", "returning_empty", "good-smell"), data, error))
      << error;
  // This measure lies inside "ants_by_state" in the summary, yet is asked for by its bare name
  // like the others.
  EXPECT_EQ(data.lines[0].points[0].mean, 1);

  EXPECT_FALSE(readSweep(write("odd.jsonl", rows + "[1]\n").string(), asked("ants", "good_home"),
                         data, error));
  EXPECT_NE(error.find(":17: not a JSON object"), std::string::npos) << error;
  EXPECT_FALSE(readSweep(write("none.jsonl", resultsRow(0, "null", 2)).string(),
                         asked("ants", "good_home"), data, error));
  EXPECT_NE(error.find("holds no run with a summary"), std::string::npos) << error;
}

// Runs that differ in a parameter besides x are other colonies, not replicates:
// they are drawn as lines, left out, or pooled, as asked, never pooled unasked.
TEST_F(PlotTest, RunsOfOtherColoniesArePooledOnlyWhenAsked) {
  std::string rows;
  int index = 0;
  for (const int ants : {2, 5})
    for (const double smell : {0.12, 0.06})
      for (const int home : {ants, ants + 2, ants + 4}) {
        const int i = index++;
        rows += resultsRow(i, summaryJson(ants, smell, i, home, "null"));
      }
  const std::string results = write("results.jsonl", rows).string();
  SweepChartData data;
  std::string error;
  EXPECT_FALSE(readSweep(results, asked("ants", "good_home"), data, error));
  // The whole message is compared, since it has to offer all three ways out with names and values
  // that can be typed as they stand.
  EXPECT_EQ(error,
            "the runs vary good-smell (0.06, 0.12) besides ants: draw a line per value with --by "
            "good-smell, keep one value with --where good-smell=0.06, or pool them with --pool");

  // "0.060" must select the runs of 0.06: values are matched as numbers, not by their spelling.
  // Half of the 12 runs remain, three for each number of ants.
  ASSERT_TRUE(
      readSweep(results, asked("ants", "good_home", "", {{"good-smell", "0.060"}}), data, error))
      << error;
  ASSERT_EQ(data.lines.size(), 1u);
  EXPECT_EQ(data.runs, 6u);
  EXPECT_EQ(data.lines[0].points[1].runs, 3u);
  EXPECT_DOUBLE_EQ(data.lines[0].points[1].mean, 7);
  EXPECT_TRUE(data.pooled.empty());

  ASSERT_TRUE(readSweep(results, asked("ants", "good_home", "", {}, true), data, error)) << error;
  // Two smells with three replicates each now share the point of 2 ants. `pooled` names the
  // parameter and its values, so the chart can say what was mixed.
  EXPECT_EQ(data.lines[0].points[0].runs, 6u);
  ASSERT_EQ(data.pooled.size(), 1u);
  EXPECT_EQ(data.pooled[0],
            (std::pair<std::string, std::vector<std::string>>{"good-smell", {"0.06", "0.12"}}));

  // The error bars as asked: the standard error, or t(0.975, n - 1) of them for the 95 % interval.
  SweepQuery interval = asked("ants", "good_home", "good-smell");
  interval.spread = SpreadKind::ci95;
  ASSERT_TRUE(readSweep(results, interval, data, error)) << error;
  // For 2 ants the homes 2, 4 and 6 have the deviation 2 with n = 3, so the half width is 4.302653
  // * 2 / 1.732, about 4.968. `deviation` holds whichever spread was asked for, not always a
  // standard deviation.
  EXPECT_NEAR(data.lines[0].points[0].deviation, 4.302653 * 2 / std::sqrt(3.0), 1e-6);
  EXPECT_FALSE(readSweep(results, asked("ants", "good_home", "", {{"ants", "3"}}), data, error));
  EXPECT_EQ(error, "'" + results + "' holds no run with ants=3");
}

using charttest::application;

// Pixels in a picture of the chart colours `colours`, text and grid aside.
std::size_t pixelsOf(const QImage& picture, QColor colour) {
  // Only exact matches count, so the blended pixels along a smoothed edge are left out and the
  // number stays below the area the line seems to cover.
  std::size_t count = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) count += picture.pixelColor(x, y) == colour;
  return count;
}

// Both charts drawn at both sizes, as PNG and SVG: the file has the size, the
// lines are there in their colours, and the SVG draws what the PNG shows.
TEST_F(PlotTest, ChartsAreDrawnOffScreenToPngAndSvgAtEverySize) {
  application();
  std::string series = seriesHeader;
  // Whole-number division moves one item every 10 time units: at t = 35 there are 7 good items
  // left and 3 at home. The two lines cross, and each is visible over part of the chart.
  for (int t = 0; t <= 100; t += 5)
    series += std::to_string(t) + "," + std::to_string(t * 10) + "," + std::to_string(10 - t / 10) +
              ",20," + std::to_string(t / 10) + ",0,3,1,1,0,0\n";
  SeriesTable table;
  std::string error;
  ASSERT_TRUE(readSeries(write("run.csv", series).string(), table, error)) << error;
  std::string rows;
  // Twelve runs cover ants 2, 7 and 12 with two smells, two runs to each pair. Runs 0 and 6, for
  // example, share 2 ants and 0.12 but brought home 1 and 3, so the error bars have a length.
  for (int i = 0; i < 12; ++i)
    rows += resultsRow(i, summaryJson(2 + i % 3 * 5, i % 2 ? 0.06 : 0.12, i, 1 + i % 4, "9"));
  SweepChartData sweep;
  ASSERT_TRUE(readSweep(write("results.jsonl", rows).string(),
                        asked("ants", "good_home", "good-smell"), sweep, error))
      << error;
  const auto summary = std::optional(nlohmann::json::parse(summaryJson(2, 0.12, 7, 10, "1")));

  for (const QSize size : {QSize(1200, 800), QSize(600, 400)})
    for (const bool ofSweep : {false, true}) {
      SCOPED_TRACE(testing::Message() << size.width() << (ofSweep ? " sweep" : " series"));
      // The lambda returns nothing because ASSERT_TRUE can only stand in a function returning
      // void.
      const auto draw = [&](ChartSheet& sheet) {
        if (ofSweep)
          ASSERT_TRUE(drawSweep(sweep, "ants", "good_home", "good-smell", false, sheet, error))
              << error;
        else
          ASSERT_TRUE(drawSeries(table, "run.csv", summary, sheet, error)) << error;
      };
      // Each format gets its own sheet with the same drawing, so neither file depends on the other
      // having been saved.
      ChartSheet png(size), svg(size);
      draw(png);
      draw(svg);
      const fs::path pngFile = directory / "chart.png", svgFile = directory / "chart.svg";
      ASSERT_TRUE(png.save(pngFile.string(), error)) << error;
      ASSERT_TRUE(svg.save(svgFile.string(), error)) << error;
      const QImage picture(QString::fromStdString(pngFile.string()));
      ASSERT_EQ(picture.size(), size);
      // The threshold grows with the chart: more than 60 pixels at width 1200 and more than 30 at
      // width 600.
      EXPECT_GT(pixelsOf(picture, ChartLook::colour(0)), std::size_t(size.width() / 20));
      EXPECT_GT(pixelsOf(picture, ChartLook::colour(1)), std::size_t(size.width() / 20));

      std::ifstream in(svgFile);
      const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      EXPECT_NE(text.find(ofSweep ? "Good food brought home against ants" : "seed 7"),
                std::string::npos);
      QSvgRenderer renderer(QString::fromStdString(svgFile.string()));
      ASSERT_TRUE(renderer.isValid());
      QImage fromSvg(size, QImage::Format_RGB32);
      // A new QImage has undefined contents, so it is filled before the SVG is drawn over it.
      fromSvg.fill(Qt::white);
      QPainter painter(&fromSvg);
      renderer.render(&painter);
      // Painting ends before the pixels are counted.
      painter.end();
      EXPECT_GT(pixelsOf(fromSvg, ChartLook::colour(0)), std::size_t(size.width() / 20));
    }
}

// A series with few columns can be read; the refusal comes from drawing, which knows what it
// needs. The file's ending is matched without regard to case, and a folder that does not exist
// makes save fail with a message.
TEST_F(PlotTest, ASeriesWithoutAColumnItNeedsIsRefused) {
  application();
  SeriesTable table;
  std::string error;
  ASSERT_TRUE(readSeries(write("short.csv", "time,good_left\n0,1\n").string(), table, error));
  ChartSheet sheet(QSize(600, 400));
  EXPECT_FALSE(drawSeries(table, "short.csv", std::nullopt, sheet, error));
  EXPECT_EQ(error, "'short.csv' has no column 'good_home'");
  EXPECT_FALSE(ChartSheet::knowsFormatOf("chart.gif"));
  EXPECT_TRUE(ChartSheet::knowsFormatOf("chart.SVG"));
  EXPECT_FALSE(sheet.save((directory / "none" / "chart.png").string(), error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

using namespace tooltest;

ProgramRun runPlot(const Words& arguments, const RunConditions& conditions = {}) {
  return runTool(FORMIX_PLOT_PATH, arguments, conditions);
}

// The program without a display: a chart, or one line and exit code 2 with no file.
TEST_F(PlotTest, TheProgramDrawsWithoutADisplayOrSaysWhyInOneLine) {
  const std::string series =
      write("run.csv",
            std::string(seriesHeader) + "0,1,10,20,0,0,2,0,0,0,0\n5,9,9,20,1,0,2,0,0,0,0\n")
          .string();
  const std::string results =
      write("results.jsonl", resultsRow(0, summaryJson(2, 0.1, 1, 3, "null"))).string();
  const std::string out = (directory / "chart.png").string();
  RunConditions noDisplay;
  // QT_QPA_PLATFORM is unset too, so the program cannot lean on a platform chosen by the
  // environment.
  noDisplay.unsetVariables = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
  const ProgramRun drawn = runPlot({series, "--out", out}, noDisplay);
  EXPECT_EQ(drawn.exitCode, 0) << drawn.errors;
  EXPECT_EQ(drawn.output, "");
  EXPECT_EQ(drawn.errors, "");
  EXPECT_EQ(QImage(QString::fromStdString(out)).size(), QSize(1200, 800));
  // The cases below use the same output path and expect no file there, which would prove nothing
  // with this chart left in place.
  fs::remove(out);

  // Here `says` may stand anywhere in the message, since each line starts with the program's name.
  // The cases mix wrong files, options that do not suit the kind of input, and names the sweep
  // does not have.
  const struct {
    Words arguments;
    const char* says;
  } cases[] = {
      {{series, "--out", (directory / "chart.gif").string()}, "--out: '"},
      {{(directory / "none.csv").string(), "--out", out}, "cannot read '"},
      {{write("other.csv", "a,b\n1,2\n").string(), "--out", out}, "is neither a time series"},
      {{series, "--x", "ants", "--out", out},
       "--x, --y, --by, --where, --pool, --error and --log-x chart"},
      {{results, "--y", "good_home", "--out", out}, "--x: missing, one of: ants, good"},
      {{results, "--x", "ants", "--y", "harvest", "--out", out},
       "--y: 'harvest' is not one of: good_home"},
      {{results, "--x", "ants", "--y", "good_home", "--by", "colour", "--out", out},
       "--by: 'colour'"},
      {{results, "--x", "ants", "--y", "good_home", "--summary", "s.json", "--out", out},
       "--summary names"},
      {{series, "--out", (directory / "none" / "chart.png").string()}, "cannot write '"},
  };
  for (const auto& c : cases) {
    const ProgramRun result = runPlot(c.arguments);
    EXPECT_EQ(result.exitCode, 2) << shown(c.arguments);
    EXPECT_EQ(result.output, "") << shown(c.arguments);
    EXPECT_EQ(result.errors.rfind(std::string("formix-plot: "), 0), 0u) << result.errors;
    EXPECT_NE(result.errors.find(c.says), std::string::npos) << c.says << " / " << result.errors;
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    EXPECT_FALSE(fs::exists(out));
  }
  // Pooled only when asked, and then said so; the legend names the error bars.
  std::string varied;
  // Ants alternate between 2 and 5, and the smell changes every two runs. Each pair has two runs,
  // so pooling over smell gives the 4 runs per point named in the chart.
  for (int i = 0; i < 8; ++i)
    varied += resultsRow(i, summaryJson(2 + i % 2 * 3, i % 4 < 2 ? 0.06 : 0.12, i, 1 + i % 3, "9"));
  const std::string sweep = write("varied.jsonl", varied).string();
  const std::string svg = (directory / "chart.svg").string();
  const ProgramRun unasked = runPlot({sweep, "--x", "ants", "--y", "good_home", "--out", svg});
  EXPECT_EQ(unasked.exitCode, 2);
  EXPECT_EQ(
      unasked.errors.rfind("formix-plot: the runs vary good-smell (0.06, 0.12) besides ants", 0),
      0u)
      << unasked.errors;
  // A refused chart must leave no file behind, which also makes the next run start without one.
  EXPECT_FALSE(fs::exists(svg));
  const ProgramRun pooled =
      runPlot({sweep, "--x", "ants", "--y", "good_home", "--pool", "--error", "se", "--out", svg});
  EXPECT_EQ(pooled.exitCode, 0) << pooled.errors;
  const std::string text = fileText(svg);
  EXPECT_NE(text.find("mean \u00b1 standard error of 4 runs per point; pooled over good-smell "
                      "0.06, 0.12"),
            std::string::npos);
  EXPECT_NE(text.find("error bars: \u00b1 standard error"), std::string::npos);
  const ProgramRun where =
      runPlot({sweep, "--x", "ants", "--y", "good_home", "--where", "colour=red", "--out", svg});
  EXPECT_NE(where.errors.find("--where: 'colour' is not one of: ants"), std::string::npos)
      << where.errors;

  const ProgramRun help = runPlot({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--by"), std::string::npos);
}

// What formix-run and formix-sweep write is what formix-plot reads: a run's
// series titled from the summary beside it, a sweep's results and one of its
// runs' series titled from the sweep's row.
TEST_F(PlotTest, ChartsOfWhatTheToolsWrote) {
  // Series and summary share the stem "run", the arrangement in which the summary is found without
  // --summary. The title's 2 ants, 10 good and 20 bad items come from the driver's defaults, as
  // only the seed is given.
  const std::string run = (directory / "run").string();
  RunConditions intoSummary;
  intoSummary.outputFile = run + ".json";
  const ProgramRun made =
      runDriver({"--events", "3000", "--seed", "7", "--series", run + ".csv", "--summary", "json"},
                intoSummary);
  ASSERT_EQ(made.exitCode, 0) << made.errors;
  const ProgramRun plotted = runPlot({run + ".csv", "--out", run + ".svg"});
  EXPECT_EQ(plotted.output, "");
  EXPECT_EQ(plotted.errors, "");
  EXPECT_NE(fileText(run + ".svg").find("2 ants, 10 good and 20 bad food items, seed 7"),
            std::string::npos);

  const std::string sweep = (directory / "sweep").string();
  // Two values of ants with two replicates each make four runs, numbered 0 to 3.
  const ProgramRun swept =
      runTool(FORMIX_SWEEP_PATH, {"--vary", "ants=2,4", "--replicates", "2", "--seed", "3",
                                  "--events", "2000", "--series-every", "5", "--out", sweep});
  ASSERT_EQ(swept.exitCode, 0) << swept.errors;
  const ProgramRun chart = runPlot(
      {sweep + "/results.jsonl", "--x", "ants", "--y", "good_home", "--out", sweep + "/chart.svg"});
  EXPECT_EQ(chart.exitCode, 0) << chart.errors;
  EXPECT_NE(fileText(sweep + "/chart.svg").find("mean \u00b1 standard deviation of 2 runs"),
            std::string::npos);
  EXPECT_NE(fileText(sweep + "/chart.svg").find("from base seed 3"), std::string::npos);
  EXPECT_EQ(runPlot({sweep + "/series/run-000003.csv", "--out", sweep + "/run.svg"}).exitCode, 0);
  // Run 3 is the last and has 4 ants. The text stops after "seed " because the run's own seed is
  // not fixed by this test; only the base seed 3 is, in the sweep's chart.
  EXPECT_NE(fileText(sweep + "/run.svg").find("4 ants, 10 good and 20 bad food items, seed "),
            std::string::npos);
}

}  // namespace
