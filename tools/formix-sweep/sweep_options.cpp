#include "tools/formix-sweep/sweep_options.h"

#include <algorithm>

#include "tools/common/run_names.h"
#include "tools/formix-run/option_words.h"
#include "tools/formix-run/run_options.h"

namespace {

constexpr long long countMax = 0x7FFFFFFFFFFFFFFF;

struct Parser {
  int argc;
  const char* const* argv;
  int at = 1;
  ParsedSweepOptions result;

  bool fail(const std::string& message) {
    result.error = message;
    return false;
  }

  // The next word as the option's value; a word like an option is not taken.
  bool valueOf(const std::string& option, std::string& value) {
    if (at + 1 >= argc) return fail(option + ": missing value");
    if (looksLikeOption(argv[at + 1])) return fail(optionForValue(option, argv[at + 1]));
    value = argv[++at];
    return true;
  }

  // A word of the design, kept for the tasks of a cluster job.
  void keep(const std::string& option, const std::string& value) {
    result.options.designWords.push_back(option);
    result.options.designWords.push_back(value);
  }

  bool count(const std::string& option, long long low, long long high,
             std::optional<std::uint64_t>& target) {
    std::string value;
    if (!valueOf(option, value)) return false;
    const auto parsed = countIn(value, low, high);
    if (!parsed) return fail(notACount(option, value, low, high));
    target = static_cast<std::uint64_t>(*parsed);
    return true;
  }

  // The value as formix-run takes it, with formix-run's own message when it does not.
  bool runValue(const std::string& option, std::string& value) {
    if (!valueOf(option, value)) return false;
    const char* words[] = {"formix-run", option.c_str(), value.c_str()};
    const ParsedOptions parsed = parseRunOptions(3, words);
    return parsed.error.empty() || fail(parsed.error);
  }

  bool vary(const std::string& option) {
    std::string value;
    if (!valueOf(option, value)) return false;
    const std::size_t equals = value.find('=');
    if (equals == std::string::npos || equals == 0)
      return fail(option + ": " + quotedWord(value) + " is not NAME=V1,V2,...");
    result.options.vary.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    keep(option, value);
    return true;
  }

  bool sample(const std::string& option) {
    std::string method;
    if (!valueOf(option, method)) return false;
    SampleSpec& spec =
        result.options.sample ? *result.options.sample : result.options.sample.emplace();
    if (method == "lhs")
      spec.method = SampleMethod::lhs;
    else if (method == "sobol")
      spec.method = SampleMethod::sobol;
    else if (method == "morris")
      spec.method = SampleMethod::morris;
    else
      return fail(option + ": " + quotedWord(method) + " is not lhs, sobol or morris");
    std::optional<std::uint64_t> points;
    if (!count(option + " " + method, 1, 1000000, points)) return false;
    spec.count = *points;
    keep(option, method);
    result.options.designWords.push_back(argv[at]);
    return true;
  }

  // NAME=LOW:HIGH[:int], LOW and HIGH values formix-run takes for NAME.
  bool range(const std::string& option) {
    std::string value;
    if (!valueOf(option, value)) return false;
    const auto bad = [&](const std::string& why) {
      return fail(option + ": " + quotedWord(value) + " " + why);
    };
    const std::size_t equals = value.find('=');
    const std::size_t colon = value.find(':', equals);
    if (equals == std::string::npos || equals == 0 || colon == std::string::npos)
      return bad("is not NAME=LOW:HIGH or NAME=LOW:HIGH:int");
    SampleRange range;
    range.name = value.substr(0, equals);
    std::string high = value.substr(colon + 1);
    if (const std::size_t whole = high.find(':'); whole != std::string::npos) {
      if (high.substr(whole + 1) != "int") return bad("is not NAME=LOW:HIGH or NAME=LOW:HIGH:int");
      range.whole = true;
      high.resize(whole);
    }
    if (!isRunParameter(range.name)) return bad("names no parameter");
    if (isCountParameter(range.name) && !range.whole)
      return bad("ranges over whole numbers: write " + range.name + "=LOW:HIGH:int");
    const auto low = realIn(value.substr(equals + 1, colon - equals - 1)), top = realIn(high);
    if (!low || !top || !(*low < *top)) return bad("needs two numbers, the low one first");
    if (range.whole && (*low != static_cast<double>(static_cast<long long>(*low)) ||
                        *top != static_cast<double>(static_cast<long long>(*top))))
      return bad("has an :int range of other than whole numbers");
    range.low = *low;
    range.high = *top;
    SampleSpec& spec =
        result.options.sample ? *result.options.sample : result.options.sample.emplace();
    spec.ranges.push_back(range);
    keep(option, value);
    return true;
  }

  bool option(const std::string& name) {
    SweepOptions& o = result.options;
    if (name == "--help") return o.help = true;
    if (name == "--version") return o.version = true;
    if (name == "--list") return o.list = true;
    if (name == "--force") return o.force = true;
    if (name == "--retry-failed") return o.retryFailed = true;
    if (name == "--table") return o.table = true;
    if (name == "--per-run") return o.perRun = true;
    if (name == "--csv") return o.csv = true;
    if (name == "--series-table") return o.seriesTable = true;
    if (name == "--merge") return o.merge = true;
    if (name == "--slurm") return o.slurm = true;
    if (name == "--submit") return o.submit = true;
    if (name == "--wait") return o.wait = true;
    if (name == "--vary") return vary(name);
    if (name == "--sample") return sample(name);
    if (name == "--range") return range(name);
    if (name == "--out") {
      if (!valueOf(name, o.out)) return false;
      return !o.out.empty() || fail(name + ": the directory name is empty");
    }
    if (name == "--sensitivity") return valueOf(name, o.sensitivity);
    if (name == "--error") {
      std::string kind;
      if (!valueOf(name, kind)) return false;
      o.error = spreadKindNamed(kind);
      return o.error || fail(name + ": " + quotedWord(kind) + " is not sd, se or ci95");
    }
    if (name == "--replicates") {
      if (!count(name, 1, 1000000000, o.defaults.replicates)) return false;
      keep(name, argv[at]);
      return true;
    }
    if (name == "--seed") {
      std::string value;
      if (!runValue(name, value)) return false;
      o.defaults.seed = static_cast<std::uint64_t>(*countIn(value, 0, countMax));
      keep(name, value);
      return true;
    }
    if (name == "--until-clear") {
      o.defaults.untilClear = true;
      o.designWords.push_back(name);
      return true;
    }
    if (name == "--run-index") return count(name, 0, countMax, o.runIndex);
    if (name == "--task") return count(name, 0, countMax, o.task);
    if (name == "--runs-per-task") return count(name, 1, countMax, o.runsPerTask);
    if (name == "--jobs") {
      std::optional<std::uint64_t> jobs;
      if (!count(name, 1, 4096, jobs)) return false;
      o.jobs = static_cast<unsigned>(*jobs);
      return true;
    }
    if (name == "--timeout") {
      std::string value;
      if (!valueOf(name, value)) return false;
      o.timeout = realIn(value);
      if (!o.timeout || *o.timeout <= 0)
        return fail(name + ": " + quotedWord(value) +
                    " is not a number of seconds above 0, at most 1e6");
      return true;
    }
    if (name == "--series-every") {
      std::string value;
      if (!runValue(name, value)) return false;
      o.seriesEvery = realIn(value);
      return true;
    }
    if (name.rfind("--", 0) == 0 && isRunParameter(name.substr(2))) {
      std::string value;
      if (!valueOf(name, value)) return false;
      o.defaults.fixed.emplace_back(name.substr(2), value);
      keep(name, value);
      return true;
    }
    if (name.rfind("-", 0) == 0) return fail(escaped(name) + ": unknown option (see --help)");
    if (!o.path.empty()) return fail(escaped(name) + ": a second design or directory (see --help)");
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

std::string conflictIn(const SweepOptions& o) {
  const bool reads = o.table || o.merge || o.seriesTable || !o.sensitivity.empty();
  if (o.submit && !o.slurm) return "--submit: only with --slurm";
  if (o.wait && !o.submit) return "--wait: only with --slurm --submit";
  if (o.csv && !o.table && o.sensitivity.empty())
    return "--csv: only with --table or --sensitivity";
  if (o.perRun && !o.table) return "--per-run: only with --table";
  if (o.error && (!o.table || o.perRun)) return "--error: only with --table of combinations";
  if (o.slurm && o.out.empty()) return "--slurm: give --out DIR";
  if (o.task && !o.runsPerTask) return "--task: give --runs-per-task K";
  if (o.runsPerTask && !o.task && !o.slurm) return "--runs-per-task: only with --slurm or --task";
  if (o.retryFailed && (reads || o.list)) return "--retry-failed: only where runs are made";
  if (o.sample && o.sample->ranges.empty())
    return "--sample: give the ranges, --range NAME=LOW:HIGH[:int]";
  if (o.sample && o.sample->count == 0) return "--range: give --sample lhs|sobol|morris N";
  if (o.sample && (!o.vary.empty() || !o.path.empty()))
    return "a design is a CSV file, --vary lists or a --sample, one of them";
  const int actions = o.list + (o.runIndex || o.task) + o.slurm + o.table + o.merge +
                      o.seriesTable + !o.sensitivity.empty();
  if (o.runIndex && o.task) return "give --run-index or --task, not both";
  if (actions > 1)
    return "give one of --list, --run-index, --task, --slurm, --table, --series-table, "
           "--sensitivity and --merge";
  if (actions == 0 && o.out.empty())
    return "nothing to do: give --list, --run-index I, --out DIR or --slurm --out DIR (see --help)";
  if (reads && (!o.designWords.empty() || !o.vary.empty()))
    return "--table, --series-table, --sensitivity and --merge read a directory: no design options";
  if (reads && !o.out.empty()) return "--out: the directory is given as the first word here";
  return {};
}

const char* sweepUsage() {
  return "Usage: formix-sweep DESIGN.csv|--vary NAME=V1,V2,...|--sample METHOD N --range ...\n"
         "                   [design options] ACTION\n"
         "       formix-sweep DIR --table [--per-run] [--csv] [--error sd|se|ci95]\n"
         "       formix-sweep DIR --series-table | --sensitivity MEASURE [--csv] | --merge\n"
         "Runs formix-run once per run of a design and gathers one JSON row per run.\n"
         "\n"
         "A design is a CSV file, one run per row, its columns named like formix-run's\n"
         "long options (ants, good, bad, delay, bad-smell, good-smell, max-turn,\n"
         "walk-width, turn-chance, search, events, until, seed) and an optional column\n"
         "replicates; the cross product of --vary lists (the first varies slowest); or a\n"
         "sample of ranges of values.\n"
         "\n"
         "Design options:\n"
         "  --vary NAME=V1,V2,...  one axis of a grid\n"
         "  --sample lhs N         N points of a Latin hypercube over the ranges\n"
         "  --sample sobol N       Saltelli's N (k + 2) points for Sobol' indices of k ranges\n"
         "  --sample morris R      R trajectories of k + 1 points for Morris' elementary effects\n"
         "  --range NAME=LO:HI[:int]  a range to sample, of whole numbers with :int\n"
         "  --NAME V               a fixed value for every run (--ants 10, --events 20000,\n"
         "                         and in simulated seconds --until 300)\n"
         "  --until-clear          every run ends once no food is left outside the hole\n"
         "  --replicates R         runs of each combination (default 1; a column wins)\n"
         "  --seed S               base seed (0 to 2^53-1): run I gets its own seed derived\n"
         "                         from S and I; replicates without --seed derive from 0,\n"
         "                         and a run without either keeps formix-run's unseeded\n"
         "                         sequences; it also draws a sample's points\n"
         "  --force                allow a design of more than 1000000 runs\n"
         "\n"
         "Actions:\n"
         "  --list                 print index, id and formix-run options of every run (as\n"
         "                         DIR numbers them with --out DIR); the count goes to\n"
         "                         standard error\n"
         "  --run-index I          make run I only; its row goes to DIR/tasks/I.json with\n"
         "                         --out DIR, else to standard output\n"
         "  --task T --runs-per-task K  make runs T*K to T*K+K-1, each as --run-index does\n"
         "  --out DIR              make every run not yet in DIR/results.jsonl and append\n"
         "                         its row there (started again, it resumes; a design with\n"
         "                         more replicates or values grows it, running only the\n"
         "                         new runs)\n"
         "  --retry-failed         make the runs whose rows tell of a failure again\n"
         "  --jobs N               runs at once (default: one per core); with --slurm, the\n"
         "                         array tasks running at once (default 100)\n"
         "  --timeout S            kill a run after S seconds; its row tells so\n"
         "  --series-every T       keep each run's time series, a row every T simulated\n"
         "                         seconds (0.001 to 1e6), as DIR/series/run-INDEX.csv\n"
         "  --slurm                write DIR/sweep.sbatch, a Slurm job array of the runs\n"
         "  --runs-per-task K      with --slurm: runs in each array task (default: enough\n"
         "                         that the array fits the cluster's MaxArraySize and a\n"
         "                         task is worth scheduling)\n"
         "  --submit               hand it to sbatch and print the job id\n"
         "  --wait                 with --submit: wait for the job, then merge\n"
         "  --merge                gather DIR/tasks/*.json into DIR/results.jsonl (again\n"
         "                         and again: rows already there are kept once) and tell\n"
         "                         which runs are missing\n"
         "  --table                per combination, the mean and spread of the good food\n"
         "                         brought home and of the time the food was cleared\n"
         "  --error sd|se|ci95     the spread: standard deviation (default), standard\n"
         "                         error or the 95 % confidence interval's half width\n"
         "  --per-run              with --table: one row per run, every parameter and measure\n"
         "  --csv                  CSV in place of aligned text\n"
         "  --series-table         every run's series as one long CSV, with its parameters\n"
         "  --sensitivity MEASURE  of a sobol or morris sample: Sobol' indices or Morris'\n"
         "                         elementary effects of MEASURE with bootstrap 95 %\n"
         "                         intervals, printed and written to\n"
         "                         DIR/sensitivity-MEASURE.csv\n"
         "  --help                 show this text\n"
         "  --version              show the version\n"
         "\n"
         "Exit code: 0 when every run succeeded, 1 when some failed or are missing, 2 for a\n"
         "bad command line or design (nothing runs then).\n";
}
