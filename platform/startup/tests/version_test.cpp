// What the programs answer to --version.
#include "platform/startup/version.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(Version, IsTheGnuFirstLineThenTheRevision) {
  const std::string release = startup::releaseVersion();
  const std::string revision = startup::sourcesRevision();
  ASSERT_FALSE(release.empty());
  ASSERT_FALSE(revision.empty());
  const std::string expected =
      "magcard (formix) " + release + "\n" +
      (revision == "unknown" ? "" : "built from revision " + revision + "\n");
  EXPECT_EQ(startup::versionText("magcard"), expected);
}

TEST(Version, IsAskedForByTheWordAlone) {
  const struct {
    std::vector<const char*> words;
    bool asks;
  } cases[] = {
      {{"heapdemo", "--version"}, true},        {{"heapdemo"}, false},
      {{"heapdemo", "--version", "l2"}, false}, {{"heapdemo", "-v"}, false},
      {{"heapdemo", "--VERSION"}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(startup::asksForVersion(static_cast<int>(c.words.size()), c.words.data()), c.asks)
        << c.words.size();
}

TEST(VersionDeathTest, AnOutputThatDoesNotTakeItIsSaidInOneLine) {
  EXPECT_EXIT(
      {
        if (!std::freopen("/dev/full", "w", stdout)) std::exit(9);
        std::exit(startup::writeVersion("chipcard") ? 0 : 1);
      },
      testing::ExitedWithCode(1),
      "^chipcard: cannot write the version: No space left on device\n$");
}

}  // namespace
