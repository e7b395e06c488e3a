#pragma once

#include <string>

namespace test_support {

// A fresh folder under the system's temporary folder, removed with everything
// in it at the end of its scope.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  [[nodiscard]] const std::string& path() const { return path_; }
  // Writes `content` into the file `name` in the folder and returns its path.
  std::string write(const std::string& name, const std::string& content) const;
  // The content of the file `name` in the folder; empty when there is none.
  [[nodiscard]] std::string read(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace test_support
