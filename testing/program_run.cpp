#include "testing/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "platform/process/child_start.h"
#include "testing/temporary_folder.h"

extern char** environ;

namespace test_support {

namespace {

bool isDeviceVariable(std::string_view entry) {
  return entry.starts_with("CHIPCARD_") || entry.starts_with("MAGCARD_");
}

// The name of a "NAME=VALUE" entry.
std::string_view nameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

bool named(std::string_view entry, const std::vector<std::string>& names) {
  return std::find(names.begin(), names.end(), nameOf(entry)) != names.end();
}

std::vector<std::string> programEnvironment(const std::vector<std::string>& environment,
                                            const std::vector<std::string>& unset) {
  std::vector<std::string> replaced = unset;
  for (const std::string& entry : environment) replaced.emplace_back(nameOf(entry));
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e)
    if (!isDeviceVariable(*e) && !named(*e, replaced)) entries.emplace_back(*e);
  entries.insert(entries.end(), environment.begin(), environment.end());
  return entries;
}

// A pipe whose ends are closed on exec and at the end of its scope.
class Pipe {
 public:
  Pipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    reading_ = ends[0];
    writing_ = ends[1];
  }
  ~Pipe() {
    closeReading();
    closeWriting();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  [[nodiscard]] bool open() const { return reading_ >= 0; }
  [[nodiscard]] int reading() const { return reading_; }
  [[nodiscard]] int writing() const { return writing_; }
  void closeReading() { closeEnd(reading_); }
  void closeWriting() { closeEnd(writing_); }

 private:
  static void closeEnd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  int reading_ = -1;
  int writing_ = -1;
};

struct Stream {
  int fd;
  std::string* text;
};

// Sends the interruption's signal the first time it is due.
class Interrupter {
 public:
  Interrupter(pid_t pid, const std::optional<Interruption>& interruption, bool& sent)
      : pid_(pid), interruption_(interruption), sent_(sent) {}

  [[nodiscard]] bool waiting() const { return interruption_ && !sent_; }
  void check(const std::string& output) {
    if (waiting() && interruption_->due(output)) sent_ = ::kill(pid_, interruption_->signal) == 0;
  }

 private:
  pid_t pid_;
  const std::optional<Interruption>& interruption_;
  bool& sent_;
};

// Reads the streams to their end and sends the interruption when it is due;
// kills the program's group when the patience runs out first.
void collect(pid_t pid, std::vector<Stream> streams, const RunConditions& conditions,
             ProgramRun& run) {
  constexpr int checkEveryMs = 10;
  const auto deadline = std::chrono::steady_clock::now() + conditions.patience;
  Interrupter interrupter(pid, conditions.interruption, run.interrupted);
  std::vector<pollfd> polled;
  for (const Stream& stream : streams) polled.push_back({stream.fd, POLLIN, 0});
  std::size_t open = streams.size();
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (!run.hung && left.count() <= 0) {
      ::kill(-pid, SIGKILL);
      run.hung = true;
    }
    int wait = run.hung ? -1 : static_cast<int>(left.count()) + 1;
    if (interrupter.waiting()) wait = wait < 0 ? checkEveryMs : std::min(wait, checkEveryMs);
    const int ready = ::poll(polled.data(), polled.size(), wait);
    for (std::size_t i = 0; ready > 0 && i < polled.size(); ++i) {
      if (polled[i].fd < 0 || polled[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(polled[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        streams[i].text->append(buffer, static_cast<std::size_t>(got));
      } else {
        polled[i].fd = -1;
        --open;
      }
    }
    interrupter.check(run.output);
  }
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment, const std::string& input,
                      const RunConditions& conditions) {
  const TemporaryFolder folder;
  const std::string inputFile = folder.write("input", input);
  ChildSetup setup;
  setup.words = {program};
  setup.words.insert(setup.words.end(), arguments.begin(), arguments.end());
  setup.environment = programEnvironment(environment, conditions.unsetVariables);
  setup.workingFolder = conditions.workingFolder;
  setup.fileSizeLimit = conditions.fileSizeLimit;

  ProgramRun run;
  Pipe output;
  Pipe errors;
  if (!output.open() || !errors.open()) return run;
  ChildDescriptors& descriptors = setup.descriptors;
  descriptors.open(STDIN_FILENO, conditions.inputFile.value_or(inputFile), O_RDONLY);
  if (conditions.outputFile)
    descriptors.open(STDOUT_FILENO, *conditions.outputFile, O_WRONLY | O_CREAT | O_TRUNC);
  else
    descriptors.place(output.writing(), STDOUT_FILENO);
  descriptors.place(errors.writing(), STDERR_FILENO);
  for (const int fd : conditions.closedDescriptors) descriptors.close(fd);

  const pid_t pid = startChild(setup).pid;
  output.closeWriting();
  errors.closeWriting();
  if (pid < 0) return run;

  std::vector<Stream> streams;
  if (!conditions.outputFile) streams.push_back({output.reading(), &run.output});
  streams.push_back({errors.reading(), &run.errors});
  collect(pid, streams, conditions, run);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return run;
  run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  run.exitCode = run.signal != 0 ? 128 + run.signal : WEXITSTATUS(status);
  return run;
}

}  // namespace test_support
