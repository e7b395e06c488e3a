// The plain reading of the model and formix-run write the same trace and end
// lines, byte for byte: the benchmarks' yardstick computes what the program
// computes, and each reading checks the other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/program_run.h"

namespace {

using Words = std::vector<std::string>;

std::string outputOf(const std::string& program, const Words& arguments) {
  const test_support::ProgramRun run = test_support::runProgram(program, arguments, {});
  EXPECT_EQ(run.exitCode, 0) << program << ": " << run.errors;
  EXPECT_EQ(run.errors, "");
  return run.output;
}

TEST(PlainColony, WritesTheTraceAndEndLinesOfFormixRun) {
  const std::vector<Words> colonies = {
      {},
      {"--ants", "3", "--delay", "1.5"},
      {"--ants", "3", "--delay", "0"},
      {"--ants", "-4", "--good", "-1", "--bad", "-32768", "--delay", "-2"},
      {"--bad-smell", "0", "--good-smell", "0"},
      {"--ants", "1000", "--delay", "0.001", "--seed", "7"},
      {"--ants", "40", "--good", "300", "--bad", "600", "--good-smell", "0.3", "--walk-width",
       "0.05", "--turn-chance", "0.9", "--max-turn", "1.5", "--search", "0.5"},
  };
  for (const Words& colony : colonies) {
    Words arguments = {"--trace", "--events", "100000"};
    arguments.insert(arguments.end(), colony.begin(), colony.end());
    const std::string expected = outputOf(FORMIX_RUN_PATH, arguments);
    ASSERT_NE(expected.find("# end"), std::string::npos);
    EXPECT_TRUE(outputOf(PLAIN_COLONY_PATH, arguments) == expected)
        << "the traces part for:" << [&] {
             std::string words;
             for (const std::string& word : colony) words += " " + word;
             return words;
           }();
  }
}

}  // namespace
