#include "platform/dos/append_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "program_run.h"

namespace {

using dos::AppendFile;

class AppendFileTest : public ::testing::Test {
 protected:
  std::string pipe() const {
    const std::string path = folder.path() + "/pipe";
    ::mkfifo(path.c_str(), 0600);
    return path;
  }
  dos::testing::TemporaryFolder folder;
};

TEST_F(AppendFileTest, AppendsToWhatTheFileHolds) {
  const std::string path = folder.write("record", "first\n");
  std::string error;
  auto file = AppendFile::open(path, error);
  ASSERT_TRUE(file) << error;
  EXPECT_TRUE(file->append("second\n", error)) << error;
  EXPECT_TRUE(file->close(error)) << error;
  EXPECT_EQ(folder.read("record"), "first\nsecond\n");
}

TEST_F(AppendFileTest, APipeWithoutAReaderIsRefusedAtOnce) {
  std::string error;
  EXPECT_FALSE(AppendFile::open(pipe(), error));
  EXPECT_EQ(error, "no program reads from the pipe");
}

TEST_F(AppendFileTest, APipeIsWrittenWhileItsReaderStays) {
  const std::string path = pipe();
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string error;
  auto file = AppendFile::open(path, error);
  ASSERT_TRUE(file) << error;
  EXPECT_TRUE(file->append("raw:01\n", error)) << error;
  char text[16] = {};
  EXPECT_EQ(::read(reader, text, sizeof text), 7);
  EXPECT_STREQ(text, "raw:01\n");

  // The reader goes: the append fails, and SIGPIPE neither ends this process
  // nor stays pending.
  ::close(reader);
  EXPECT_FALSE(file->append("raw:10\n", error));
  EXPECT_EQ(error, "Broken pipe");
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

TEST_F(AppendFileTest, AFullDeviceFailsTheAppendWithItsReason) {
  std::string error;
  auto file = AppendFile::open("/dev/full", error);
  ASSERT_TRUE(file) << error;
  EXPECT_FALSE(file->append("raw:1\n", error));
  EXPECT_EQ(error, "No space left on device");
}

}  // namespace
