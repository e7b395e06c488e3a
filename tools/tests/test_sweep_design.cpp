// Designs of formix-sweep: the runs a grid or a CSV file makes, their seeds
// and ids, and the designs that are refused.
#include <gtest/gtest.h>

#include <set>

#include "testing/temporary_folder.h"
#include "tools/formix-sweep/design.h"

namespace {

std::string argumentsText(const DesignRun& run) {
  std::string text;
  for (const std::string& word : run.arguments()) text += (text.empty() ? "" : " ") + word;
  return text;
}

TEST(Design, AGridIsTheCrossProductWithTheFirstListSlowestAndReplicatesInnermost) {
  std::string error;
  const auto design = Design::fromGrid({{"ants", "2,10"}, {"good-smell", "0.060, 0.12"}},
                                       {{{"events", "20000"}}, std::nullopt, 2}, error);
  ASSERT_TRUE(design) << error;
  ASSERT_EQ(design->size(), 8u);
  const DesignRun run = design->run(5);
  EXPECT_EQ(run.index, 5u);
  EXPECT_EQ(run.settings,
            (std::vector<Setting>{{"ants", "10"}, {"good-smell", "0.06"}, {"events", "20000"}}));
  // Replicates without a base seed derive their seeds from 0 and the index.
  EXPECT_EQ(run.seed, Design::derivedSeed(0, 5));
  EXPECT_EQ(argumentsText(design->run(2)), "--ants 2 --good-smell 0.12 --events 20000 --seed " +
                                               std::to_string(Design::derivedSeed(0, 2)));
}

TEST(Design, SeedsIdsAndIndexesAreStableAndEachRunHasItsOwn) {
  std::string error;
  const DesignDefaults seeded{{}, 1, 20};
  const auto design = Design::fromGrid({{"ants", "2,10"}}, seeded, error);
  const auto again = Design::fromGrid({{"ants", "2,10"}}, seeded, error);
  ASSERT_TRUE(design && again) << error;
  std::set<std::uint64_t> seeds;
  std::set<std::string> ids;
  for (std::uint64_t i = 0; i < design->size(); ++i) {
    const DesignRun run = design->run(i);
    ASSERT_TRUE(run.seed);
    EXPECT_LE(*run.seed, 0x7FFFFFFFFFFFFFFFu);
    EXPECT_EQ(run.seed, Design::derivedSeed(1, i));
    EXPECT_EQ(run.id, again->run(i).id);
    EXPECT_EQ(run.id.size(), 16u);
    seeds.insert(*run.seed);
    ids.insert(run.id);
  }
  EXPECT_EQ(seeds.size(), 40u);
  EXPECT_EQ(ids.size(), 40u);
  EXPECT_NE(Design::derivedSeed(1, 0), Design::derivedSeed(2, 0));

  // Without replicates or a seed the runs keep formix-run's unseeded sequences.
  const auto plain = Design::fromGrid({{"ants", "2,10"}}, {}, error);
  EXPECT_FALSE(plain->run(1).seed);
  EXPECT_EQ(argumentsText(plain->run(1)), "--ants 10");
}

TEST(Design, ACsvRowPerCombinationWithItsOwnSeedAndReplicates) {
  std::string error;
  const test_support::TemporaryFolder folder;
  const std::string path = folder.write("design.csv",
                                        "ants, good-smell,seed,replicates\n"
                                        "2,0.06,7,\n"
                                        "\n"
                                        "\"10\",,7,3\r\n"
                                        ",0.12,,\n");
  const auto design =
      Design::fromCsv(path, {{{"events", "500"}}, std::nullopt, std::nullopt}, error);
  ASSERT_TRUE(design) << error;
  ASSERT_EQ(design->size(), 5u);
  EXPECT_EQ(argumentsText(design->run(0)), "--ants 2 --good-smell 0.06 --events 500 --seed 7");
  EXPECT_EQ(argumentsText(design->run(2)),
            "--ants 10 --events 500 --seed " + std::to_string(Design::derivedSeed(7, 2)));
  EXPECT_EQ(argumentsText(design->run(4)), "--good-smell 0.12 --events 500");
}

TEST(Design, BadDesignsAreRefusedWithTheirReason) {
  const struct {
    const char* csv;
    const char* reason;
  } files[] = {
      {"ants,smell\n2,3\n", "line 1: unknown column 'smell'"},
      {"ants,ants\n2,3\n", "line 1: column 'ants' is given twice"},
      {"ants\n40000\n", "line 2: ants: '40000' is not a count from -32768 to 32767"},
      {"good-smell\n0.1\nabc\n", "line 3: good-smell: 'abc' is not a real"},
      {"ants,replicates\n2,0\n", "line 2: replicates: '0' is not an integer from 1"},
      {"ants,seed\n2,-3\n", "line 2: seed: '-3' is not a count from 0"},
      {"ants,bad\n2\n", "line 2: 1 values for 2 columns"},
      {"ants\n\"2\n", "line 2: a quoted field is not closed"},
      {"ants,bad\n", "the design has no runs"},
      {"", "the design is empty"},
  };
  const test_support::TemporaryFolder folder;
  for (const auto& file : files) {
    std::string error;
    const std::string path = folder.write("design.csv", file.csv);
    EXPECT_FALSE(Design::fromCsv(path, {}, error)) << file.csv;
    EXPECT_NE(error.find(file.reason), std::string::npos) << error;
  }
  const struct {
    std::vector<Setting> vary;
    DesignDefaults defaults;
    const char* reason;
  } grids[] = {
      {{{"ants", ""}}, {}, "--vary ants: no values"},
      {{{"ants", "1,2"}, {"ants", "3"}}, {}, "--vary ants is given twice"},
      {{{"ants", "1"}},
       {{{"ants", "4"}}, std::nullopt, std::nullopt},
       "--vary ants is given twice"},
      {{{"speed", "1"}}, {}, "unknown column 'speed'"},
      {{{"delay", "1,2e7"}}, {}, "delay: '2e7' is not a real"},
      {{{"replicates", "3"}}, {}, "give --replicates R instead"},
      {{}, {{{"events", "-4"}}, std::nullopt, std::nullopt}, "events: '-4' is not a count from 0"},
  };
  for (const auto& grid : grids) {
    std::string error;
    EXPECT_FALSE(Design::fromGrid(grid.vary, grid.defaults, error)) << grid.reason;
    EXPECT_NE(error.find(grid.reason), std::string::npos) << error;
  }
}

TEST(Design, AHugeGridCostsNoMemoryAndTooHugeOneIsRefused) {
  std::string error;
  std::string thousand;
  for (int i = 0; i < 1000; ++i) thousand += (i ? "," : "") + std::to_string(i);
  const auto huge =
      Design::fromGrid({{"ants", thousand}, {"good", thousand}}, {{}, std::nullopt, 10}, error);
  ASSERT_TRUE(huge) << error;
  EXPECT_EQ(huge->size(), 10000000u);
  EXPECT_EQ(argumentsText(huge->run(9999999)).substr(0, 21), "--ants 999 --good 999");
  std::vector<Setting> axes;
  for (const char* name : {"ants", "good", "bad", "events", "seed", "delay", "search"})
    axes.emplace_back(name, thousand);
  EXPECT_FALSE(Design::fromGrid(axes, {}, error));
  EXPECT_EQ(error, "the design has more than 2^62 runs");
}

}  // namespace
