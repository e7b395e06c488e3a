#include "shell/runtime_folder.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Removes the folder when the program exits, whichever way exit() is reached.
class FolderRemovedAtExit {
 public:
  explicit FolderRemovedAtExit(std::string path) : path_(std::move(path)) {}
  ~FolderRemovedAtExit() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  FolderRemovedAtExit(const FolderRemovedAtExit&) = delete;
  FolderRemovedAtExit& operator=(const FolderRemovedAtExit&) = delete;

 private:
  std::string path_;
};

}  // namespace

void usePrivateRuntimeFolderUnlessOneIsSet() {
  if (const char* set = std::getenv("XDG_RUNTIME_DIR"); set && *set) return;
  const char* temporary = std::getenv("TMPDIR");
  std::string path =
      std::string(temporary && *temporary ? temporary : "/tmp") + "/formix-runtime-XXXXXX";
  // Without it the toolkit falls back as it always did, with its warning.
  if (!::mkdtemp(path.data())) return;
  ::setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
  static const FolderRemovedAtExit folder(path);
}
