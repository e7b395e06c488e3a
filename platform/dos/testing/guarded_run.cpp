#include "guarded_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "program_run.h"

namespace dos::testing {

namespace {

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void startProgram(const char* program, char* const* argv, char* const* envp, int input,
                               int output, int errors, const RunConditions& conditions) {
  ::setpgid(0, 0);  // a group of its own: a hung program goes with all it started
  ::dup2(input, STDIN_FILENO);
  ::dup2(output, STDOUT_FILENO);
  ::dup2(errors, STDERR_FILENO);
  for (const int fd : conditions.closedDescriptors) ::close(fd);
  if (conditions.fileSizeLimit) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{*conditions.fileSizeLimit, *conditions.fileSizeLimit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ::execve(program, argv, envp);
  ::_exit(127);
}

// Reads both pipes to their end; kills the program when the deadline passes first.
void collect(pid_t pid, int output, int errors, std::chrono::milliseconds patience,
             GuardedRun& run) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  pollfd pipes[] = {{output, POLLIN, 0}, {errors, POLLIN, 0}};
  std::string* texts[] = {&run.output, &run.errors};
  int open = 2;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (!run.hung && left.count() <= 0) {
      ::kill(-pid, SIGKILL);
      run.hung = true;
    }
    const int ready = ::poll(pipes, 2, run.hung ? -1 : static_cast<int>(left.count()) + 1);
    if (ready <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (pipes[i].fd < 0 || pipes[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(pipes[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        texts[i]->append(buffer, static_cast<std::size_t>(got));
      } else {
        pipes[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

GuardedRun runGuarded(const std::string& program, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment, const std::string& input,
                      const RunConditions& conditions) {
  const TemporaryFolder folder;
  const int inputFd = ::open(folder.write("stdin", input).c_str(), O_RDONLY | O_CLOEXEC);
  std::vector<std::string> argStrings{program};
  argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envStrings = programEnvironment(environment);
  const auto argv = pointersTo(argStrings);
  const auto envp = pointersTo(envStrings);

  GuardedRun run;
  int output[2], errors[2];
  if (inputFd < 0 || ::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(errors, O_CLOEXEC) != 0) return run;
  const pid_t pid = ::fork();
  if (pid == 0)
    startProgram(program.c_str(), argv.data(), envp.data(), inputFd, output[1], errors[1],
                 conditions);
  for (const int fd : {inputFd, output[1], errors[1]}) ::close(fd);
  if (pid > 0) collect(pid, output[0], errors[0], conditions.patience, run);
  for (const int fd : {output[0], errors[0]}) ::close(fd);
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid)
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace dos::testing
