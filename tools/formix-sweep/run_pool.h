// Runs of a program (formix-run, or sbatch) as child processes, up to a number at once: each one's
// standard output and error are collected, and a run that outlives its time
// limit is killed. A child dies with the sweep (it is killed when its parent
// goes), so a killed sweep leaves no runs behind; it runs in a process group
// of its own, so the terminal's signals reach the sweep alone.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct FinishedRun {
  std::uint64_t index;
  std::string out;  // standard output
  std::string err;  // standard error
  int exitCode;     // 128 + N when killed by signal N, 124 when timed out
  bool timedOut;
};

class RunPool {
 public:
  RunPool(std::string program, unsigned slots, std::optional<double> timeoutSeconds);
  ~RunPool();
  RunPool(const RunPool&) = delete;
  RunPool& operator=(const RunPool&) = delete;

  [[nodiscard]] bool full() const { return children_.size() >= slots_; }
  [[nodiscard]] bool empty() const { return children_.empty() && unstarted_.empty(); }
  // Starts `program` with `arguments`; false with the reason when it cannot.
  bool start(std::uint64_t index, const std::vector<std::string>& arguments, std::string& error);
  // Waits until at least one run has ended, or `patienceMs` have passed (when
  // not negative), and answers the runs that have ended.
  std::vector<FinishedRun> wait(int patienceMs = -1);

 private:
  struct Child {
    std::uint64_t index;
    pid_t pid;
    int out, err;  // read ends, -1 once closed
    std::string outText, errText;
    std::chrono::steady_clock::time_point deadline;
    bool timedOut = false;
  };

  static void readFrom(int& fd, std::string& text);
  [[nodiscard]] int pollTimeoutMs() const;
  void killOverdue();

  std::string program_;
  unsigned slots_;
  std::optional<double> timeout_;
  std::vector<Child> children_;
  std::vector<FinishedRun> unstarted_;  // runs whose program could not run, told at the next wait
};
