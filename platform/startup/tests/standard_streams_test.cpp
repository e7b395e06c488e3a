#include "platform/startup/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

// Whether `fd` fails as a closed descriptor would, in the direction it is used in.
bool failsAsClosed(int fd) {
  char byte = 'x';
  const ssize_t result = fd == STDIN_FILENO ? ::read(fd, &byte, 1) : ::write(fd, &byte, 1);
  return result < 0 && errno == EBADF;
}

// Runs in a child of its own, since it closes descriptors of the process.
[[noreturn]] void closeThenOpen(const std::vector<int>& closed) {
  struct stat before[3]{};
  for (int fd = 0; fd <= 2; ++fd) ::fstat(fd, &before[fd]);
  for (const int fd : closed) ::close(fd);
  startup::openClosedStandardStreams();
  bool sound = ::open("/dev/null", O_RDONLY) > STDERR_FILENO;  // no file takes 0 to 2
  for (int fd = 0; fd <= 2; ++fd) {
    struct stat now {};
    const bool wasClosed = std::find(closed.begin(), closed.end(), fd) != closed.end();
    sound = sound && ::fstat(fd, &now) == 0;
    if (wasClosed)
      sound = sound && failsAsClosed(fd);
    else
      sound = sound && now.st_ino == before[fd].st_ino && now.st_dev == before[fd].st_dev;
  }
  std::_Exit(sound ? 0 : 1);
}

TEST(StandardStreamsDeathTest, ClosedOnesAreTakenAndStillFailAsClosed) {
  for (const auto& closed : {std::vector<int>{0, 1, 2}, {1}, {0, 2}, {}})
    EXPECT_EXIT(closeThenOpen(closed), testing::ExitedWithCode(0), "") << closed.size();
}

}  // namespace
