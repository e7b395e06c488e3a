// A file written whole under its name or not at all: the bytes go to a new
// file beside it, which takes the name once every byte is written and closed.
// Until then a file of that name stays as it was.
#pragma once

#include <string>
#include <string_view>

class WholeFile {
 public:
  // The system's permission mask, read once before any thread writes.
  static void learnPermissionMask();
  // The permissions a new file is given: 0666 less the mask.
  [[nodiscard]] static unsigned filePermissions();

  explicit WholeFile(std::string path) : path_(std::move(path)) {}
  ~WholeFile();  // removes the new file unless it took the name
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;
  WholeFile(WholeFile&& other) noexcept;

  // Writes the bytes to the new file; false with the system's reason.
  [[nodiscard]] bool write(std::string_view bytes, std::string& error);
  // Gives the new file the name; false with the system's reason.
  [[nodiscard]] bool commit(std::string& error);

  // The new file, once `write` made it: for bytes that another program writes.
  [[nodiscard]] const std::string& temporaryPath() const { return temporary_; }

 private:
  std::string path_;
  std::string temporary_;  // empty: none made, or it took the name
};
