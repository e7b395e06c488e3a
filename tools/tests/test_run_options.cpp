#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/common/run_options.h"
#include "tools/tests/parsed_words.h"

namespace {

using tooltest::ParsedWords;
using tooltest::parseWords;

TEST(RunOptions, DefaultsAndEveryOption) {
  const ParsedWords none = parseWords({});
  EXPECT_TRUE(none.error.empty());
  EXPECT_EQ(none.options.events, 1000u);
  EXPECT_FALSE(none.options.trace);
  EXPECT_FALSE(none.options.parameter("ants"));

  const ParsedWords all = parseWords({"--events",
                                      "0",
                                      "--ants",
                                      "-32768",
                                      "--good",
                                      "+7",
                                      "--bad",
                                      "32767",
                                      "--delay",
                                      "-.5",
                                      "--bad-smell",
                                      "1e-2",
                                      "--good-smell",
                                      "0.",
                                      "--max-turn",
                                      "1E6",
                                      "--walk-width",
                                      "3",
                                      "--turn-chance",
                                      "0.37",
                                      "--search",
                                      "-1e+0",
                                      "--trace",
                                      "--frames",
                                      "out",
                                      "--every",
                                      "25",
                                      "--size",
                                      "4096x1",
                                      "--workers",
                                      "3"});
  ASSERT_TRUE(all.error.empty()) << all.error;
  const RunOptions& o = all.options;
  EXPECT_EQ(o.events, 0u);
  EXPECT_EQ(*o.parameter("ants"), -32768);
  EXPECT_EQ(*o.parameter("good"), 7);
  EXPECT_EQ(*o.parameter("bad"), 32767);
  EXPECT_EQ(*o.parameter("delay"), -0.5);
  EXPECT_EQ(*o.parameter("bad-smell"), 0.01);
  EXPECT_EQ(*o.parameter("good-smell"), 0.0);
  EXPECT_EQ(*o.parameter("max-turn"), 1e6);
  EXPECT_EQ(*o.parameter("walk-width"), 3.0);
  EXPECT_EQ(*o.parameter("turn-chance"), 0.37);
  EXPECT_EQ(*o.parameter("search"), -1.0);
  EXPECT_TRUE(o.trace);
  EXPECT_EQ(o.framesDirectory, "out");
  EXPECT_EQ(o.every, 25u);
  EXPECT_EQ(o.workers, 3u);
  EXPECT_EQ(none.options.workers, WorkerPool::spareCores());
  EXPECT_EQ(*o.width, 4096);
  EXPECT_EQ(*o.height, 1);
  EXPECT_EQ(none.options.every, 1u);
  EXPECT_FALSE(none.options.width);
  EXPECT_TRUE(none.options.framesDirectory.empty());
}

TEST(RunOptions, BadWordsAreRejectedNamingTheOption) {
  const struct {
    std::vector<const char*> words;
    const char* option;
  } cases[] = {
      {{"--ant", "3"}, "--ant"},        // no abbreviations
      {{"--ants"}, "--ants"},           // missing value
      {{"--ants", "32768"}, "--ants"},  // out of range
      {{"--good", "-32769"}, "--good"},
      {{"--bad", "1.5"}, "--bad"},
      {{"--bad", " 3"}, "--bad"},
      {{"--events", "-1"}, "--events"},
      {{"--events", "99999999999999999999"}, "--events"},
      {{"--delay", "inf"}, "--delay"},
      {{"--delay", "nan"}, "--delay"},
      {{"--delay", "0x10"}, "--delay"},
      {{"--delay", "1e7"}, "--delay"},
      {{"--delay", "1000000.5"}, "--delay"},
      {{"--search", "."}, "--search"},
      {{"--search", "1e"}, "--search"},
      {{"--search", ""}, "--search"},
      {{"--walk-width", "1,5"}, "--walk-width"},
      {{"--trace", "extra"}, "extra"},
      {{"--frames"}, "--frames"},
      {{"--frames", ""}, "--frames"},
      {{"--every", "0"}, "--every"},
      {{"--every", "-3"}, "--every"},
      {{"--every", "+-3"}, "--every"},
      {{"--workers", "0"}, "--workers"},
      {{"--workers", "1025"}, "--workers"},
      {{"--events", ""}, "--events"},  // empty values are bad values
      {{"--every", ""}, "--every"},
      {{"--ants", "--trace"}, "--ants"},  // the next option is no value
      {{"--frames", "--trace"}, "--frames"},
      {{"--delay", "1e400"}, "--delay"},
      {{"--size", "0x10"}, "--size"},
      {{"--size", "4097x10"}, "--size"},
      {{"--size", "10x"}, "--size"},
      {{"--size", "x10"}, "--size"},
      {{"--size", "10X10"}, "--size"},
      {{"--size", "+10x10"}, "--size"},
      {{"--size", "10x10x10"}, "--size"},
  };
  for (const auto& c : cases) {
    const ParsedWords parsed = parseWords(c.words);
    EXPECT_NE(parsed.error.find(c.option), std::string::npos) << c.option << ": " << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
  }
}

// One rule for every count and one for every real, whatever the option.
TEST(RunOptions, CountsAndRealsFollowOneRuleEach) {
  const ParsedWords signs = parseWords(
      {"--events", "+12", "--every", "+1", "--ants", "-0", "--good", "+0", "--bad", "007"});
  ASSERT_TRUE(signs.error.empty()) << signs.error;
  EXPECT_EQ(signs.options.events, 12u);
  EXPECT_EQ(signs.options.every, 1u);
  EXPECT_EQ(*signs.options.parameter("ants"), 0);
  EXPECT_EQ(*signs.options.parameter("bad"), 7);
  EXPECT_TRUE(parseWords({"--events", "-0"}).error.empty());
  const ParsedWords reals =
      parseWords({"--delay", "+.5", "--search", "1e-400", "--max-turn", "-1E+2"});
  ASSERT_TRUE(reals.error.empty()) << reals.error;
  EXPECT_EQ(*reals.options.parameter("delay"), 0.5);
  EXPECT_EQ(*reals.options.parameter("search"), 0.0);  // too small to tell from zero
  EXPECT_EQ(*reals.options.parameter("max-turn"), -100.0);
  // A value that begins with a single minus is a value, also for a directory.
  EXPECT_EQ(parseWords({"--frames", "-x"}).options.framesDirectory, "-x");
}

// Every option with a value takes it after an equals sign too; a flag takes none.
TEST(RunOptions, ValuesMayBeAttachedWithAnEqualsSign) {
  const ParsedWords attached =
      parseWords({"--events=7", "--ants=-3", "--walk-width=0.5", "--frames=out", "--view=0,0,1,1"});
  ASSERT_TRUE(attached.error.empty()) << attached.error;
  EXPECT_EQ(attached.options.events, 7u);
  EXPECT_EQ(*attached.options.parameter("ants"), -3);
  EXPECT_EQ(*attached.options.parameter("walk-width"), 0.5);
  EXPECT_EQ(attached.options.framesDirectory, "out");
  EXPECT_EQ(parseWords({"--frames="}).error, "--frames: the directory name is empty");
  EXPECT_EQ(parseWords({"--ants=x"}).error, "--ants: 'x' is not a count from -32768 to 32767");
  EXPECT_EQ(parseWords({"--trace=1"}).error, "--trace=1: unknown option (see --help)");
}

TEST(RunOptions, AMessageIsOneLineWithItsValueEscaped) {
  const ParsedWords parsed = parseWords({"--ants", "1\n2\x1b[31m"});
  EXPECT_EQ(parsed.error, "--ants: '1\\x0a2\\x1b[31m' is not a count from -32768 to 32767");
  EXPECT_EQ(parseWords({"--ev\tents"}).error, "--ev\\x09ents: unknown option (see --help)");
}

TEST(RunOptions, HelpNamesTheModelsOwnDefaults) {
  const std::string help = runUsage();
  for (const char* text : {"number of ants (default 2)", "(default 0.5235987755982988)",
                           "good food items (default 10)", "(default 0.0125)"})
    EXPECT_NE(help.find(text), std::string::npos) << text;
}

// A submitted task's future holds its answer or what it threw, in the order
// the tasks were handed in, with workers and without.
TEST(WorkerPool, SubmitAnswersEachTasksResultOrFailure) {
  for (const unsigned workers : {1u, 4u}) {
    WorkerPool pool(workers);
    std::vector<std::future<int>> answers;
    for (int i = 0; i < 20; ++i) answers.push_back(pool.submit([i] { return i * i; }));
    auto failing = pool.submit([]() -> int { throw std::runtime_error("no room"); });
    for (int i = 0; i < 20; ++i) EXPECT_EQ(answers[static_cast<std::size_t>(i)].get(), i * i);
    EXPECT_THROW(failing.get(), std::runtime_error);
  }
}

}  // namespace
