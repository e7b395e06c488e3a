#include "tools/formix-sweep/sweep_options.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/common/run_names.h"

namespace {

std::optional<std::uint64_t> wholeNumber(const std::string& text, std::uint64_t low,
                                         std::uint64_t high) {
  if (text.empty() || text.size() > 19 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const std::uint64_t value = std::stoull(text);
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::optional<double> positiveSeconds(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(value) || value <= 0.0 || value > 1e9)
    return std::nullopt;
  return value;
}

struct Parser {
  int argc;
  const char* const* argv;
  int at = 1;
  ParsedSweepOptions result;

  bool fail(const std::string& message) {
    result.error = message;
    return false;
  }

  bool valueOf(const std::string& option, std::string& value) {
    if (at + 1 >= argc) return fail(option + ": missing value");
    value = argv[++at];
    return true;
  }

  // A word of the design, kept for the tasks of a cluster job.
  void keep(const std::string& option, const std::string& value) {
    result.options.designWords.push_back(option);
    result.options.designWords.push_back(value);
  }

  bool vary(const std::string& option) {
    std::string value;
    if (!valueOf(option, value)) return false;
    const std::size_t equals = value.find('=');
    if (equals == std::string::npos || equals == 0)
      return fail(option + ": '" + value + "' is not NAME=V1,V2,...");
    result.options.vary.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    keep(option, value);
    return true;
  }

  bool whole(const std::string& option, std::uint64_t low, std::uint64_t high,
             std::optional<std::uint64_t>& target) {
    std::string value;
    if (!valueOf(option, value)) return false;
    target = wholeNumber(value, low, high);
    if (!target)
      return fail(option + ": '" + value + "' is not an integer from " + std::to_string(low) +
                  " to " + std::to_string(high));
    return true;
  }

  bool seconds(const std::string& option, std::optional<double>& target) {
    std::string value;
    if (!valueOf(option, value)) return false;
    target = positiveSeconds(value);
    if (!target) return fail(option + ": '" + value + "' is not a positive number of seconds");
    return true;
  }

  bool option(const std::string& name) {
    SweepOptions& o = result.options;
    if (name == "--help") return o.help = true;
    if (name == "--version") return o.version = true;
    if (name == "--list") return o.list = true;
    if (name == "--force") return o.force = true;
    if (name == "--table") return o.table = true;
    if (name == "--csv") return o.csv = true;
    if (name == "--merge") return o.merge = true;
    if (name == "--slurm") return o.slurm = true;
    if (name == "--submit") return o.submit = true;
    if (name == "--wait") return o.wait = true;
    if (name == "--vary") return vary(name);
    if (name == "--out") {
      if (!valueOf(name, o.out)) return false;
      return !o.out.empty() || fail(name + ": the directory name is empty");
    }
    if (name == "--replicates") {
      if (!whole(name, 1, 1000000000, o.defaults.replicates)) return false;
      keep(name, argv[at]);
      return true;
    }
    if (name == "--seed") {
      if (!whole(name, 0, 0x7FFFFFFFFFFFFFFFu, o.defaults.seed)) return false;
      keep(name, argv[at]);
      return true;
    }
    if (name == "--run-index") return whole(name, 0, 0xFFFFFFFFFFFFFFFEu, o.runIndex);
    if (name == "--jobs") {
      std::optional<std::uint64_t> jobs;
      if (!whole(name, 1, 4096, jobs)) return false;
      o.jobs = static_cast<unsigned>(*jobs);
      return true;
    }
    if (name == "--timeout") return seconds(name, o.timeout);
    if (name == "--series-every") return seconds(name, o.seriesEvery);
    if (name.rfind("--", 0) == 0 && isRunParameter(name.substr(2))) {
      std::string value;
      if (!valueOf(name, value)) return false;
      o.defaults.fixed.emplace_back(name.substr(2), value);
      keep(name, value);
      return true;
    }
    if (name.rfind("-", 0) == 0) return fail(name + ": unknown option (see --help)");
    if (!o.path.empty()) return fail(name + ": a second design or directory (see --help)");
    o.path = name;
    return true;
  }

  ParsedSweepOptions parse() {
    for (; at < argc; ++at)
      if (!option(argv[at])) break;
    return result;
  }
};

}  // namespace

ParsedSweepOptions parseSweepOptions(int argc, const char* const* argv) {
  Parser parser{argc, argv, 1, {}};
  return parser.parse();
}

const char* sweepUsage() {
  return "Usage: formix-sweep DESIGN.csv|--vary NAME=V1,V2,... [design options] ACTION\n"
         "       formix-sweep DIR --table [--csv] | --merge\n"
         "Runs formix-run once per run of a design and gathers one JSON row per run.\n"
         "\n"
         "A design is a CSV file, one run per row, its columns named like formix-run's\n"
         "long options (ants, good, bad, delay, bad-smell, good-smell, max-turn,\n"
         "walk-width, turn-chance, search, events, seed) and an optional column\n"
         "replicates; or the cross product of --vary lists (the first varies slowest).\n"
         "\n"
         "Design options:\n"
         "  --vary NAME=V1,V2,...  one axis of a grid\n"
         "  --NAME V               a fixed value for every run (--ants 10, --events 20000)\n"
         "  --replicates R         runs of each combination (default 1; a column wins)\n"
         "  --seed S               base seed: run I gets its own seed derived from S and I;\n"
         "                         replicates without --seed derive from 0, and a run\n"
         "                         without either keeps formix-run's unseeded sequences\n"
         "  --force                allow a design of more than 1000000 runs\n"
         "\n"
         "Actions:\n"
         "  --list                 print index, id and formix-run options of every run;\n"
         "                         the count goes to standard error\n"
         "  --run-index I          make run I only; its row goes to DIR/tasks/I.json with\n"
         "                         --out DIR, else to standard output\n"
         "  --out DIR              make every run not yet in DIR/results.jsonl and append\n"
         "                         its row there (started again, it resumes)\n"
         "  --jobs N               runs at once (default: one per core); with --slurm, the\n"
         "                         array tasks running at once (default 100)\n"
         "  --timeout S            kill a run after S seconds; its row tells so\n"
         "  --series-every T       keep each run's time series, a row every T simulated\n"
         "                         seconds, as DIR/series/run-INDEX.csv\n"
         "  --slurm                write DIR/sweep.sbatch, a Slurm job array of the runs\n"
         "  --submit               hand it to sbatch and print the job id\n"
         "  --wait                 with --submit: wait for the job, then merge\n"
         "  --merge                gather DIR/tasks/*.json into DIR/results.jsonl (again\n"
         "                         and again: rows already there are kept once)\n"
         "  --table [--csv]        mean and standard deviation per combination of the\n"
         "                         good food brought home and the time the food was cleared\n"
         "  --help                 show this text\n"
         "  --version              show the version\n"
         "\n"
         "Exit code: 0 when every run succeeded, 1 when some failed, 2 for a bad command\n"
         "line or design (nothing runs then).\n";
}
