#include "tools/formix-sweep/slurm_batch.h"

#include <algorithm>

bool plainPath(const std::string& path) {
  return !path.empty() && std::all_of(path.begin(), path.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
           c == '.' || c == '_' || c == '-' || c == '+';
  });
}

std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string batchScript(const BatchJob& job) {
  std::string script = "#!/bin/sh\n";
  script += "#SBATCH --job-name=formix-sweep\n";
  script +=
      "#SBATCH --array=0-" + std::to_string(job.runs - 1) + "%" + std::to_string(job.limit) + "\n";
  script += "#SBATCH --output=" + job.directory + "/slurm/%A_%a.out\n";
  script += "#SBATCH --ntasks=1\n#SBATCH --cpus-per-task=1\n";
  script += "# One run of the sweep per array task; its row goes to " + job.directory +
            "/tasks/INDEX.json.\n# Gather them with: formix-sweep " + job.directory + " --merge\n";
  script += "exec " + shellQuoted(job.sweepProgram);
  for (const std::string& word : job.taskWords) script += " " + shellQuoted(word);
  script += " --run-index \"$SLURM_ARRAY_TASK_ID\" --out " + shellQuoted(job.directory) + "\n";
  return script;
}
