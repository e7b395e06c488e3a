// The generated campaign of command lines against the colony's tools:
// formix-run, formix-sweep and formix-plot. The test command runs a few sets
// of each; CAMPAIGN_SETS (and CAMPAIGN_SEED) ask for more, as
// scripts/option-campaign does. Values keep runs short: a campaign looks for
// crashes, hangs and messages of more than one line, not for long runs.

#include <gtest/gtest.h>

#include <string>

#include "testing/campaign/option_campaign.h"
#include "testing/temporary_folder.h"

namespace {

using namespace test_support;
using namespace std::chrono_literals;

const int sets = campaignSets();
const std::uint32_t seed = campaignSeed();

// What the tools are given to read: a series, its summary, a sweep's results
// and a design, all made by the tools themselves before the campaign.
class ToolsCampaign : public ::testing::Test {
 protected:
  void expectNoFindings(const CampaignProgram& program) {
    for (const CampaignFinding& finding : runCampaign(program, sets, seed, 30s))
      ADD_FAILURE() << program.name << " " << shownWords(finding.words) << ": " << finding.fault;
  }
  const TemporaryFolder folder;
  const std::string series =
      folder.write("series.csv",
                   "time,events,good_left,bad_left,good_home,bad_away,foraging,reporting_good_food,"
                   "carrying_good_food,carrying_bad_food,returning_empty\n"
                   "0,1,10,20,0,0,2,0,0,0,0\n1,10,9,19,1,1,2,0,0,0,0\n2,20,8,18,2,2,2,0,0,0,0\n");
  const std::string design =
      folder.write("design.csv", "ants,good-smell,replicates\n1,0.06,2\n3,0.12,1\n");
  const std::string badDesign = folder.write("bad.csv", "ants,\x1b[2Jsmell\n1,2\n");
  // Paths that no run can make, whoever runs the test: in a folder that is
  // never made, and a folder under a file for the tools that make folders.
  const std::string missing = folder.path() + "/missing";
  const std::string unmakeable = design + "/sweep";
  const std::string results = folder.write(
      "results.jsonl",
      R"({"index":0,"id":"x","options":{"ants":2},"summary":{"good_home":3,"time":9.5},"exit_code":0,"error":null})"
      "\n");
};

const std::vector<std::string> counts = {"0", "1", "7", "300", "-3", "40000"};
const std::vector<std::string> reals = {"0", "0.5", "-.5", "1e-3", "1e400", "nan"};

TEST_F(ToolsCampaign, FormixRun) {
  std::vector<CampaignOption> options = {
      {"--events", {"0", "10", "500", "-1", "9223372036854775808"}},
      {"--trace", {}},
      {"--frames", {"frames", "series.csv", "/dev/null/frames", "--trace"}},
      {"--every", {"1", "7", "0"}},
      {"--size", {"64x48", "1x1", "0x5", "4097x1", "64"}},
      {"--video", {"video.gif", "video.mkv", "video.avi", ".", "/dev/full"}},
      {"--fps", {"1", "25", "241"}},
      {"--speed", {"10", "0", "1e6"}},
      {"--video-every", {"1", "5", "0"}},
      {"--seed", {"0", "42", "-1", "x"}},
      {"--summary", {"json", "xml"}},
      {"--series", {"out.csv", "/dev/full", "/dev/null", ".", missing + "/out.csv"}},
      {"--series-every", {"0.5", "1e-3", "0", "-1"}},
      {"--force", {}},
      {"--help", {}},
      {"--version", {}},
  };
  for (const char* name : {"--ants", "--good", "--bad"}) options.push_back({name, counts});
  for (const char* name : {"--delay", "--bad-smell", "--good-smell", "--max-turn", "--walk-width",
                           "--turn-chance", "--search"})
    options.push_back({name, reals});
  expectNoFindings({"formix-run", FORMIX_RUN_PATH, options, {}, {}, "", {0, 2}, {}});
}

TEST_F(ToolsCampaign, FormixSweep) {
  expectNoFindings(
      {"formix-sweep",
       FORMIX_SWEEP_PATH,
       {{"--vary", {"ants=1,2", "good-smell=0.06,0.12", "ants=", "=1", "bogus=1", "ants\n=1"}},
        {"--events", {"200", "0", "-1"}},
        {"--ants", counts},
        {"--replicates", {"1", "3", "0", "1000000001"}},
        {"--seed", {"1", "-1", "x"}},
        {"--force", {}},
        {"--list", {}},
        {"--run-index", {"0", "1", "99", "-1"}},
        {"--out", {"sweep", "results.jsonl", "/dev/null", unmakeable}},
        {"--jobs", {"1", "2", "0", "4097"}},
        {"--timeout", {"5", "0", "-1", "1e400"}},
        {"--series-every", {"1", "1e-3", "0"}},
        {"--slurm", {}},
        {"--merge", {}},
        {"--table", {}},
        {"--csv", {}},
        {"--help", {}},
        {"--version", {}}},
       {design, badDesign, folder.path(), "sweep", missing + ".csv", "/dev/null"},
       {},
       "",
       {0, 1, 2},
       {}});
}

TEST_F(ToolsCampaign, FormixPlot) {
#ifndef FORMIX_PLOT_PATH
  GTEST_SKIP() << "formix-plot is built with the desktop programs only";
#else
  expectNoFindings(
      {"formix-plot",
       FORMIX_PLOT_PATH,
       {{"--out", {"chart.png", "chart.svg", "chart.gif", ".", "/dev/full", missing + "/c.png"}},
        {"--size", {"200x200", "1200x800", "199x200", "8001x200", "x"}},
        {"--summary", {results, series, folder.path(), missing + ".json"}},
        {"--x", {"ants", "good-smell", "bogus"}},
        {"--y", {"good_home", "clear_time", "bogus"}},
        {"--by", {"ants", "bogus"}},
        {"--help", {}},
        {"--version", {}}},
       {series, results, folder.path(), missing + ".csv", "/dev/null"},
       {"QT_QPA_PLATFORM=offscreen"},
       "",
       {0, 2},
       {}});
#endif
}

}  // namespace
