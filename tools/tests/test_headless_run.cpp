#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct Result {
  std::string out;
  int exitCode;
};

// Runs the built driver with `arguments`; standard error joins the output.
Result runDriver(const std::string& arguments) {
  const std::string command = std::string(FORMIX_RUN_PATH) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  Result result{"", -1};
  if (!pipe) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::size_t lineCount(const std::string& text) {
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

TEST(HeadlessRun, TraceIsOneLinePerEventAndRepeatsByteForByte) {
  const Result first = runDriver("--trace --events 3000 --ants 5 --delay 0.25");
  const Result second = runDriver("--trace --events 3000 --ants 5 --delay 0.25");
  ASSERT_EQ(first.exitCode, 0);
  EXPECT_EQ(first.out, second.out);
  EXPECT_EQ(lineCount(first.out), 3001u);
  EXPECT_EQ(first.out.substr(first.out.rfind("# end")).substr(0, 11), "# end 3000 ");
  // The first event is the first ant's first step at time 0.
  EXPECT_EQ(first.out.substr(0, 16), "0 ANI DSAnt[1] -");
}

TEST(HeadlessRun, EndLineCountsWhatIsLeft) {
  const Result result = runDriver("--events 0");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "# end 0 good=10 bad=20\n");
  const Result empty = runDriver("--ants 0 --good -3 --bad 0 --events 50");
  EXPECT_EQ(empty.out, "# end 0 good=0 bad=0\n");  // nothing pending: stops at once
}

TEST(HeadlessRun, AHugeColonyRunsWithoutFailure) {
  const Result result = runDriver("--ants 10000 --delay 0.001 --events 200000");
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(result.out.substr(0, 12), "# end 200000");
}

TEST(HeadlessRun, BadOptionsAreOneLineErrorsWithExitCodeTwo) {
  for (const char* arguments : {"--ants 40000", "--bogus", "--delay nan", "--events"}) {
    const Result result = runDriver(arguments);
    EXPECT_EQ(result.exitCode, 2) << arguments;
    EXPECT_EQ(lineCount(result.out), 1u) << result.out;
    EXPECT_EQ(result.out.rfind("formix-run: --", 0), 0u) << result.out;
  }
  const Result help = runDriver("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--turn-chance"), std::string::npos);
}

}  // namespace
