// formix-run's experiment options, end to end: --seed, --summary json, --series.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "testing/temporary_folder.h"
#include "tools/tests/tool_runs.h"

namespace {

using json = nlohmann::ordered_json;
using namespace tooltest;

// The whole output must be one JSON text, as anything after it makes the parse fail. The ordered
// type keeps the keys as printed, which the test of their order relies on.
json summaryOf(const Words& arguments) {
  const ProgramRun run = runDriver(concat({arguments, {"--summary", "json"}}));
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  // With exceptions off, bad JSON gives a discarded value, which is not an object, instead of a
  // throw.
  return json::parse(run.output, nullptr, false);
}

// The 64-bit FNV-1a hash, computed here apart from the driver so that the two check each other.
// The product wraps modulo 2^64, and an empty text gives the starting value.
std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  // Without the cast a negative char would be sign-extended and flip the upper bits of the hash
  // too.
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
  return hash;
}

// The end line and what follows it are cut off, leaving the event lines with their last newline.
// This is the text that trace_hash covers. If there is no end line the whole output is returned.
std::string traceOf(const Words& arguments) {
  const ProgramRun run = runDriver(concat({{"--trace"}, arguments}));
  EXPECT_EQ(run.errors, "");
  return run.output.substr(0, run.output.rfind("# end"));
}

TEST(Seeds, EachSeedGivesARunOfItsOwnAndTheSameSeedTheSameBytes) {
  const Words options = {"--events", "1500", "--ants", "4"};
  const std::string unseeded = traceOf(options);
  std::vector<std::string> traces;
  for (const char* seed : {"0", "1", "42", "9007199254740991"}) {
    const std::string trace = traceOf(concat({options, {"--seed", seed}}));
    EXPECT_EQ(trace, traceOf(concat({options, {"--seed", seed}}))) << seed;
    // Seed 0 is among them, so giving 0 must differ from giving no seed.
    EXPECT_NE(trace, unseeded) << seed;
    // Comparing with every earlier trace covers each pair of seeds.
    for (const std::string& other : traces) EXPECT_NE(trace, other) << seed;
    traces.push_back(trace);
  }
  // The food layout moves with the seed too: the first bad item is found elsewhere.
  EXPECT_NE(summaryOf({"--events", "400", "--seed", "5"})["bad_left"],
            summaryOf({"--events", "400", "--seed", "6"})["bad_left"]);
}

TEST(JsonSummary, TellsTheRunItReplaces) {
  const Words options = {"--events", "3000", "--ants", "5", "--good-smell", "0.1", "--seed", "3"};
  const json summary = summaryOf(options);
  ASSERT_TRUE(summary.is_object());
  std::vector<std::string> keys;
  for (const auto& item : summary.items()) keys.push_back(item.key());
  // Vectors compare in order, so a key that moves fails as well as one that is added or missing.
  EXPECT_EQ(keys, (std::vector<std::string>{"version", "parameters", "seed", "events", "time",
                                            "good_left", "bad_left", "good_home", "bad_away",
                                            "ants_by_state", "clear_time", "wall_seconds",
                                            "trace_hash"}));
  const json& parameters = summary["parameters"];
  EXPECT_EQ(parameters["ants"], 5);
  // Equality is exact here: the summary has to print enough digits to read back as the same
  // double.
  EXPECT_EQ(parameters["good-smell"], 0.1);
  EXPECT_EQ(parameters["max-turn"], 0.5235987755982988);
  EXPECT_EQ(parameters["events"], 3000);
  EXPECT_EQ(parameters.size(), 11u);
  EXPECT_EQ(summary["seed"], 3);
  EXPECT_EQ(summary["events"], 3000);

  // The hash is that of the trace the same run prints, and the time its last line's.
  const std::string trace = traceOf(options);
  // Sixteen hex digits and the terminating zero. The padding matters, since a hash with leading
  // zeros must still have sixteen digits.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv1a(trace)));
  EXPECT_EQ(summary["trace_hash"], hash);
  // Printed and hashed in one run, the hash is the printed trace's.
  const ProgramRun both = runDriver(concat({{"--trace"}, options, {"--summary", "json"}}));
  // The search starts before the final newline and so finds the one that ends the line before: in
  // "a\nb\n" it starts at 2, finds 1 and gives 2, the start of the last line.
  const std::size_t summaryLine = both.output.rfind('\n', both.output.size() - 2) + 1;
  // Everything before the summary is the trace alone, so the end line is not printed when a
  // summary is asked for.
  EXPECT_EQ(both.output.substr(0, summaryLine), trace);
  EXPECT_EQ(json::parse(both.output.substr(summaryLine), nullptr, false)["trace_hash"], hash);
  const std::size_t lastLine = trace.rfind('\n', trace.size() - 2) + 1;
  // stod reads the time at the start of the line and stops at the blank after it.
  EXPECT_EQ(summary["time"].get<double>(), std::stod(trace.substr(lastLine)));

  // The end line of the same run counts the same food left.
  const ProgramRun ended = runDriver(options);
  EXPECT_EQ(ended.errors, "");
  const std::string& end = ended.output;
  EXPECT_EQ(end.substr(0, end.find('\n')), "# end 3000 good=" + summary["good_left"].dump() +
                                               " bad=" + summary["bad_left"].dump());
  // Each ant is in one state, so the counts have to add up to the colony.
  std::uint64_t ants = 0;
  for (const auto& item : summary["ants_by_state"].items())
    ants += item.value().get<std::uint64_t>();
  EXPECT_EQ(ants, 5u);
}

// A run of many batches is hashed in parts on the workers, joined in order:
// however many workers there are, the hash is the whole trace's; so it is for
// a run of exactly one batch of 4096 lines, which leaves none to end with.
TEST(JsonSummary, TheHashOfALongRunIsTheTracesWhateverTheWorkers) {
  // 30000 events are seven batches of 4096 and a rest of 1328, so this run also has a last part
  // that is not full.
  for (const char* events : {"4096", "30000"}) {
    const Words options = {"--events", events, "--ants", "40", "--delay", "0.05"};
    char hash[17];
    // The expected hash comes from a run that prints its trace and names no number of workers, and
    // it serves for all three numbers below.
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(fnv1a(traceOf(options))));
    for (const char* workers : {"1", "3", "16"})
      EXPECT_EQ(summaryOf(concat({options, {"--workers", workers}}))["trace_hash"], hash)
          << events << " events, " << workers << " workers";
  }
}

TEST(JsonSummary, TheDefaultRunBringsEverythingHome) {
  const json summary = summaryOf({"--events", "20000"});
  // Without --seed the key is still there and holds null, which tells it from seed 0.
  EXPECT_EQ(summary["seed"], nullptr);
  EXPECT_EQ(summary["good_home"], 10);
  EXPECT_EQ(summary["bad_away"], 20);
  EXPECT_EQ(summary["good_left"], 0);
  EXPECT_TRUE(summary["clear_time"].is_number());
  // The run goes on to its event limit after the field is clear, so its last event comes later.
  EXPECT_LT(summary["clear_time"].get<double>(), summary["time"].get<double>());
  // With nothing laid out and no ant, nothing runs and the field is clear at once.
  const json empty = summaryOf({"--ants", "0", "--good", "0", "--bad", "-2"});
  EXPECT_EQ(empty["events"], 0);
  EXPECT_EQ(empty["clear_time"], 0.0);
  // No event means no byte hashed, which leaves the starting value of fnv1a above.
  EXPECT_EQ(empty["trace_hash"], "cbf29ce484222325");
}

TEST(Series, ARowEveryTSecondsShowsTheColonyAfterTheEventsDueByThen) {
  const test_support::TemporaryFolder directory;
  const std::string series = directory.path() + "/series.csv";
  const Words options = {"--events", "2500", "--ants", "3", "--seed", "11"};
  // 7.5 and its multiples are exact in binary, which lets the row times below be compared for
  // equality.
  const json summary = summaryOf(concat({options, {"--series", series, "--series-every", "7.5"}}));
  const std::vector<std::string> rows = linesOf(fileText(series));
  ASSERT_GT(rows.size(), 10u);
  EXPECT_EQ(rows[0],
            "time,events,good_left,bad_left,good_home,bad_away,foraging,reporting_good_food,"
            "carrying_good_food,carrying_bad_food,returning_empty");
  // These come from a second run with the same options, which has the same events because the seed
  // is the same.
  std::vector<double> traceTimes;
  for (const std::string& line : linesOf(traceOf(options))) traceTimes.push_back(std::stod(line));

  std::uint64_t previousGoodLeft = 10;
  // The header is row 0, so data row k is rows[k + 1] and its time is k times 7.5, starting at 0.
  for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
    std::vector<double> field;
    std::size_t at = 0;
    // Each turn takes the text up to a comma; the last field has none after it and is added after
    // the loop.
    for (std::size_t comma; (comma = rows[k + 1].find(',', at)) != std::string::npos;
         at = comma + 1)
      field.push_back(std::stod(rows[k + 1].substr(at, comma - at)));
    field.push_back(std::stod(rows[k + 1].substr(at)));
    ASSERT_EQ(field.size(), 11u) << rows[k + 1];
    EXPECT_EQ(field[0], static_cast<double>(k) * 7.5);
    // upper_bound counts the events at or before the row's time, so one at that very time is
    // included: for times 0, 7.5, 7.5 and 8 the row at 7.5 shows 3.
    const auto due = static_cast<double>(
        std::upper_bound(traceTimes.begin(), traceTimes.end(), field[0]) - traceTimes.begin());
    EXPECT_EQ(field[1], due) << rows[k + 1];
    EXPECT_EQ(field[6] + field[7] + field[8] + field[9] + field[10], 3.0);
    // Good food is only ever taken away from the field, so the count may not grow from row to row.
    EXPECT_LE(field[2], static_cast<double>(previousGoodLeft));
    // The sum may be below 10, since food on an ant's back is neither left nor home.
    EXPECT_LE(field[2] + field[4], 10.0);
    EXPECT_LE(field[3] + field[5], 20.0);
    previousGoodLeft = static_cast<std::uint64_t>(field[2]);
  }
  // Rows stop at the time the run reached.
  const double last = std::stod(rows.back());
  EXPECT_LE(last, summary["time"].get<double>());
  // One more row would have been due had the run lasted another 7.5 seconds, so no row is missing
  // at the end.
  EXPECT_GT(last + 7.5, summary["time"].get<double>());
}

TEST(Series, ARunKilledMidwayKeepsTheRowsItWrote) {
  const test_support::TemporaryFolder directory;
  const std::string series = directory.path() + "/series.csv";
  RunConditions killed;
  // SIGKILL cannot be caught, so the driver gets no chance to flush anything. The condition looks
  // at the file and not at the output: it holds once 20 lines can be read there.
  killed.interruption = {
      SIGKILL, [&](const std::string&) { return linesOf(fileText(series)).size() >= 20; }};
  killed.patience = std::chrono::seconds(60);
  (void)runDriver(
      {"--events", "1000000000000", "--ants", "50", "--series", series, "--series-every", "0.5"},
      killed);
  const std::string text = fileText(series);
  ASSERT_GE(linesOf(text).size(), 20u);
  // The file has to end with a whole line, and ten commas in each line below mean that all eleven
  // fields are there.
  EXPECT_EQ(text.back(), '\n');
  for (const std::string& row : linesOf(text))
    EXPECT_EQ(std::count(row.begin(), row.end(), ','), 10) << row;
}

TEST(Seeds, ASeedAbove2To53IsRefusedWithTheReason) {
  const ProgramRun run = runDriver({"--seed", "9007199254740992"});
  EXPECT_EQ(run.errors,
            "formix-run: --seed: '9007199254740992' is not a count from 0 to 9007199254740991 "
            "(2^53 - 1, the largest seed that JSON readers holding numbers as doubles keep "
            "exact)\n");
}

// The times of the trace's event lines.
std::vector<double> eventTimes(const Words& arguments) {
  // A trace line starts with its time, and stod ignores the rest of the line.
  std::vector<double> times;
  for (const std::string& line : linesOf(traceOf(arguments))) times.push_back(std::stod(line));
  return times;
}

TEST(RunEnds, UntilEndsWithTheLastEventAtOrBeforeItsTime) {
  const test_support::TemporaryFolder directory;
  const std::string series = directory.path() + "/series.csv";
  const Words options = {"--ants", "40", "--seed", "4", "--until", "30"};
  const std::vector<double> times = eventTimes(options);
  ASSERT_GT(times.size(), 1000u);  // far beyond the default limit of 1000 events
  EXPECT_LE(times.back(), 30.0);
  // The next event, the one a run with one more event makes, lies beyond 30 s.
  const std::vector<double> longer =
      eventTimes({"--ants", "40", "--seed", "4", "--events", std::to_string(times.size() + 1)});
  // This run has no --until and ends by its event limit, so it shows the event that the first run
  // left out.
  ASSERT_EQ(longer.size(), times.size() + 1);
  EXPECT_GT(longer.back(), 30.0);

  const json summary = summaryOf(concat({options, {"--series", series, "--series-every", "0.1"}}));
  const ProgramRun ended = runDriver(options);
  EXPECT_EQ(ended.output.substr(0, ended.output.find('\n')),
            "# end " + std::to_string(times.size()) + " good=" + summary["good_left"].dump() +
                " bad=" + summary["bad_left"].dump() + " until=30");
  EXPECT_EQ(summary["ended"], "until");
  EXPECT_EQ(summary["parameters"]["until"], 30.0);
  EXPECT_EQ(summary["parameters"]["events"], nullptr);  // no event limit
  // The time is that of the last event, not the 30 seconds asked for.
  EXPECT_EQ(summary["time"], times.back());
  // The series reaches the time asked for, each row at its decimal time.
  const std::vector<std::string> rows = linesOf(fileText(series));
  // The header and 301 rows, for 0 to 30 seconds in steps of 0.1 with both ends included.
  ASSERT_EQ(rows.size(), 302u);
  // This is the row for k = 3. As doubles, 3 * 0.1 is 0.30000000000000004, which must not show in
  // the file.
  EXPECT_EQ(rows[4].substr(0, rows[4].find(',')), "0.3");
  EXPECT_EQ(rows.back().substr(0, rows.back().find(',')), "30");

  // An event limit reached first ends the run as it always did.
  const json limited = summaryOf({"--ants", "40", "--until", "30", "--events", "100"});
  EXPECT_EQ(limited["ended"], "events");
  EXPECT_EQ(limited["events"], 100);
}

TEST(RunEnds, UntilClearEndsOnceAllFoodIsHome) {
  const Words options = {"--seed", "8", "--until-clear"};
  const json summary = summaryOf(options);
  EXPECT_EQ(summary["ended"], "cleared");
  EXPECT_EQ(summary["parameters"]["until-clear"], true);
  EXPECT_EQ(summary["good_home"], 10);
  EXPECT_EQ(summary["bad_away"], 20);
  EXPECT_LE(summary["clear_time"].get<double>(), summary["time"].get<double>());
  // One event less, and some food is still on its way home.
  const std::string before = std::to_string(summary["events"].get<std::uint64_t>() - 1);
  // The same seed repeats the same events, so a limit one lower stops just before the event that
  // ended the first run.
  const json earlier = summaryOf({"--seed", "8", "--events", before});
  // 10 good and 20 bad items make 30 when all are dealt with.
  EXPECT_LT(earlier["good_home"].get<int>() + earlier["bad_away"].get<int>(), 30);
  const ProgramRun ended = runDriver(options);
  EXPECT_EQ(ended.output.substr(0, ended.output.find('\n')),
            "# end " + summary["events"].dump() + " good=0 bad=0 cleared");
  // Nothing laid out: nothing to wait for.
  EXPECT_EQ(summaryOf({"--good", "0", "--bad", "0", "--until-clear"})["events"], 0);
}

TEST(ExperimentOptions, BadValuesAreOneLineAndExitCodeTwo) {
  const test_support::TemporaryFolder directory;
  const Words cases[] = {{"--seed", "-1"},
                         {"--seed", "9007199254740992"},  // 2^53: a double cannot keep 2^53 + 1
                         {"--seed", "9223372036854775807"},
                         {"--seed", "x"},
                         {"--seed", ""},
                         {"--summary", "xml"},
                         {"--series-every", "0"},
                         {"--series-every", "-1"},
                         {"--series-every", "1e-6"},  // finer than the time line's millisecond
                         {"--until", "-1"},
                         {"--until", "1e7"},
                         {"--until", "x"},
                         {"--series", ""},
                         {"--series", directory.path() + "/no/such/dir.csv"}};
  for (const Words& arguments : cases) {
    const ProgramRun run = runDriver(arguments);
    EXPECT_EQ(run.exitCode, 2) << shown(arguments);
    EXPECT_EQ(run.output, "") << shown(arguments);
    // rfind from position 0 can match at the start alone, which makes this a test of the prefix.
    EXPECT_EQ(run.errors.rfind("formix-run: ", 0), 0u) << shown(arguments) << ": " << run.errors;
    // Together with the empty output this rules out a usage text printed along with the error.
    EXPECT_EQ(linesOf(run.errors).size(), 1u) << run.errors;
  }
}

}  // namespace
