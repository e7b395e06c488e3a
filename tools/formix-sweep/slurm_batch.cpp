/*
 * Writes the text of a Slurm batch script from a BatchJob, with the quoting it needs. The program,
 * its words and the --out directory are quoted for the shell, but the directory stands bare in the
 * #SBATCH and comment lines, so it has to pass plainPath() first.
 */
#include "tools/formix-sweep/slurm_batch.h"

#include <algorithm>
#include <string_view>

bool plainPath(const std::string& path) {
  return !path.empty() && std::all_of(path.begin(), path.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
           c == '.' || c == '_' || c == '-' || c == '+';
  });
}

// Nothing can be escaped inside single quotes, so a quote in the text closes them, stands escaped
// and opens them again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Empty text is quoted as well, since a bare empty word would vanish from the command.
std::string shellWord(const std::string& text) {
  const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("/._-+=,:@%").find(c) != std::string_view::npos;
  });
  return plain ? text : shellQuoted(text);
}

// `last` runs to the end of a stretch of consecutive numbers and `i` jumps past it. The numbers
// must ascend without repeats to be joined; an empty list gives empty text.
std::string arrayRanges(const std::vector<std::uint64_t>& tasks) {
  std::string ranges;
  for (std::size_t i = 0; i < tasks.size();) {
    std::size_t last = i;
    while (last + 1 < tasks.size() && tasks[last + 1] == tasks[last] + 1) ++last;
    ranges += (ranges.empty() ? "" : ",") + std::to_string(tasks[i]);
    if (last > i) ranges += "-" + std::to_string(tasks[last]);
    i = last + 1;
  }
  return ranges;
}

std::string batchScript(const BatchJob& job) {
  const std::string k = std::to_string(job.runsPerTask);
  std::string script = "#!/bin/sh\n";
  script += "#SBATCH --job-name=formix-sweep\n";
  script += "#SBATCH --array=" + arrayRanges(job.tasks) + "%" + std::to_string(job.limit) + "\n";
  script += "#SBATCH --output=" + job.directory + "/slurm/%A_%a.out\n";
  script += "#SBATCH --ntasks=1\n#SBATCH --cpus-per-task=1\n";
  if (job.runsPerTask == 1)
    script += "# One run of the sweep per array task; its row goes to " + job.directory +
              "/tasks/INDEX.json.\n";
  else
    script += "# Array task T makes runs T*" + k + " to T*" + k + "+" +
              std::to_string(job.runsPerTask - 1) + " of the sweep's " + std::to_string(job.runs) +
              "; each run's row goes to " + job.directory + "/tasks/INDEX.json.\n";
  script += "# Gather them with: formix-sweep " + job.directory + " --merge\n";
  script += "exec " + shellQuoted(job.sweepProgram);
  for (const std::string& word : job.taskWords) script += " " + shellQuoted(word);
  // The task number is in double quotes, because the shell must fill it in when the task runs.
  script += " --runs-per-task " + k + " --task \"$SLURM_ARRAY_TASK_ID\" --out " +
            shellQuoted(job.directory) + "\n";
  return script;
}
