// Designs of formix-sweep: the runs a grid or a CSV file makes, their seeds
// and ids, and the designs that are refused.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "testing/temporary_folder.h"
#include "tools/formix-sweep/design.h"
#include "tools/formix-sweep/sweep_design.h"
#include "tools/formix-sweep/sweep_options.h"

namespace {

// The words are joined by single blanks so that a test can compare a run's whole command line as
// one text. The expected texts rely on the order arguments() gives: varied values, fixed values,
// then the seed.
std::string argumentsText(const DesignRun& run) {
  std::string text;
  for (const std::string& word : run.arguments()) text += (text.empty() ? "" : " ") + word;
  return text;
}

// Every option with a value takes it attached too, --sample's two words
// included, and the design's words are kept as a task is given them.
TEST(SweepOptions, ValuesFollowTheirOptionOrAnEqualsSign) {
  const char* argv[] = {"formix-sweep", "--sample=sobol", "8",        "--range=ants=1:4:int",
                        "--until=300",  "--jobs=3",       "--out=dir"};
  SweepOptions options;
  std::string error;
  // The count of 7 includes the program's name, as argc does.
  ASSERT_TRUE(parseSweepOptions(7, argv, options, error)) << error;
  EXPECT_EQ(options.sample->method, SampleMethod::sobol);
  EXPECT_EQ(options.sample->count, 8u);
  EXPECT_EQ(options.jobs, 3u);
  EXPECT_EQ(options.out, "dir");
  // Attached values are split into two words here, whichever way they were given. --jobs and --out
  // are left out, since they do not change which runs the design has.
  EXPECT_EQ(options.designWords, (std::vector<std::string>{"--sample", "sobol", "8", "--range",
                                                           "ants=1:4:int", "--until", "300"}));
  const char* twoWords[] = {"formix-sweep", "--sample", "lhs", "--out", "dir"};
  // --sample needs a method and a count. The word in the count's place begins with two dashes and
  // is taken for an option, so the parser reports a missing value instead of reading it as a
  // number.
  EXPECT_FALSE(parseSweepOptions(5, twoWords, options, error));
  EXPECT_EQ(error.rfind("--sample lhs: missing value ('--out' is an option", 0), 0u) << error;
}

TEST(Design, AGridIsTheCrossProductWithTheFirstListSlowestAndReplicatesInnermost) {
  std::string error;
  Design design;
  // Two values, two values and two replicates make 8 runs. The blank after the comma and the last
  // zero of 0.060 are there to be dropped: the run below is expected to have 0.06.
  ASSERT_TRUE(Design::fromGrid({{"ants", "2,10"}, {"good-smell", "0.060, 0.12"}},
                               {{{"events", "20000"}}, std::nullopt, 2}, design, error))
      << error;
  ASSERT_EQ(design.size(), 8u);
  // Run 5 is replicate 1 of combination 5 / 2 = 2. Combination 2 has the second value of ants, 2 /
  // 2 = 1, and the first of good-smell, 2 % 2 = 0.
  const DesignRun run = design.run(5);
  EXPECT_EQ(run.index, 5u);
  EXPECT_EQ(run.settings,
            (std::vector<Setting>{{"ants", "10"}, {"good-smell", "0.06"}, {"events", "20000"}}));
  // Replicates without a base seed derive their seeds from 0 and the index.
  EXPECT_EQ(run.seed, Design::derivedSeed(0, 5));
  EXPECT_EQ(argumentsText(design.run(2)), "--ants 2 --good-smell 0.12 --events 20000 --seed " +
                                              std::to_string(Design::derivedSeed(0, 2)));
}

TEST(Design, SeedsIdsAndIndexesAreStableAndEachRunHasItsOwn) {
  std::string error;
  // The defaults are the fixed values, the base seed and the replicates, in this order: none, 1
  // and 20, which makes 40 runs of the two values.
  const DesignDefaults seeded{{}, 1, 20};
  Design design, again;
  ASSERT_TRUE(Design::fromGrid({{"ants", "2,10"}}, seeded, design, error)) << error;
  ASSERT_TRUE(Design::fromGrid({{"ants", "2,10"}}, seeded, again, error)) << error;
  std::set<std::uint64_t> seeds;
  std::set<std::string> ids;
  for (std::uint64_t i = 0; i < design.size(); ++i) {
    const DesignRun run = design.run(i);
    ASSERT_TRUE(run.seed);
    // Integers below 2^53 are exact as doubles, so a seed survives a JSON reader that keeps its
    // numbers as doubles.
    EXPECT_LT(*run.seed, std::uint64_t{1} << 53);
    EXPECT_EQ(run.seed, Design::derivedSeed(1, i));
    // The second design is built on its own from the same words, so an id may depend on nothing
    // but the design.
    EXPECT_EQ(run.id, again.run(i).id);
    EXPECT_EQ(run.id.size(), 16u);
    seeds.insert(*run.seed);
    ids.insert(run.id);
  }
  EXPECT_EQ(seeds.size(), 40u);
  EXPECT_EQ(ids.size(), 40u);
  // The index is the same in both, so the difference must come from the base seed.
  EXPECT_NE(Design::derivedSeed(1, 0), Design::derivedSeed(2, 0));

  // Without replicates or a seed the runs keep formix-run's unseeded sequences.
  Design plain;
  ASSERT_TRUE(Design::fromGrid({{"ants", "2,10"}}, {}, plain, error)) << error;
  // Run 1 has no seed at all rather than a seed of 0, and its arguments hold no --seed.
  EXPECT_FALSE(plain.run(1).seed);
  EXPECT_EQ(argumentsText(plain.run(1)), "--ants 10");
}

TEST(Design, ACsvRowPerCombinationWithItsOwnSeedAndReplicates) {
  std::string error;
  const test_support::TemporaryFolder folder;
  // The file mixes what spreadsheets write: a blank after a comma, empty cells, an empty line, a
  // quoted field and a line end with a carriage return.
  const std::string path = folder.write("design.csv",
                                        "ants, good-smell,seed,replicates\n"
                                        "2,0.06,7,\n"
                                        "\n"
                                        "\"10\",,7,3\r\n"
                                        ",0.12,,\n");
  Design design;
  ASSERT_TRUE(
      Design::fromCsv(path, {{{"events", "500"}}, std::nullopt, std::nullopt}, design, error))
      << error;
  // The first row is run 0, the second with its three replicates runs 1 to 3, and the last one run
  // 4; the empty line makes none.
  ASSERT_EQ(design.size(), 5u);
  // A row with a seed but no replicates passes its seed on as it stands.
  EXPECT_EQ(argumentsText(design.run(0)), "--ants 2 --good-smell 0.06 --events 500 --seed 7");
  // With replicates the row's seed 7 becomes a base seed. It is combined with the run's index in
  // the whole design, 2, and not with the replicate's number in its row, 1.
  EXPECT_EQ(argumentsText(design.run(2)),
            "--ants 10 --events 500 --seed " + std::to_string(Design::derivedSeed(7, 2)));
  // An empty cell leaves its option out, so the run has neither --ants nor --seed.
  EXPECT_EQ(argumentsText(design.run(4)), "--good-smell 0.12 --events 500");
}

TEST(Design, BadDesignsAreRefusedWithTheirReason) {
  const struct {
    const char* csv;
    const char* reason;
  } files[] = {
      {"ants,smell\n2,3\n", ".csv:1: unknown column 'smell'"},
      {"ants,ants\n2,3\n", ".csv:1: column 'ants' is given twice"},
      {"ants\n40000\n", ".csv:2: ants: '40000' is not a count from -32768 to 32767"},
      {"good-smell\n0.1\nabc\n", ".csv:3: good-smell: 'abc' is not a real"},
      {"ants,replicates\n2,0\n", ".csv:2: replicates: '0' is not an integer from 1"},
      {"ants,seed\n2,-3\n", ".csv:2: seed: '-3' is not a count from 0"},
      {"ants,bad\n2\n", ".csv:2: 1 values for 2 columns"},
      {"ants\n\"2\n", ".csv:2: a quoted field is not closed"},
      {"ants,bad\n", "the design has no runs"},
      {"", "the design is empty"},
  };
  const test_support::TemporaryFolder folder;
  for (const auto& file : files) {
    std::string error;
    const std::string path = folder.write("design.csv", file.csv);
    Design refused;
    EXPECT_FALSE(Design::fromCsv(path, {}, refused, error)) << file.csv;
    EXPECT_NE(error.find(file.reason), std::string::npos) << error;
  }
  // The third case names ants both as a varied and as a fixed value. The last one varies nothing
  // and shows that fixed values are checked like the varied ones.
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
    Design refused;
    EXPECT_FALSE(Design::fromGrid(grid.vary, grid.defaults, refused, error)) << grid.reason;
    EXPECT_NE(error.find(grid.reason), std::string::npos) << error;
  }
}

TEST(Design, AHugeGridCostsNoMemoryAndTooHugeOneIsRefused) {
  std::string error;
  std::string thousand;
  for (int i = 0; i < 1000; ++i) thousand += (i ? "," : "") + std::to_string(i);
  Design huge;
  // The grid is accepted by its size alone: 1000 * 1000 * 10 runs, which are worked out one at a
  // time when run() asks for them.
  ASSERT_TRUE(Design::fromGrid({{"ants", thousand}, {"good", thousand}}, {{}, std::nullopt, 10},
                               huge, error))
      << error;
  EXPECT_EQ(huge.size(), 10000000u);
  // The last run, 9999999, is the last replicate of combination 999999, so both lists must be at
  // their last value, 999.
  EXPECT_EQ(argumentsText(huge.run(9999999)).substr(0, 21), "--ants 999 --good 999");
  // Seven lists of a thousand values make 10^21 runs. That is beyond 2^62, about 4.6 * 10^18, and
  // beyond 64 bits too, so the limit has to be noticed before the product overflows.
  std::vector<Setting> axes;
  for (const char* name : {"ants", "good", "bad", "events", "seed", "delay", "search"})
    axes.emplace_back(name, thousand);
  EXPECT_FALSE(Design::fromGrid(axes, {}, huge, error));
  EXPECT_EQ(huge.size(), 10000000u);  // a design refused leaves the one before
  EXPECT_EQ(error, "the design has more than 2^62 runs");
}

}  // namespace

namespace {

// The runs of a design by their arguments, one text each.
std::vector<std::string> runsOf(const SweepDesign& design) {
  // The texts follow the order of the sweep's indexes, so comparing two such lists compares both
  // the runs and their order.
  std::vector<std::string> runs;
  for (std::uint64_t i = 0; i < design.size(); ++i) runs.push_back(argumentsText(design.run(i)));
  return runs;
}

TEST(Design, TheValuesAreCheckedAsFormixRunChecksThem) {
  std::string error;
  const test_support::TemporaryFolder folder;
  // A spreadsheet's byte order mark is no part of the first column's name.
  Design marked;
  // The literal is split after the mark because a hexadecimal escape takes in every hexadecimal
  // digit that follows, and the a of ants is one.
  ASSERT_TRUE(Design::fromCsv(folder.write("bom.csv",
                                           "\xEF\xBB\xBF"
                                           "ants\n3\n"),
                              {}, marked, error))
      << error;
  EXPECT_EQ(argumentsText(marked.run(0)), "--ants 3");
  // Seeds below 2^53, derived ones too.
  Design refused;
  // The value is 2^53 itself, the first one above the largest seed allowed.
  EXPECT_FALSE(Design::fromGrid({{"seed", "9007199254740992"}}, {}, refused, error));
  EXPECT_NE(error.find("2^53 - 1"), std::string::npos) << error;
  // Base seed and index change together here, which tries the bound over a thousand different
  // pairs, from (0, 0) on.
  for (std::uint64_t i = 0; i < 1000; ++i)
    EXPECT_LT(Design::derivedSeed(i * 7919, i), std::uint64_t{1} << 53);
  // Seeds given and a base seed: one of them.
  EXPECT_FALSE(Design::fromGrid({{"seed", "1,2"}}, {{}, 9, std::nullopt}, refused, error));
  EXPECT_EQ(error, "--vary seed and --seed: give the seeds or a base seed, not both");
  // A seed column clashes with a base seed just as a varied seed does, but the message has to name
  // the column.
  EXPECT_FALSE(Design::fromCsv(folder.write("seeds.csv", "ants,seed\n2,5\n"), {{}, 9, std::nullopt},
                               refused, error));
  EXPECT_NE(error.find("a seed column and --seed"), std::string::npos) << error;
}

TEST(Design, ASampleMapsItsPointsOntoTheRanges) {
  std::string error;
  // A range holds its name, its lowest and highest value and whether it takes whole numbers only:
  // ants does, good-smell does not.
  SamplePlan plan{
      SampleMethod::sobol, 8, {{"ants", 2, 40, true}, {"good-smell", 0.01, 0.5, false}}};
  Design design;
  ASSERT_TRUE(Design::fromSample(plan, {{{"until", "300"}}, 4, 2}, design, error)) << error;
  EXPECT_EQ(design.size(), 8u * 4 * 2);  // N (k + 2) points, two replicates each
  EXPECT_EQ(design.combinations(), 32u);
  EXPECT_EQ(design.variedParameters(), (std::vector<std::string>{"ants", "good-smell"}));
  for (std::uint64_t i = 0; i < design.size(); ++i) {
    const DesignRun run = design.run(i);
    // The two sampled values come first, in the order of the ranges, and the fixed one follows, so
    // the settings can be read by position below.
    ASSERT_EQ(run.settings.size(), 3u);
    const int ants = std::stoi(run.settings[0].second);
    const double smell = std::stod(run.settings[1].second);
    // Both ends belong to the range, so a point that is rounded to a whole number may land on 2 or
    // 40 but not beyond.
    EXPECT_TRUE(ants >= 2 && ants <= 40) << ants;
    EXPECT_TRUE(smell >= 0.01 && smell <= 0.5) << smell;
    // The fixed value is written in the form of a real, so 300 comes back as 300.0.
    EXPECT_EQ(run.settings[2], (Setting{"until", "300.0"}));
    ASSERT_TRUE(run.seed);  // replicates: a seed each
  }
  // The description makes the same design again, as the folder keeps it.
  Design again;
  // Only the description is handed over, not the plan, so it must hold all that the points, the
  // fixed values and the seeds depend on.
  ASSERT_TRUE(Design::fromDescription(design.description(), again, error)) << error;
  EXPECT_EQ(runsOf(SweepDesign(again)), runsOf(SweepDesign(design)));

  // The limit in the last case is on points and not on the count asked for: 400000 base points of
  // one parameter make 400000 * 3 = 1200000.
  const struct {
    SamplePlan plan;
    const char* reason;
  } bad[] = {
      {{SampleMethod::lhs, 4, {}}, "give the ranges"},
      {{SampleMethod::lhs, 4, {{"speed", 1, 2, false}}}, "unknown parameter 'speed'"},
      {{SampleMethod::lhs, 4, {{"ants", 2, 40000, true}}}, "ants: '40000' is not a count"},
      {{SampleMethod::lhs, 4, {{"ants", 1, 2, true}, {"ants", 3, 4, true}}}, "ants is given twice"},
      {{SampleMethod::sobol, 400000, {{"ants", 1, 2, true}}}, "more than 1000000 points"},
  };
  for (const auto& c : bad) {
    Design refused;
    EXPECT_FALSE(Design::fromSample(c.plan, {}, refused, error)) << c.reason;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// Growth: every run of the first design keeps its index, seed and id; the
// new ones follow in the grown design's order.
TEST(SweepDesign, AGrownDesignKeepsEveryRunAndAddsTheNewOnesAfterThem) {
  std::string error, why;
  // Both share the fixed value and base seed 3 and differ in the replicates alone, 2 and 3, as
  // growth allows no other difference between them.
  const DesignDefaults two{{{"events", "500"}}, 3, 2}, three{{{"events", "500"}}, 3, 3};
  Design first, more, wider;
  ASSERT_TRUE(Design::fromGrid({{"ants", "2,5"}}, two, first, error)) << error;
  ASSERT_TRUE(Design::fromGrid({{"ants", "2,5"}}, three, more, error)) << error;
  ASSERT_TRUE(Design::fromGrid({{"ants", "2,5,10"}}, three, wider, error)) << error;
  SweepDesign sweep(first);
  const std::vector<std::string> before = runsOf(sweep);
  // The sweep grows twice: to 2 * 3 = 6 runs by the replicates, then to 3 * 3 = 9 by a new value
  // of ants.
  ASSERT_TRUE(sweep.grow(more, why)) << why;
  ASSERT_TRUE(sweep.grow(wider, why)) << why;
  const std::vector<std::string> after = runsOf(sweep);
  ASSERT_EQ(after.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 4), before);
  // The third replicates of 2 and 5, then the three of 10, each with the seed of its index.
  EXPECT_EQ(after[4], "--ants 2 --events 500 --seed " + std::to_string(Design::derivedSeed(3, 4)));
  EXPECT_EQ(after[5], "--ants 5 --events 500 --seed " + std::to_string(Design::derivedSeed(3, 5)));
  // The 21 characters end within the 500, enough to show the new value of ants in the last place.
  EXPECT_EQ(after[8].substr(0, 21), "--ants 10 --events 50");
  std::set<std::string> distinct(after.begin(), after.end());
  EXPECT_EQ(distinct.size(), 9u);

  // Kept as the folder keeps it, and cut back to an earlier design.
  std::optional<SweepDesign> stored;
  ASSERT_TRUE(SweepDesign::fromDescription(sweep.description(), stored, error)) << error;
  ASSERT_TRUE(stored);
  EXPECT_EQ(runsOf(*stored), after);
  // Cutting back needs the earlier design only: the stored sweep recognises it as one of its
  // stages and gives its four runs again.
  ASSERT_TRUE(stored->upTo(first));
  EXPECT_EQ(runsOf(*stored->upTo(first)), before);
  EXPECT_FALSE(SweepDesign::fromDescription(nlohmann::ordered_json::array(), stored, error));
  EXPECT_EQ(error, "not a design");
  EXPECT_EQ(runsOf(*stored), after);  // a description refused leaves the sweep before

  // Rows of a CSV design grow too, a duplicate row as a row of its own.
  const test_support::TemporaryFolder folder;
  Design rows, moreRows;
  // Two equal rows without seeds make two runs with the same arguments, which have to be told
  // apart by how often they occur.
  ASSERT_TRUE(Design::fromCsv(folder.write("a.csv", "ants\n2\n2\n"), {}, rows, error)) << error;
  ASSERT_TRUE(Design::fromCsv(folder.write("b.csv", "ants\n4\n2\n2\n2\n"), {}, moreRows, error))
      << error;
  SweepDesign table(rows);
  // The new table has 2 three times and the old one twice, so two of them are matched and one is
  // new. The 4 stands first in the new file, so it becomes run 2 and the extra 2 becomes run 3.
  ASSERT_TRUE(table.grow(moreRows, why)) << why;
  EXPECT_EQ(runsOf(table),
            (std::vector<std::string>{"--ants 2", "--ants 2", "--ants 4", "--ants 2"}));

  // What drops a run, or makes the runs otherwise, is no growth.
  const struct {
    // Each case is set against the first design: ants 2 and 5, 500 events, base seed 3, two
    // replicates. The first one adds 10 but loses 5, and a gain does not make up for a loss.
    std::vector<Setting> vary;
    DesignDefaults defaults;
    const char* reason;
  } others[] = {
      {{{"ants", "2,10"}}, three, "--vary ants lacks 5"},
      {{{"ants", "2,5"}}, {{{"events", "500"}}, 3, 1}, "fewer replicates"},
      {{{"ants", "2,5"}}, {{{"events", "600"}}, 3, 3}, "fixed values differ"},
      {{{"ants", "2,5"}}, {{{"events", "500"}}, 4, 3}, "seed differs"},
      {{{"good", "2,5"}}, three, "made otherwise"},
  };
  for (const auto& other : others) {
    // Each case starts from a fresh sweep, so one that wrongly grew could not change the outcome
    // of the next.
    SweepDesign grown(first);
    Design design;
    // The design must be a valid one by itself, so that the refusal below can only come from the
    // growth.
    ASSERT_TRUE(Design::fromGrid(other.vary, other.defaults, design, error)) << error;
    // The reason is emptied first, as the text of the case before could otherwise be taken for
    // this one's.
    why.clear();
    EXPECT_FALSE(grown.grow(design, why)) << other.reason;
    EXPECT_NE(why.find(other.reason), std::string::npos) << why;
  }
}

}  // namespace
