// The child starter, on programs every system has.
#include "platform/process/child_start.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

namespace {

// The child's standard output, once it has ended, and its exit code.
struct Ended {
  std::string output;
  int exitCode = -1;
};

Ended runToEnd(ChildSetup setup) {
  int ends[2];
  EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  setup.descriptors.place(ends[1], STDOUT_FILENO);
  const ChildStart started = startChild(setup);
  ::close(ends[1]);
  Ended ended;
  char buffer[4096];
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
    ended.output.append(buffer, static_cast<std::size_t>(n));
  ::close(ends[0]);
  int status = 0;
  if (started.pid > 0 && ::waitpid(started.pid, &status, 0) == started.pid && WIFEXITED(status))
    ended.exitCode = WEXITSTATUS(status);
  return ended;
}

// The hexadecimal mask of a "NAME:\tMASK" line of /proc/self/status.
unsigned long long maskOf(const std::string& status, const std::string& name) {
  const std::size_t at = status.find(name + ":\t");
  return at == std::string::npos ? ~0ULL
                                 : std::stoull(status.substr(at + name.size() + 2), nullptr, 16);
}

unsigned long long bitOf(int signal) { return 1ULL << (signal - 1); }

TEST(ChildStart, TellsAtOnceWhyTheProgramCouldNotRun) {
  const struct {
    ChildSetup setup;
    int error;
  } cases[] = {
      {{{"no-such-program-anywhere"}, {}, {}, {}, false, false, {}}, ENOENT},
      {{{"/nonexistent/program"}, {}, {}, {}, false, false, {}}, ENOENT},
      {{{"/bin/true"}, {}, {}, std::string("/nonexistent/folder"), false, false, {}}, ENOENT},
      {{{"/etc/passwd"}, {}, {}, {}, false, false, {}}, EACCES},  // not executable
  };
  for (const auto& c : cases) {
    const ChildStart started = startChild(c.setup);
    EXPECT_EQ(started.pid, -1) << c.setup.words.front();
    EXPECT_TRUE(started.programFailed) << c.setup.words.front();
    EXPECT_EQ(started.error, c.error) << c.setup.words.front();
  }
  ChildSetup badFile{{"/bin/true"}, {}, {}, {}, false, false, {}};
  badFile.descriptors.open(STDIN_FILENO, "/nonexistent/input", O_RDONLY);
  EXPECT_EQ(startChild(badFile).error, ENOENT);
}

TEST(ChildStart, GivesEverySignalItsDefaultUnblockedAndKeepsAnIgnoredSigxfszOnlyWhenAsked) {
  const auto previousPipe = std::signal(SIGPIPE, SIG_IGN);
  const auto previousFileSize = std::signal(SIGXFSZ, SIG_IGN);
  sigset_t blocked, previousMask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  ::sigprocmask(SIG_BLOCK, &blocked, &previousMask);
  for (const bool keep : {false, true}) {
    ChildSetup setup{{"cat", "/proc/self/status"}, {}, {}, {}, keep, false, {}};
    const Ended ended = runToEnd(setup);
    EXPECT_EQ(ended.exitCode, 0);
    EXPECT_EQ(maskOf(ended.output, "SigIgn"), keep ? bitOf(SIGXFSZ) : 0) << ended.output;
    EXPECT_EQ(maskOf(ended.output, "SigBlk"), 0u);
  }
  ::sigprocmask(SIG_SETMASK, &previousMask, nullptr);
  std::signal(SIGXFSZ, previousFileSize);
  std::signal(SIGPIPE, previousPipe);
}

TEST(ChildStart, RunsInAGroupOfItsOwnWithItsEnvironmentAndFolder) {
  ChildSetup setup{{"/bin/sh", "-c",
                    "read -r _ _ _ _ group _ < /proc/$$/stat; echo $group; "
                    "echo \"$WORD\"; pwd"},
                   std::vector<std::string>{"WORD=eins", "PATH=/usr/bin:/bin"},
                   {},
                   std::string("/"),
                   false,
                   false,
                   {}};
  const Ended ended = runToEnd(setup);
  ASSERT_EQ(ended.exitCode, 0);
  const std::size_t lineEnd = ended.output.find('\n');
  EXPECT_NE(std::stol(ended.output.substr(0, lineEnd)), ::getpgrp());
  EXPECT_EQ(ended.output.substr(lineEnd + 1), "eins\n/\n");
}

}  // namespace
