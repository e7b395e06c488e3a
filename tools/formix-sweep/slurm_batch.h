// A sweep as a Slurm job array: DIR/sweep.sbatch runs task I as
// `formix-sweep DESIGN --run-index I --out DIR`, at most LIMIT at once; each
// task leaves its row in DIR/tasks/I.json for `formix-sweep DIR --merge`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BatchJob {
  std::string sweepProgram;            // absolute path of formix-sweep
  std::vector<std::string> taskWords;  // the design and the run options of every task
  std::string directory;               // absolute
  std::uint64_t runs = 0;
  unsigned limit = 100;
};

// Directory names that a #SBATCH line can carry without quoting.
[[nodiscard]] bool plainPath(const std::string& path);

[[nodiscard]] std::string batchScript(const BatchJob& job);

// 'text' for a POSIX shell.
[[nodiscard]] std::string shellQuoted(const std::string& text);
