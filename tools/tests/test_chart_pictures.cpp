// What formix-plot's charts show (panels that line up, room at the ends of
// the value axes, tick marks, steps, bad food, seeds, logarithmic axes,
// resolution) and how the program meets bad files and full disks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractAxis>
#include <QApplication>
#include <QChart>
#include <QImage>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "testing/temporary_folder.h"
#include "tools/formix-plot/chart_look.h"
#include "tools/formix-plot/chart_sheet.h"
#include "tools/formix-plot/series_chart.h"
#include "tools/formix-plot/series_file.h"
#include "tools/formix-plot/sweep_chart.h"
#include "tools/formix-plot/sweep_results.h"
#include "tools/tests/chart_application.h"
#include "tools/tests/tool_runs.h"

namespace {

namespace fs = std::filesystem;
using namespace tooltest;

using charttest::application;

struct ChartTest : testing::Test {
  ChartTest() { application(); }
  const test_support::TemporaryFolder folder;
  const fs::path directory = folder.path();

  [[nodiscard]] std::string write(const std::string& name, const std::string& text) const {
    const fs::path path = directory / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
};

constexpr const char* header =
    "time,events,good_left,bad_left,good_home,bad_away,foraging,reporting_good_food,"
    "carrying_good_food,carrying_bad_food,returning_empty\n";

// A run in which the food comes home in steps, up to the top of the axis.
std::string seriesText() {
  std::string text = header;
  for (int t = 0; t <= 60; ++t) {
    const int home = std::min(10, t / 5), away = std::min(20, t / 2);
    text += std::to_string(t) + "," + std::to_string(t * 20) + "," + std::to_string(10 - home) +
            "," + std::to_string(20 - away) + "," + std::to_string(home) + "," +
            std::to_string(away) + "," + std::to_string(t % 3) + ",0,0," +
            std::to_string(2 - t % 3) + ",0\n";
  }
  return text;
}

// A results row of a run with `ants` ants, `seed` (negative: none) and a measure.
std::string resultRow(int index, double ants, long long seed, double goodHome) {
  nlohmann::json summary = {
      {"parameters", {{"ants", ants}, {"good", 10}, {"bad", 20}, {"events", 2000}}},
      {"seed", seed < 0 ? nlohmann::json() : nlohmann::json(seed)},
      {"good_home", goodHome}};
  return nlohmann::json{{"index", index}, {"summary", summary}, {"exit_code", 0}}.dump() + "\n";
}

// The good food brought home against the number of ants.
SweepQuery goodHomeByAnts() {
  SweepQuery query;
  query.x = "ants";
  query.y = "good_home";
  return query;
}

QLineSeries* seriesNamed(QChart& chart, const QString& name) {
  for (QAbstractSeries* series : chart.series())
    if (series->name() == name) return static_cast<QLineSeries*>(series);
  return nullptr;
}

QValueAxis* valueAxis(QChart& chart, Qt::Orientation orientation) {
  return static_cast<QValueAxis*>(chart.axes(orientation).front());
}

// The grey of the axes, or lighter where a smoothed edge mixes it with white.
bool axisGrey(QRgb pixel, int lightest = 0x90) {
  return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel) && qRed(pixel) >= 0x60 &&
         qRed(pixel) <= lightest;
}

// The column about the left edge of the chart's plot area with the most axis
// grey over its height: the vertical axis.
int axisColumn(const QImage& picture, const QChart& chart) {
  const QRectF area = chart.mapRectToScene(chart.plotArea());
  int best = 0, most = -1;
  for (int x = static_cast<int>(area.left()) - 8; x < static_cast<int>(area.left()) + 8; ++x) {
    int count = 0;
    for (int y = static_cast<int>(area.top()); y < static_cast<int>(area.bottom()); ++y)
      count += axisGrey(picture.pixel(x, y));
    if (count > most) std::tie(best, most) = std::pair(x, count);
  }
  return best;
}

// The series chart: both panels' axes in one column, room above the top
// count and below zero, grey axes with tick marks, the food and the ants as
// steps, bad food among the food.
TEST_F(ChartTest, SeriesPanelsLineUpWithRoomTicksAndSteps) {
  SeriesTable table;
  std::string error;
  ASSERT_TRUE(readSeries(write("run.csv", seriesText()), table, error)) << error;
  ChartSheet sheet(QSize(1200, 800));
  ASSERT_TRUE(drawSeries(table, "run.csv", std::nullopt, sheet, error)) << error;
  const std::string png = (directory / "chart.png").string();
  ASSERT_TRUE(sheet.save(png, error)) << error;
  const std::vector<QChart*> charts = sheet.charts();
  ASSERT_EQ(charts.size(), 2u);

  const QImage picture(QString::fromStdString(png));
  // Time 0 and the axes in the same place in both (the axis lines are drawn
  // smoothed, across a pixel's edge).
  EXPECT_EQ(charts[0]->plotArea().left(), charts[1]->plotArea().left());
  EXPECT_EQ(charts[0]->plotArea().right(), charts[1]->plotArea().right());
  EXPECT_LE(std::abs(axisColumn(picture, *charts[0]) - axisColumn(picture, *charts[1])), 1);

  for (QChart* chart : charts) {
    const QValueAxis* counts = valueAxis(*chart, Qt::Vertical);
    EXPECT_LT(counts->min(), 0);
    EXPECT_GT(counts->max(), chart == charts[0] ? 20 : 2);
    for (const QAbstractAxis* axis : chart->axes()) EXPECT_TRUE(axis->isLineVisible());
  }
  // Tick marks below the time axis of the lower panel: short grey marks.
  const int axisRow =
      static_cast<int>(std::lround(charts[1]->mapRectToScene(charts[1]->plotArea()).bottom()));
  int ticks = 0;
  for (int below = 1; below <= 4; ++below) {
    int marks = 0;
    for (int x = 1; x < picture.width(); ++x)
      marks += axisGrey(picture.pixel(x, axisRow + below), 0xc0) &&
               !axisGrey(picture.pixel(x - 1, axisRow + below), 0xc0);
    ticks = std::max(ticks, marks);
  }
  EXPECT_GE(ticks, 5);  // of the 7, from 0 to 60 s

  for (const char* name : {"good food left", "good food brought home", "bad food left",
                           "bad food carried away", "foraging", "carrying bad"}) {
    SCOPED_TRACE(name);
    QLineSeries* line = nullptr;
    for (QChart* chart : charts)
      if (!line) line = seriesNamed(*chart, name);
    ASSERT_NE(line, nullptr);
    const QList<QPointF> points = line->points();
    ASSERT_GT(points.size(), 10);
    for (qsizetype i = 1; i < points.size(); ++i)
      EXPECT_TRUE(points[i].x() == points[i - 1].x() || points[i].y() == points[i - 1].y())
          << "a slope from point " << i - 1;
  }
}

// The sweep chart: a logarithmic axis spaces powers of ten evenly and is
// refused for values it cannot show; the subtitle names the seeds.
TEST_F(ChartTest, SweepChartsOnALogAxisAndWithTheirSeeds) {
  std::string rows;
  for (int i = 0; i < 8; ++i) rows += resultRow(i, std::pow(10.0, i % 4), 7, 1 + i % 4);
  SweepChartData data;
  std::string error;
  ASSERT_TRUE(readSweep(write("log.jsonl", rows), goodHomeByAnts(), data, error)) << error;
  ChartSheet sheet(QSize(1200, 800));
  ASSERT_TRUE(drawSweep(data, "ants", "good_home", "", true, sheet, error)) << error;
  const std::string svg = (directory / "log.svg").string();
  ASSERT_TRUE(sheet.save(svg, error)) << error;
  QChart& chart = *sheet.charts().front();
  QLineSeries* means = seriesNamed(chart, "good food brought home");
  ASSERT_NE(means, nullptr);
  ASSERT_EQ(means->count(), 4);
  std::vector<double> at;
  for (const QPointF& point : means->points()) at.push_back(chart.mapToPosition(point, means).x());
  for (std::size_t i = 2; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], at[1] - at[0], 1.0);
  EXPECT_NE(fileText(svg).find("seed 7"), std::string::npos);
  EXPECT_NE(fileText(svg).find("ants (logarithmic)"), std::string::npos);

  rows += resultRow(8, 0, 7, 1);
  ASSERT_TRUE(readSweep(write("zero.jsonl", rows), goodHomeByAnts(), data, error));
  ChartSheet refused(QSize(1200, 800));
  EXPECT_FALSE(drawSweep(data, "ants", "good_home", "", true, refused, error));
  EXPECT_EQ(error, "--log-x: 'ants' takes the value 0, which a logarithmic axis cannot show");

  const struct {
    std::vector<long long> seeds;
    const char* says;
  } seeds[] = {
      {{-1, -1}, "unseeded"}, {{3, 4}, "each run its own seed"}, {{3, -1}, "1 of 2 runs seeded"}};
  for (const auto& c : seeds) {
    ASSERT_TRUE(readSweep(
        write("seeds.jsonl", resultRow(0, 2, c.seeds[0], 1) + resultRow(1, 4, c.seeds[1], 2)),
        goodHomeByAnts(), data, error));
    ChartSheet titled(QSize(1200, 800));
    ASSERT_TRUE(drawSweep(data, "ants", "good_home", "", false, titled, error));
    ASSERT_TRUE(titled.save(svg, error));
    EXPECT_NE(fileText(svg).find(c.says), std::string::npos) << c.says;
  }
}

// --dpi names the resolution for print: PNG's pixels per metre, SVG's size
// in millimetres; the pixels stay as many.
TEST_F(ChartTest, TheResolutionForPrint) {
  SeriesTable table;
  std::string error;
  ASSERT_TRUE(readSeries(write("run.csv", seriesText()), table, error)) << error;
  for (const char* extension : {".png", ".svg"}) {
    ChartSheet sheet(QSize(1200, 800), 300);
    ASSERT_TRUE(drawSeries(table, "run.csv", std::nullopt, sheet, error)) << error;
    const std::string file = (directory / (std::string("print") + extension)).string();
    ASSERT_TRUE(sheet.save(file, error)) << error;
    if (std::string(extension) == ".png") {
      const QImage picture(QString::fromStdString(file));
      EXPECT_EQ(picture.size(), QSize(1200, 800));
      EXPECT_EQ(picture.dotsPerMeterX(), 11811);  // 300 per inch
    } else {
      EXPECT_NE(fileText(file).find("width=\"101.6mm\" height=\"67.7333mm\""), std::string::npos);
    }
  }
}

ProgramRun runPlot(const Words& arguments, const RunConditions& conditions = {}) {
  return runTool(FORMIX_PLOT_PATH, arguments, conditions);
}

// Folders, named pipes without a writer and devices where a file is read,
// and text with control characters from the command line and from files:
// one line each, exit code 2, no chart, no wait.
TEST_F(ChartTest, BadInputsAreOneLineAtOnce) {
  const std::string series = write("run.csv", seriesText());
  const std::string out = (directory / "chart.png").string();
  fs::create_directories(directory / "folder");
  fs::create_directories(directory / "beside.json");
  const std::string beside = write("beside.csv", seriesText());
  const std::string pipe = (directory / "pipe").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string odd = write("odd.csv", std::string(header) + "0,1,10,20,0,0,\x1b[2J,0,0,0,0\n");
  const struct {
    Words arguments;
    const char* says;
  } cases[] = {
      {{series, "--summary", (directory / "folder").string(), "--out", out},
       "folder' is a directory, not a regular file"},
      {{beside, "--out", out}, "beside.json' is a directory, not a regular file"},
      {{pipe, "--out", out}, "pipe' is a named pipe, not a regular file"},
      {{series, "--summary", pipe, "--out", out}, "pipe' is a named pipe, not a regular file"},
      {{"/dev/zero", "--out", out}, "'/dev/zero' is a device, not a regular file"},
      {{(directory / "folder").string(), "--out", out},
       "folder' is a directory, not a regular file"},
      {{odd, "--out", out}, ":2: '\\x1b[2J' is not a number"},
      {{write("x.csv", header), "--out", out}, "x.csv:1: the series has a header and no rows"},
      {{series, "--out", (directory / "new\nline" / "c.png").string()}, "new\\x0aline/c.png': "},
      {{series, "--sum\x1bmary", "x", "--out", out}, "--sum\\x1bmary: unknown option"},
  };
  RunConditions quick;
  quick.patience = std::chrono::seconds(20);
  for (const auto& c : cases) {
    const ProgramRun result = runPlot(c.arguments, quick);
    EXPECT_FALSE(result.hung) << shown(c.arguments);
    EXPECT_EQ(result.exitCode, 2) << shown(c.arguments);
    EXPECT_EQ(lineCount(result.errors), 1u) << result.errors;
    EXPECT_EQ(result.errors.find('\x1b'), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find(c.says), std::string::npos) << c.says << " / " << result.errors;
    EXPECT_FALSE(fs::exists(out));
  }
}

// On a disk that fills up at any point, a chart is written whole or not at
// all: exit code 0 and the whole chart, or one line, exit code 2 and the
// older file as it was. Small disks of their own, mounted as root.
TEST_F(ChartTest, AFullDiskLeavesTheWholeChartOrTheOlderOne) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
  const std::string series = write("run.csv", seriesText());
  const fs::path disk = directory / "disk";
  fs::create_directories(disk);
  for (const char* extension : {".svg", ".png"}) {
    const std::string chart = (directory / (std::string("chart") + extension)).string();
    ASSERT_EQ(runPlot({series, "--out", chart}).exitCode, 0);
    const auto size = static_cast<long long>(fs::file_size(chart));
    for (const long long free :
         {0LL, 4096LL, size / 2 / 4096 * 4096, size / 4096 * 4096, size + 65536}) {
      SCOPED_TRACE(std::string(extension) + " with " + std::to_string(free) + " bytes free");
      ASSERT_EQ(runTool("/bin/mount", {"-t", "tmpfs", "-o", "size=" + std::to_string(free + 65536),
                                       "none", disk.string()})
                    .exitCode,
                0);
      const std::string kept = (disk / (std::string("keep") + extension)).string();
      std::ofstream(kept) << "older";
      {
        const fs::space_info space = fs::space(disk);
        std::ofstream(disk / "filler", std::ios::binary) << std::string(
            static_cast<std::size_t>(static_cast<long long>(space.available) - free), '\0');
      }
      const ProgramRun result = runPlot({series, "--out", kept});
      std::vector<std::string> names;
      for (const auto& entry : fs::directory_iterator(disk))
        names.push_back(entry.path().filename());
      std::sort(names.begin(), names.end());
      const std::string content = fileText(kept);
      const std::string whole = fileText(chart);
      runTool("/bin/umount", {disk.string()});
      EXPECT_EQ(names, (std::vector<std::string>{"filler", fs::path(kept).filename()}));
      if (result.exitCode == 0) {
        EXPECT_EQ(content.size(), whole.size());
        EXPECT_EQ(free, size + 65536);
      } else {
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(content, "older");
        EXPECT_EQ(result.errors,
                  "formix-plot: cannot write '" + kept + "': No space left on device\n");
      }
    }
  }
}

}  // namespace
