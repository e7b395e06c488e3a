// A file that is written under a temporary name in the folder of its final
// name and renamed into place when it is whole, so the final name never holds
// half a file. Unless committed, the temporary file is removed again.
#pragma once

#include <string>

class PendingFile {
 public:
  PendingFile() = default;
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Makes an empty temporary file beside `finalPath`; false with the reason.
  [[nodiscard]] bool create(const std::string& finalPath, std::string& error);
  [[nodiscard]] const std::string& temporaryPath() const { return temporary_; }
  // Renames the temporary file to the final name; false with the reason.
  [[nodiscard]] bool commit(std::string& error);

 private:
  void discard();

  std::string final_;
  std::string temporary_;  // empty when there is none (any more)
};
