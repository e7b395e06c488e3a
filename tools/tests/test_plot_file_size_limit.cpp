// formix-plot under a limit on file sizes (SIGXFSZ at its default, as a
// shell leaves it): a chart that does not fit is one line and exit code 2,
// and an older chart of that name stays as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "testing/temporary_folder.h"
#include "tools/tests/tool_runs.h"

namespace {

using namespace tooltest;

TEST(PlotFileSizeLimit, AChartThatDoesNotFitIsOneLineAndTheOlderOneStays) {
  const test_support::TemporaryFolder folder;
  const std::string series =
      folder.write("series.csv",
                   "time,events,good_left,bad_left,good_home,bad_away,foraging,reporting_good_food,"
                   "carrying_good_food,carrying_bad_food,returning_empty\n"
                   "0,1,10,20,0,0,2,0,0,0,0\n1,10,9,19,1,1,2,0,0,0,0\n2,20,8,18,2,2,2,0,0,0,0\n");
  for (const char* name : {"chart.svg", "chart.png"}) {
    const std::string chart = folder.write(name, "older");
    RunConditions limited;
    limited.fileSizeLimit = 4096;
    const ProgramRun run = runTool(FORMIX_PLOT_PATH, {series, "--out", chart}, limited);
    EXPECT_EQ(run.exitCode, 2) << name;
    EXPECT_EQ(run.errors, "formix-plot: cannot write '" + chart + "': File too large\n");
    EXPECT_EQ(fileText(chart), "older");
  }
}

}  // namespace
