// The runtime folder formix names for the toolkit when the session names none.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "shell/runtime_folder.h"
#include "testing/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// In a child, as formix starts: with TMPDIR at `temporary` and XDG_RUNTIME_DIR
// as `variable` (unset when null), says on the standard error stream whether
// the user's folder came to be named, and its mode then.
void startWith(const std::string& temporary, const char* variable) {
  ::setenv("TMPDIR", temporary.c_str(), 1);
  if (variable)
    ::setenv("XDG_RUNTIME_DIR", variable, 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
  useOwnRuntimeFolderUnlessOneIsSet();
  const std::string folder = temporary + "/formix-runtime-" + std::to_string(::geteuid());
  const char* named = std::getenv("XDG_RUNTIME_DIR");
  struct stat info {};
  const bool exists = ::lstat(folder.c_str(), &info) == 0;
  std::fprintf(stderr, "%s %o\n",
               named && folder == named ? "named"
               : named                  ? named
                                        : "unset",
               exists ? info.st_mode & 0777 : 0u);
  std::exit(0);
}

TEST(RuntimeFolderDeathTest, TheUsersOwnPrivateFolderIsNamedAndOthersAreNot) {
  const std::string own = "formix-runtime-" + std::to_string(::geteuid());
  const struct {
    const char* name;
    std::function<void(const fs::path& folder)> before;
    const char* variable;
    const char* said;
  } cases[] = {
      {"no folder yet", [](const fs::path&) {}, nullptr, "^named 700\n$"},
      {"an empty variable", [](const fs::path&) {}, "", "^named 700\n$"},
      {"the folder of an earlier start", [](const fs::path& f) { ::mkdir(f.c_str(), 0700); },
       nullptr, "^named 700\n$"},
      {"the user's folder open to others", [](const fs::path& f) { ::mkdir(f.c_str(), 0755); },
       nullptr, "^named 700\n$"},
      {"a link to a folder",
       [](const fs::path& f) {
         fs::create_directory(f.parent_path() / "elsewhere");
         fs::create_directory_symlink(f.parent_path() / "elsewhere", f);
       },
       nullptr, "^unset "},
      {"a file", [](const fs::path& f) { std::ofstream(f) << "x"; }, nullptr, "^unset "},
      {"a folder the session names", [](const fs::path&) {}, "/run/user/4711",
       "^/run/user/4711 0\n$"},
  };
  for (const auto& c : cases) {
    const test_support::TemporaryFolder temporary;
    c.before(fs::path(temporary.path()) / own);
    EXPECT_EXIT(startWith(temporary.path(), c.variable), testing::ExitedWithCode(0), c.said)
        << c.name;
  }
}

TEST(RuntimeFolderDeathTest, AnotherUsersFolderIsNotUsed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
  const test_support::TemporaryFolder temporary;
  const fs::path folder = fs::path(temporary.path()) / "formix-runtime-0";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  EXPECT_EXIT(startWith(temporary.path(), nullptr), testing::ExitedWithCode(0), "^unset 700\n$");
}

}  // namespace
