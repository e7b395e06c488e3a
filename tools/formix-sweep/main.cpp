// formix-sweep: many runs of formix-run, on all cores or as a Slurm job array.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/startup/version.h"
#include "tools/common/uncaught_failures.h"
#include "tools/common/whole_file.h"
#include "tools/common/write_signals.h"
#include "tools/formix-sweep/design.h"
#include "tools/formix-sweep/folder_design.h"
#include "tools/formix-sweep/folder_reports.h"
#include "tools/formix-sweep/local_sweep.h"
#include "tools/formix-sweep/merge_tasks.h"
#include "tools/formix-sweep/results_file.h"
#include "tools/formix-sweep/slurm_batch.h"
#include "tools/formix-sweep/slurm_sweep.h"
#include "tools/formix-sweep/sweep_call.h"
#include "tools/formix-sweep/sweep_options.h"
#include "tools/formix-sweep/task_runs.h"

namespace fs = std::filesystem;

namespace {

// The limit itself is allowed: 1000000 runs pass and 1000001 need --force.
constexpr std::uint64_t runsWithoutForce = 1000000;

// Linux gives the running program's path as the link /proc/self/exe, which holds however the
// program was called. If it cannot be read, the current folder stands in.
fs::path ownDirectory() {
  std::error_code failed;
  const fs::path self = fs::read_symlink("/proc/self/exe", failed);
  return failed ? fs::path(".") : self.parent_path();
}

// Both tests are needed: a directory can have the execute permission too, and a regular file may
// lack it.
bool isProgram(const fs::path& path) {
  std::error_code failed;
  return fs::is_regular_file(path, failed) && ::access(path.c_str(), X_OK) == 0;
}

// The formix-run beside this program, where a build or an installation puts
// it, else the first one on PATH; empty when there is none.
std::string findFormixRun() {
  if (const fs::path beside = ownDirectory() / "formix-run"; isProgram(beside))
    return beside.string();
  // An unset PATH is treated as an empty one, and the loop is then skipped.
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "";
  // Takes one entry per pass and drops it with its colon: "/a::/b" tries /a, then the current
  // folder, then /b.
  while (!folders.empty()) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    // An empty entry is the current folder, as for the shell.
    if (const fs::path candidate = fs::path(folder.empty() ? "." : folder) / "formix-run";
        isProgram(candidate))
      return candidate.string();
    folders = colon == std::string_view::npos ? "" : folders.substr(colon + 1);
  }
  return {};
}

// The arguments are quoted by shellWord, so that the line can be given to a shell again. It names
// the holder in the lock file and is the command to resume with after a stop.
std::string commandLineOf(int argc, char** argv) {
  std::string line = "formix-sweep";
  for (int i = 1; i < argc; ++i) line += " " + shellWord(argv[i]);
  return line;
}

// The runs as the folder of --out numbers them, when it has the design.
int listRuns(const Design& plan, const SweepOptions& options) {
  // Settles the design as a sweep into the folder would, so the printed indexes are the ones its
  // rows would carry. Neither the lock is taken nor the design kept, so listing leaves the folder
  // unchanged.
  std::optional<FolderDesign> kept;
  std::string error;
  if (!options.out.empty() && fs::is_directory(options.out) &&
      !designForFolder(SweepFolder{options.out}, plan, kept, error))
    return failWith(error);
  // Without --out, or when its folder does not exist yet, the plan is numbered by itself.
  const SweepDesign design = kept ? kept->design : SweepDesign(plan);
  for (std::uint64_t i = 0; i < design.size(); ++i) {
    const DesignRun run = design.run(i);
    std::string line = std::to_string(i) + " " + run.id;
    for (const std::string& word : run.arguments()) line += " " + word;
    std::printf("%s\n", line.c_str());
  }
  std::fflush(stdout);
  if (std::ferror(stdout)) return failWith("cannot write the list");
  note(counted(design.size(), "run") +
       (options.out.empty() ? "" : "; --list makes none of them (without it, --out DIR does)"));
  return allSucceeded;
}

bool designOf(const SweepOptions& options, Design& design, std::string& error) {
  if (!options.path.empty()) {
    if (!options.vary.empty()) {
      error = "a design is a CSV file, --vary lists or a --sample, one of them";
      return false;
    }
    return Design::fromCsv(options.path, options.defaults, design, error);
  }
  if (options.sample) return Design::fromSample(*options.sample, options.defaults, design, error);
  // The choice rests on designWords, not on `vary`, so fromGrid can also be called with no varied
  // values.
  if (!options.designWords.empty())
    return Design::fromGrid(options.vary, options.defaults, design, error);
  error = "no design: give DESIGN.csv, --vary NAME=V1,V2,... or --sample (see --help)";
  return false;
}

int sweep(int argc, char** argv) {
  SweepOptions options;
  if (std::string error; !parseSweepOptions(argc, argv, options, error)) return failWith(error);
  if (options.help) {
    std::fputs(sweepUsage().c_str(), stdout);
    // A text longer than the buffer fails while it is written: the flush alone would not tell.
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    return written ? allSucceeded : failWith("cannot write the help text");
  }
  if (options.version) return startup::writeVersion("formix-sweep") ? allSucceeded : badUsage;
  // Checked after help and version, which therefore answer even beside options that conflict.
  if (const std::string problem = conflictIn(options); !problem.empty()) return failWith(problem);
  // formixRun stays empty until the modes that start runs here look it up. The reading modes,
  // --list and --slurm do not need it and work where it is not found.
  SweepCall call{options, "", (ownDirectory() / "formix-sweep").string(),
                 commandLineOf(argc, argv)};

  // These modes take the path as a sweep's folder; for the others it is a design's CSV file. They
  // must therefore branch off before designOf would read it.
  const bool reads =
      options.table || options.merge || options.seriesTable || !options.sensitivity.empty();
  if (reads) {
    if (options.path.empty() || !fs::is_directory(options.path))
      return failWith("give the sweep's directory first (formix-sweep DIR ...)");
    if (options.merge) return mergeFolder(call);
    if (options.seriesTable) return printSeriesTable(call);
    if (!options.sensitivity.empty()) return printSensitivity(call);
    return printTable(call);
  }

  Design design;
  if (std::string error; !designOf(options, design, error)) return failWith(error);
  // Comes before --list, so listing a design beyond the limit needs --force as well.
  if (design.size() > runsWithoutForce && !options.force)
    return failWith("the design has " + std::to_string(design.size()) +
                    " runs; more than 1000000 need --force");
  // Comes before --slurm and the local modes, so --list starts nothing whatever else is given.
  if (options.list) return listRuns(design, options);
  // A cluster job's tasks look for formix-run on their own nodes.
  if (options.slurm) return runOnSlurm(call, design, options.path);
  call.formixRun = findFormixRun();
  if (call.formixRun.empty())
    return failWith("formix-run is neither beside formix-sweep (in " + ownDirectory().string() +
                    ") nor on PATH");
  // A single run or a task goes to runTaskRuns; without either, the whole design is run here.
  if (options.runIndex || options.task) return runTaskRuns(call, design);
  return runLocally(call, design);
}

}  // namespace

int main(int argc, char** argv) {
  // This setup is process-wide and comes before sweep() opens files or starts runs.
  ignoreWriteSignals();
  WholeFile::learnPermissionMask();
  endUncaughtFailuresInOneLine("formix-sweep");
  // Exceptions from below, such as those of filesystem calls made without an error_code, end here
  // as one message and a failure status.
  try {
    return sweep(argc, argv);
  } catch (const std::exception& failure) {
    return failWith(failureText(failure));
  }
}
