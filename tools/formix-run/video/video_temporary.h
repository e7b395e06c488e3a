// The file FFmpeg writes a video into, hidden beside the video's name as
// ".NAME.formix-run.XXXXXX" (NAME shortened, with a hash of the whole, where
// the folder's names cannot be that long), and locked for as long as this
// program lives. So the next run for the same name can tell a temporary whose
// writer was killed (SIGKILL leaves it behind, full size) from one that a live
// run still writes, and removes it. The file takes the video's name once the
// video is whole; until then a file of that name stays as it was.
#pragma once

#include <string>

class VideoTemporary {
 public:
  explicit VideoTemporary(std::string target) : target_(std::move(target)) {}
  ~VideoTemporary();  // removes the file unless it took the name
  VideoTemporary(const VideoTemporary&) = delete;
  VideoTemporary& operator=(const VideoTemporary&) = delete;

  // Removes the stale temporaries of the same name and makes an empty one;
  // false with the system's reason.
  [[nodiscard]] bool make(std::string& error);
  // The file, once made.
  [[nodiscard]] const std::string& path() const { return path_; }
  // Gives the file the video's name; false with the system's reason.
  [[nodiscard]] bool commit(std::string& error);

  // What every temporary of `target` begins with, in its folder.
  [[nodiscard]] static std::string prefixFor(const std::string& target);

 private:
  void removeStale(const std::string& folder, const std::string& prefix) const;

  std::string target_;
  std::string path_;  // empty: none made, or it took the name
  int lock_ = -1;     // the file, held open and locked
};
