// formix-run's experiment options, end to end: --seed, --summary json, --series.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tools/tests/program_output.h"

namespace {

using json = nlohmann::ordered_json;

ProgramOutput formixRun(const std::string& arguments) {
  return runProgram(std::string(FORMIX_RUN_PATH) + " " + arguments + " 2>&1");
}

json summaryOf(const std::string& arguments) {
  const ProgramOutput run = formixRun(arguments + " --summary json");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  return json::parse(run.out, nullptr, false);
}

std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
  return hash;
}

std::string traceOf(const std::string& arguments) {
  const std::string out = formixRun("--trace " + arguments).out;
  return out.substr(0, out.rfind("# end"));
}

struct TemporaryDirectory {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("formix-experiments-" + std::to_string(::getpid()) + "-" +
                                testing::UnitTest::GetInstance()->current_test_info()->name());
  TemporaryDirectory() { std::filesystem::create_directories(path); }
  ~TemporaryDirectory() { std::filesystem::remove_all(path); }
  [[nodiscard]] std::string file(const std::string& name) const { return (path / name).string(); }
};

TEST(Seeds, EachSeedGivesARunOfItsOwnAndTheSameSeedTheSameBytes) {
  const std::string options = "--events 1500 --ants 4";
  const std::string unseeded = traceOf(options);
  std::vector<std::string> traces;
  for (const char* seed : {"0", "1", "42", "9223372036854775807"}) {
    const std::string trace = traceOf(options + " --seed " + seed);
    EXPECT_EQ(trace, traceOf(options + " --seed " + seed)) << seed;
    EXPECT_NE(trace, unseeded) << seed;
    for (const std::string& other : traces) EXPECT_NE(trace, other) << seed;
    traces.push_back(trace);
  }
  // The food layout moves with the seed too: the first bad item is found elsewhere.
  EXPECT_NE(summaryOf("--events 400 --seed 5")["bad_left"],
            summaryOf("--events 400 --seed 6")["bad_left"]);
}

TEST(JsonSummary, TellsTheRunItReplaces) {
  const std::string options = "--events 3000 --ants 5 --good-smell 0.1 --seed 3";
  const json summary = summaryOf(options);
  ASSERT_TRUE(summary.is_object());
  std::vector<std::string> keys;
  for (const auto& item : summary.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"version", "parameters", "seed", "events", "time",
                                            "good_left", "bad_left", "good_home", "bad_away",
                                            "ants_by_state", "clear_time", "wall_seconds",
                                            "trace_hash"}));
  const json& parameters = summary["parameters"];
  EXPECT_EQ(parameters["ants"], 5);
  EXPECT_EQ(parameters["good-smell"], 0.1);
  EXPECT_EQ(parameters["max-turn"], 0.5235987755982988);
  EXPECT_EQ(parameters["events"], 3000);
  EXPECT_EQ(parameters.size(), 11u);
  EXPECT_EQ(summary["seed"], 3);
  EXPECT_EQ(summary["events"], 3000);

  // The hash is that of the trace the same run prints, and the time its last line's.
  const std::string trace = traceOf(options);
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv1a(trace)));
  EXPECT_EQ(summary["trace_hash"], hash);
  const std::size_t lastLine = trace.rfind('\n', trace.size() - 2) + 1;
  EXPECT_EQ(summary["time"].get<double>(), std::stod(trace.substr(lastLine)));

  // The end line of the same run counts the same food left.
  const std::string end = formixRun(options).out;
  EXPECT_EQ(end.substr(0, end.find('\n')), "# end 3000 good=" + summary["good_left"].dump() +
                                               " bad=" + summary["bad_left"].dump());
  std::uint64_t ants = 0;
  for (const auto& item : summary["ants_by_state"].items())
    ants += item.value().get<std::uint64_t>();
  EXPECT_EQ(ants, 5u);
}

TEST(JsonSummary, TheDefaultRunBringsEverythingHome) {
  const json summary = summaryOf("--events 20000");
  EXPECT_EQ(summary["seed"], nullptr);
  EXPECT_EQ(summary["good_home"], 10);
  EXPECT_EQ(summary["bad_away"], 20);
  EXPECT_EQ(summary["good_left"], 0);
  EXPECT_TRUE(summary["clear_time"].is_number());
  EXPECT_LT(summary["clear_time"].get<double>(), summary["time"].get<double>());
  // With nothing laid out and no ant, nothing runs and the field is clear at once.
  const json empty = summaryOf("--ants 0 --good 0 --bad -2");
  EXPECT_EQ(empty["events"], 0);
  EXPECT_EQ(empty["clear_time"], 0.0);
  EXPECT_EQ(empty["trace_hash"], "cbf29ce484222325");
}

TEST(Series, ARowEveryTSecondsShowsTheColonyAfterTheEventsDueByThen) {
  TemporaryDirectory directory;
  const std::string series = directory.file("series.csv");
  const std::string options = "--events 2500 --ants 3 --seed 11";
  const json summary = summaryOf(options + " --series " + series + " --series-every 7.5");
  const std::vector<std::string> rows = linesOf(fileText(series));
  ASSERT_GT(rows.size(), 10u);
  EXPECT_EQ(rows[0],
            "time,events,good_left,bad_left,good_home,bad_away,foraging,reporting_good_food,"
            "carrying_good_food,carrying_bad_food,returning_empty");
  std::vector<double> traceTimes;
  for (const std::string& line : linesOf(traceOf(options))) traceTimes.push_back(std::stod(line));

  std::uint64_t previousGoodLeft = 10;
  for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
    std::vector<double> field;
    std::size_t at = 0;
    for (std::size_t comma; (comma = rows[k + 1].find(',', at)) != std::string::npos;
         at = comma + 1)
      field.push_back(std::stod(rows[k + 1].substr(at, comma - at)));
    field.push_back(std::stod(rows[k + 1].substr(at)));
    ASSERT_EQ(field.size(), 11u) << rows[k + 1];
    EXPECT_EQ(field[0], static_cast<double>(k) * 7.5);
    const auto due = static_cast<double>(
        std::upper_bound(traceTimes.begin(), traceTimes.end(), field[0]) - traceTimes.begin());
    EXPECT_EQ(field[1], due) << rows[k + 1];
    EXPECT_EQ(field[6] + field[7] + field[8] + field[9] + field[10], 3.0);
    EXPECT_LE(field[2], static_cast<double>(previousGoodLeft));
    EXPECT_LE(field[2] + field[4], 10.0);
    EXPECT_LE(field[3] + field[5], 20.0);
    previousGoodLeft = static_cast<std::uint64_t>(field[2]);
  }
  // Rows stop at the time the run reached.
  const double last = std::stod(rows.back());
  EXPECT_LE(last, summary["time"].get<double>());
  EXPECT_GT(last + 7.5, summary["time"].get<double>());
}

TEST(Series, ARunKilledMidwayKeepsTheRowsItWrote) {
  TemporaryDirectory directory;
  const std::string series = directory.file("series.csv");
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl(FORMIX_RUN_PATH, FORMIX_RUN_PATH, "--events", "1000000000000", "--ants", "50",
            "--series", series.c_str(), "--series-every", "0.5", nullptr);
    ::_exit(127);
  }
  std::string text;
  for (int i = 0; i < 200 && linesOf(text).size() < 20; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    text = fileText(series);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  text = fileText(series);
  ASSERT_GE(linesOf(text).size(), 20u);
  EXPECT_EQ(text.back(), '\n');
  for (const std::string& row : linesOf(text))
    EXPECT_EQ(std::count(row.begin(), row.end(), ','), 10) << row;
}

TEST(ExperimentOptions, BadValuesAreOneLineAndExitCodeTwo) {
  TemporaryDirectory directory;
  const std::string cases[] = {"--seed -1",
                               "--seed 9223372036854775808",
                               "--seed x",
                               "--seed ''",
                               "--summary xml",
                               "--series-every 0",
                               "--series-every -1",
                               "--series ''",
                               "--series " + directory.file("no/such/dir.csv")};
  for (const std::string& arguments : cases) {
    const ProgramOutput run = formixRun(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_EQ(run.out.rfind("formix-run: ", 0), 0u) << arguments << ": " << run.out;
    EXPECT_EQ(linesOf(run.out).size(), 1u) << run.out;
  }
}

}  // namespace
