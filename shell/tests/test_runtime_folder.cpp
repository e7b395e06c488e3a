// The runtime folder formix makes for the toolkit when the session names none.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/runtime_folder.h"
#include "testing/temporary_folder.h"

namespace {

// In the child: whether XDG_RUNTIME_DIR names a folder in `temporary` that
// only this user may enter.
bool namesAPrivateFolderIn(const std::string& temporary) {
  const char* named = std::getenv("XDG_RUNTIME_DIR");
  struct stat info {};
  return named && std::string(named).rfind(temporary + "/formix-runtime-", 0) == 0 &&
         ::lstat(named, &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & 0777) == 0700 &&
         info.st_uid == ::getuid();
}

TEST(RuntimeFolderDeathTest, UnsetOrEmptyGetsAPrivateFolderThatIsGoneAtExit) {
  for (const bool empty : {false, true}) {
    test_support::TemporaryFolder temporary;
    EXPECT_EXIT(
        {
          ::setenv("TMPDIR", temporary.path().c_str(), 1);
          if (empty)
            ::setenv("XDG_RUNTIME_DIR", "", 1);
          else
            ::unsetenv("XDG_RUNTIME_DIR");
          usePrivateRuntimeFolderUnlessOneIsSet();
          const bool made = namesAPrivateFolderIn(temporary.path());
          // What the toolkit may leave there goes with it.
          if (made) std::ofstream(std::string(std::getenv("XDG_RUNTIME_DIR")) + "/lock") << "x";
          std::fprintf(stderr, "private folder %d\n", made);
          std::exit(0);
        },
        testing::ExitedWithCode(0), "private folder 1");
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path())) << "empty variable: " << empty;
  }
}

TEST(RuntimeFolderDeathTest, AFolderTheSessionNamesIsKept) {
  test_support::TemporaryFolder temporary;
  EXPECT_EXIT(
      {
        ::setenv("TMPDIR", temporary.path().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", "/run/user/4711", 1);
        usePrivateRuntimeFolderUnlessOneIsSet();
        std::fprintf(stderr, "named %s\n", std::getenv("XDG_RUNTIME_DIR"));
        std::exit(0);
      },
      testing::ExitedWithCode(0), "named /run/user/4711");
  EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
}

}  // namespace
