// A sweep as a Slurm job array: DIR/sweep.sbatch runs array task T as
// `formix-sweep DESIGN --runs-per-task K --task T --out DIR`, the runs T*K to
// T*K+K-1, at most LIMIT tasks at once; each run's row goes to
// DIR/tasks/I.json for `formix-sweep DIR --merge`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BatchJob {
  std::string sweepProgram;            // absolute path of formix-sweep
  std::vector<std::string> taskWords;  // the design and the run options of every task
  std::string directory;               // absolute
  std::uint64_t runs = 0;
  std::uint64_t runsPerTask = 1;
  std::vector<std::uint64_t> tasks;  // the array's task numbers, ascending
  unsigned limit = 100;
};

// Directory names that a #SBATCH line can carry without quoting.
[[nodiscard]] bool plainPath(const std::string& path);

// "0-3,7,9-12" for the task numbers 0, 1, 2, 3, 7, 9, 10, 11, 12.
[[nodiscard]] std::string arrayRanges(const std::vector<std::uint64_t>& tasks);

[[nodiscard]] std::string batchScript(const BatchJob& job);

// 'text' for a POSIX shell.
[[nodiscard]] std::string shellQuoted(const std::string& text);
// The text as it is when a shell takes it so, else quoted.
[[nodiscard]] std::string shellWord(const std::string& text);
