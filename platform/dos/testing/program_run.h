#pragma once

#include <string>
#include <vector>

namespace dos::testing {

struct ProgramRun {
    int exitCode = -1;
    std::string output;  // standard output
    std::string errors;  // standard error
};

// Runs `program` with `arguments`, the given standard input and this process's
// environment, less every CHIPCARD_* and MAGCARD_* variable, plus `environment`
// ("NAME=VALUE" entries). Waits for it to end.
[[nodiscard]] ProgramRun runProgram(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::vector<std::string>& environment,
                                    const std::string& input = {});

// This process's environment less every CHIPCARD_* and MAGCARD_* variable,
// plus `environment`: what runProgram hands to the program.
[[nodiscard]] std::vector<std::string> programEnvironment(const std::vector<std::string>& environment);

// A fresh folder that is removed with everything in it at the end of its scope.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }
    // Writes `content` into the file `name` in the folder and returns its path.
    std::string write(const std::string& name, const std::string& content) const;
    [[nodiscard]] std::string read(const std::string& name) const;

private:
    std::string path_;
};

}  // namespace dos::testing
