#include "shell/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// Whether `path` is, or now is, a folder that only this user may enter.
bool isOwnPrivateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) == 0) return true;
  if (errno != EEXIST) return false;
  // lstat, not stat: a link someone put there leads elsewhere.
  struct stat folder {};
  if (::lstat(path.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode) ||
      folder.st_uid != ::geteuid())
    return false;
  return (folder.st_mode & 0777) == 0700 || ::chmod(path.c_str(), 0700) == 0;
}

}  // namespace

void useOwnRuntimeFolderUnlessOneIsSet() {
  if (const char* set = std::getenv("XDG_RUNTIME_DIR"); set && *set) return;
  const char* temporary = std::getenv("TMPDIR");
  const std::string path = std::string(temporary && *temporary ? temporary : "/tmp") +
                           "/formix-runtime-" + std::to_string(::geteuid());
  if (isOwnPrivateFolder(path)) ::setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
}
