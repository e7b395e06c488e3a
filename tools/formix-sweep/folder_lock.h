// A sweep's hold on its folder while it runs, writes or merges there: an
// exclusive flock on DIR/sweep.lock, which names the process that holds it.
// A second sweep into the same folder is refused at once, so no run is made
// twice and no row is written twice. The lock goes with the process, however
// it ends; the runs it starts do not inherit it.
#pragma once

#include <string>

class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock of the folder at `path`, which exists, for `command`
  // (what the holder does, for the message of one refused). False with one
  // line naming the holder when another process has it.
  bool take(const std::string& path, const std::string& command, std::string& error);

 private:
  int fd_ = -1;
};
