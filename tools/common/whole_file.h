// A file written whole under its name or not at all: the bytes go to a new
// file of its own beside it, which takes the name once every byte is written
// and on the disk; the new name goes to the disk too. Until then a file of that
// name stays as it was, also through a crash of the machine. Files written by
// the thousand (frames) may leave the disk to the system: a crash may then
// lose the last of them.
#pragma once

#include <string>
#include <string_view>

class WholeFile {
 public:
  // The system's permission mask, read once before any thread writes.
  static void learnPermissionMask();
  // The permissions a new file is given: 0666 less the mask.
  [[nodiscard]] static unsigned filePermissions();

  // Whether the file and its name go to the disk before `commit` answers.
  enum class Sync { onDisk, left };

  explicit WholeFile(std::string path, Sync sync = Sync::onDisk)
      : path_(std::move(path)), sync_(sync) {}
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
  Sync sync_;
  std::string temporary_;  // empty: none made, or it took the name
};
