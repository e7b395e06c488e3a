/*
 * Turns the command line of formix-sweep into SweepOptions, and holds the usage text and the check
 * for options that do not go together. parseSweepOptions resets the options, builds a table whose
 * entries write straight into them, and lets that table parse the words. conflictIn is a separate
 * step on the filled options and returns a message, or an empty string when they agree. Entries
 * that describe the design also append their words to designWords, which conflictIn uses to tell
 * that a design option was given. The same table, built on throwaway options, supplies the option
 * lines of the usage text.
 */
#include "tools/formix-sweep/sweep_options.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "platform/command_line/option_table.h"
#include "tools/common/option_takers.h"
#include "tools/common/option_words.h"
#include "tools/common/run_names.h"
#include "tools/common/run_options.h"
#include "tools/common/wrapped_text.h"

namespace {

// Compares with what sampleMethodName gives, so reading and printing share one spelling. A new
// method is accepted only once it is in this list.
std::optional<SampleMethod> sampleMethodNamed(std::string_view name) {
  for (const SampleMethod method : {SampleMethod::lhs, SampleMethod::sobol, SampleMethod::morris})
    if (name == sampleMethodName(method)) return method;
  return std::nullopt;
}

// The largest signed 64-bit integer, the upper bound for indexes and counts that have no tighter
// one.
constexpr long long countMax = 0x7FFFFFFFFFFFFFFF;

using command_line::Option;
using tool_options::count;
using tool_options::Taker;
using tool_options::valued;

// The value as formix-run takes it, with formix-run's own message when it does not.
bool runValue(const std::string& option, const std::string& value, std::string& error) {
  // A command line of one option and its value, with the program name in front as in argv. The
  // parsed result is dropped; only the verdict and the message matter.
  const char* words[] = {"formix-run", option.c_str(), value.c_str()};
  RunOptions unused;
  return parseRunOptions(3, words, unused, error);
}

// The sweep's options into `o`, the design's words among them kept for the
// tasks of a cluster job.
class SweepTable {
 public:
  // The entries write through this reference, so o must outlive the parse.
  explicit SweepTable(SweepOptions& o) : o_(o) {}

  [[nodiscard]] command_line::OptionTable table() {
    command_line::OptionTable table;
    table.groups = {{"Design options:\n", {vary()}},
                    {sampleForms, {range(), sample()}},
                    {fixedForm, designOptions()},
                    {"\nActions:\n", actions()}};
    // groups[2] is the --NAME V group of the list above; moving that group means changing this
    // number. Each parameter of formix-run becomes an option here without being listed by hand.
    for (const char* name : runParameterNames()) table.groups[2].options.push_back(fixed(name));
    table.grammar = tool_options::toolGrammar();
    // A word with a leading dash counts as an option, so a design file named -a.csv has to be
    // written ./-a.csv.
    table.grammar.isOption = [](std::string_view word) { return word.starts_with("-"); };
    table.grammar.operand = [this](std::string_view word, std::string& error) {
      // The test for a second word comes before the assignment: the other way round, the first
      // word would find path already set and be refused. The result rests on error being empty on
      // entry.
      if (!o_.path.empty()) error = escaped(word) + ": a second design or directory (see --help)";
      if (o_.path.empty()) o_.path = word;
      return error.empty();
    };
    table.helpColumn = 25;
    return table;
  }

 private:
  // Forms of the options that the table's lines do not show one by one.
  static constexpr const char* sampleForms =
      "  --sample lhs N         N points of a Latin hypercube over the ranges\n"
      "  --sample sobol N       Saltelli's N (k + 2) points for Sobol' indices of k ranges\n"
      "  --sample morris R      R trajectories of k + 1 points for Morris' elementary effects\n";
  static constexpr const char* fixedForm =
      "  --NAME V               a fixed value for every run (--ants 10, --events 20000,\n"
      "                         and in simulated seconds --until 300)\n";

  // Option and value stay two separate words, in the order given on the command line.
  void keep(const std::string& option, const std::string& value) {
    o_.designWords.push_back(option);
    o_.designWords.push_back(value);
  }

  // --range and --sample may come in either order, so whichever is read first creates the plan.
  // conflictIn later refuses a plan that got only one of the two.
  SamplePlan& plan() { return o_.sample ? *o_.sample : o_.sample.emplace(); }

  Option vary() {
    return valued("--vary", "NAME=V1,V2,...", "one axis of a grid",
                  [this](const std::string& value, std::string& error) {
                    // Only the first equals sign splits: ants=10,20 gives the name ants and the
                    // text 10,20, which is stored whole and not yet cut at its commas. An equals
                    // sign at position 0 means an empty name.
                    const std::size_t equals = value.find('=');
                    if (equals == std::string::npos || equals == 0) {
                      error = "--vary: " + quotedWord(value) + " is not NAME=V1,V2,...";
                      return false;
                    }
                    o_.vary.emplace_back(value.substr(0, equals), value.substr(equals + 1));
                    keep("--vary", value);
                    return true;
                  });
  }

  // --sample METHOD N: the method, then the count under the name "--sample METHOD".
  Option sample() {
    // The method goes into the plan as soon as it is read, but not yet into designWords: that
    // waits until its count has been accepted.
    Option option =
        valued("--sample", "METHOD", {}, [this](const std::string& method, std::string& error) {
          const auto known = sampleMethodNamed(method);
          if (!known) error = "--sample: " + quotedWord(method) + " is not lhs, sobol or morris";
          if (known) plan().method = *known;
          return known.has_value();
        });
    // The second option is made once the method is known, so that a message about a bad N can name
    // it, as in "--sample lhs". The taker runs later, so it holds its own copy of the method and
    // not the view.
    option.followedBy = [this](std::string_view method, Option& second) {
      const std::string name = "--sample " + std::string(method);
      second = valued(
          name, "N", {},
          [this, name, method = std::string(method)](const std::string& value, std::string& error) {
            std::optional<std::uint64_t> points;
            // count makes a taker, which is called at once on a local; the plan's count changes
            // only when N is between 1 and 1000000.
            if (!count(name, 1, 1000000, points)(value, error)) return false;
            plan().count = *points;
            // With the line below this appends three words together, such as --sample lhs 100, so
            // a refused count leaves no half option behind.
            keep("--sample", method);
            o_.designWords.push_back(value);
            return true;
          });
      return true;
    };
    return option;
  }

  // NAME=LOW:HIGH[:int], LOW and HIGH values formix-run takes for NAME.
  Option range() {
    return valued("--range", "NAME=LO:HI[:int]", "a range to sample, of whole numbers with :int",
                  [this](const std::string& value, std::string& error) {
                    // An empty text means success, and by then rangeError has already stored the
                    // range.
                    error = rangeError(value);
                    return error.empty();
                  });
  }

  // Checks the form, then the name, then the numbers, and returns the first complaint. The plan
  // and designWords are touched only after the last check, so a refused range leaves both as they
  // were. For example, ants=10:50:int is stored as name ants, low 10, high 50, whole.
  std::string rangeError(const std::string& value) {
    const auto bad = [&](const std::string& why) {
      return "--range: " + quotedWord(value) + " " + why;
    };
    const std::size_t equals = value.find('=');
    // The search starts at the equals sign, so a colon before it is not taken for the separator.
    // Without an equals sign the start is npos and nothing is found.
    const std::size_t colon = value.find(':', equals);
    if (equals == std::string::npos || equals == 0 || colon == std::string::npos)
      return bad("is not NAME=LOW:HIGH or NAME=LOW:HIGH:int");
    SampleRange range;
    range.name = value.substr(0, equals);
    std::string high = value.substr(colon + 1);
    // At this point high may still carry the suffix: in 50:int the colon is at 2, the rest must be
    // exactly int, and the resize leaves 50.
    if (const std::size_t whole = high.find(':'); whole != std::string::npos) {
      if (high.substr(whole + 1) != "int") return bad("is not NAME=LOW:HIGH or NAME=LOW:HIGH:int");
      range.whole = true;
      high.resize(whole);
    }
    if (!isRunParameter(range.name)) return bad("names no parameter");
    // A point drawn between two whole bounds need not be whole itself, so a count parameter has to
    // ask for :int.
    if (isCountParameter(range.name) && !range.whole)
      return bad("ranges over whole numbers: write " + range.name + "=LOW:HIGH:int");
    const auto low = realIn(value.substr(equals + 1, colon - equals - 1)), top = realIn(high);
    // Written as a negated less-than, the test refuses equal bounds as well as reversed ones.
    if (!low || !top || !(*low < *top)) return bad("needs two numbers, the low one first");
    // The cast drops the fraction: 2.5 becomes 2 and differs, while 3.0 compares equal and passes.
    if (range.whole && (*low != static_cast<double>(static_cast<long long>(*low)) ||
                        *top != static_cast<double>(static_cast<long long>(*top))))
      return bad("has an :int range of other than whole numbers");
    range.low = *low;
    range.high = *top;
    plan().ranges.push_back(range);
    keep("--range", value);
    return {};
  }

  // --NAME V: a value of formix-run's for every run, checked by each run.
  Option fixed(const std::string& parameter) {
    const std::string name = "--" + parameter;
    // The name and the parameter are captured by copy because the taker runs after this method has
    // returned. defaults.fixed gets the bare parameter name, designWords the form with dashes.
    return valued(name, "V", {}, [this, name, parameter](const std::string& value, std::string&) {
      o_.defaults.fixed.emplace_back(parameter, value);
      keep(name, value);
      return true;
    });
  }

  std::vector<Option> designOptions() {
    using command_line::flag;
    Option untilClear =
        flag("--until-clear", "every run ends once no food is left outside the hole", unused_);
    // The setter is replaced because the flag has to do two things, set the default and keep its
    // word. unused_ only fills the argument that flag asks for.
    untilClear.set = [this] {
      o_.defaults.untilClear = true;
      o_.designWords.emplace_back("--until-clear");
    };
    // --force is the one option of this list that is not kept in designWords.
    return {
        untilClear,
        valued("--replicates", "R", "runs of each combination (default 1; a column wins)",
               [this](const std::string& value, std::string& error) {
                 // The word is kept only after the count has been accepted.
                 if (!count("--replicates", 1, 1000000000, o_.defaults.replicates)(value, error))
                   return false;
                 keep("--replicates", value);
                 return true;
               }),
        valued("--seed", "S",
               "base seed (0 to 2^53-1): run I gets its own seed derived\n"
               "from S and I; replicates without --seed derive from 0,\n"
               "and a run without either keeps formix-run's unseeded\n"
               "sequences; it also draws a sample's points",
               [this](const std::string& value, std::string& error) {
                 // formix-run's own check has to come first: the next line dereferences countIn's
                 // result without a test and relies on the value having been accepted as a seed.
                 if (!runValue("--seed", value, error)) return false;
                 o_.defaults.seed = static_cast<std::uint64_t>(*countIn(value, 0, countMax));
                 keep("--seed", value);
                 return true;
               }),
        flag("--force", "allow a design of more than 1000000 runs", o_.force),
    };
  }

  // None of these options goes into designWords, so an action alone does not look like a design
  // option to conflictIn.
  std::vector<Option> actions() {
    using command_line::flag;
    return {
        flag("--list",
             "print index, id and formix-run options of every run (as\n"
             "DIR numbers them with --out DIR); the count goes to\n"
             "standard error",
             o_.list),
        valued("--run-index", "I",
               "make run I only; its row goes to DIR/tasks/I.json with\n"
               "--out DIR, else to standard output",
               count("--run-index", 0, countMax, o_.runIndex)),
        valued("--task", "T --runs-per-task K",
               "make runs T*K to T*K+K-1, each as --run-index does",
               count("--task", 0, countMax, o_.task)),
        valued("--out", "DIR",
               "make every run not yet in DIR/results.jsonl and append\n"
               "its row there (started again, it resumes; a design with\n"
               "more replicates or values grows it, running only the\n"
               "new runs)",
               [this](const std::string& value, std::string& error) {
                 o_.out = value;
                 // An empty name is refused because conflictIn reads an empty out as --out not
                 // given.
                 if (value.empty()) error = "--out: the directory name is empty";
                 return !value.empty();
               }),
        flag("--retry-failed", "make the runs whose rows tell of a failure again", o_.retryFailed),
        valued("--jobs", "N",
               "runs at once (default: one per core); with --slurm, the\n"
               "array tasks running at once (default 100)",
               [this](const std::string& value, std::string& error) {
                 // count fills a 64-bit optional, so the value passes through a local; the bound
                 // of 4096 keeps the cast to unsigned exact.
                 std::optional<std::uint64_t> jobs;
                 if (!count("--jobs", 1, 4096, jobs)(value, error)) return false;
                 o_.jobs = static_cast<unsigned>(*jobs);
                 return true;
               }),
        valued("--timeout", "S", "kill a run after S seconds; its row tells so",
               [this](const std::string& value, std::string& error) {
                 // The field is assigned before the test, so it may hold a refused value such as 0
                 // or -5; it means something only when the parse succeeded.
                 o_.timeout = realIn(value);
                 if (o_.timeout && *o_.timeout > 0) return true;
                 error = "--timeout: " + quotedWord(value) +
                         " is not a number of seconds above 0, at most 1e6";
                 return false;
               }),
        valued("--series-every", "T",
               "keep each run's time series, a row every T simulated\n"
               "seconds (0.001 to 1e6), as DIR/series/run-INDEX.csv",
               [this](const std::string& value, std::string& error) {
                 // formix-run's parser judges the limits of the value; realIn then only reads the
                 // number.
                 if (!runValue("--series-every", value, error)) return false;
                 o_.seriesEvery = realIn(value);
                 return true;
               }),
        flag("--slurm", "write DIR/sweep.sbatch, a Slurm job array of the runs", o_.slurm),
        valued("--runs-per-task", "K",
               "with --slurm: runs in each array task (default: enough\n"
               "that the array fits the cluster's MaxArraySize and a\n"
               "task is worth scheduling)",
               count("--runs-per-task", 1, countMax, o_.runsPerTask)),
        flag("--submit", "hand it to sbatch and print the job id", o_.submit),
        flag("--wait", "with --submit: wait for the job, then merge", o_.wait),
        flag("--merge",
             "gather DIR/tasks/*.json into DIR/results.jsonl (again\n"
             "and again: rows already there are kept once) and tell\n"
             "which runs are missing",
             o_.merge),
        flag("--table",
             "per combination, the mean and spread of the good food\n"
             "brought home and of the time the food was cleared",
             o_.table),
        valued("--error", "sd|se|ci95",
               "the spread: standard deviation (default), standard\n"
               "error or the 95 % confidence interval's half width",
               [this](const std::string& value, std::string& error) {
                 // Two different things share a name here: o_.error is the kind of spread chosen,
                 // error the message.
                 o_.error = spreadKindNamed(value);
                 if (!o_.error) error = "--error: " + quotedWord(value) + " is not sd, se or ci95";
                 return o_.error.has_value();
               }),
        flag("--per-run", "with --table: one row per run, every parameter and measure", o_.perRun),
        flag("--csv", "CSV in place of aligned text", o_.csv),
        flag("--series-table", "every run's series as one long CSV, with its parameters",
             o_.seriesTable),
        valued("--sensitivity", "MEASURE",
               "of a sobol or morris sample: Sobol' indices or Morris'\n"
               "elementary effects of MEASURE with bootstrap 95 %\n"
               "intervals, printed and written to\n"
               "DIR/sensitivity-MEASURE.csv",
               [this](const std::string& value, std::string&) {
                 // MEASURE is taken as it stands, without a check of its name here. An empty one
                 // reads as not given in conflictIn.
                 o_.sensitivity = value;
                 return true;
               }),
        flag("--help", "show this text", o_.help),
        flag("--version", "show the version", o_.version),
    };
  }

  SweepOptions& o_;
  // Target for a flag whose setter is replaced; its value is not read here.
  bool unused_ = false;
};

// The paragraph on designs, naming every column a design may have.
std::string designColumns() {
  // The paragraph is gathered as single words and wrapped at the end, so its lines break anew when
  // the list of parameters changes.
  std::vector<std::string> words = wordsOf(
      "A design is a CSV file, one run per row, its columns named like formix-run's long options");
  std::vector<std::string> columns(runParameterNames().begin(), runParameterNames().end());
  // seed is added last and so closes the bracket: with parameters a and b the words are "(a,",
  // "b," and "seed)".
  columns.emplace_back("seed");
  for (std::size_t i = 0; i < columns.size(); ++i)
    words.push_back((i == 0 ? "(" : "") + columns[i] + (i + 1 == columns.size() ? ")" : ","));
  for (std::string& word : wordsOf("and an optional column replicates; the cross product of "
                                   "--vary lists (the first varies slowest); or a sample of "
                                   "ranges of values."))
    words.push_back(std::move(word));
  return wrappedWords("", words, "");
}

}  // namespace

bool parseSweepOptions(int argc, const char* const* argv, SweepOptions& options,
                       std::string& error) {
  // Clears whatever an earlier parse left, as several entries append to lists.
  options = {};
  // The entries hold the this pointer of the temporary SweepTable, which lives until the end of
  // this expression. Keeping the table for a later parse would leave them dangling.
  return SweepTable(options).table().parse(argc, argv, error);
}

// Expects options that have been parsed and returns the first conflict it meets, so the order of
// the tests decides which message the user sees. The first tests are about options that need
// another one; the later ones weigh the actions against each other and against the design.
std::string conflictIn(const SweepOptions& o) {
  // These actions work on the directory given as the first word and make no runs.
  const bool reads = o.table || o.merge || o.seriesTable || !o.sensitivity.empty();
  if (o.submit && !o.slurm) return "--submit: only with --slurm";
  if (o.wait && !o.submit) return "--wait: only with --slurm --submit";
  if (o.csv && !o.table && o.sensitivity.empty())
    return "--csv: only with --table or --sensitivity";
  if (o.perRun && !o.table) return "--per-run: only with --table";
  if (o.error && (!o.table || o.perRun)) return "--error: only with --table of combinations";
  if (o.slurm && o.out.empty()) return "--slurm: give --out DIR";
  // A task's runs follow from both numbers: task 3 with 10 runs per task stands for runs 30 to 39.
  if (o.task && !o.runsPerTask) return "--task: give --runs-per-task K";
  if (o.runsPerTask && !o.task && !o.slurm) return "--runs-per-task: only with --slurm or --task";
  if (o.retryFailed && (reads || o.list)) return "--retry-failed: only where runs are made";
  if (o.sample && o.sample->ranges.empty())
    return "--sample: give the ranges, --range NAME=LOW:HIGH[:int]";
  // A count given on the command line is at least 1, so 0 here means that only --range was given;
  // hence the message names that option.
  if (o.sample && o.sample->count == 0) return "--range: give --sample lhs|sobol|morris N";
  if (o.sample && (!o.vary.empty() || !o.path.empty()))
    return "a design is a CSV file, --vary lists or a --sample, one of them";
  // Each term adds 0 or 1. --run-index and --task share a term, so giving both would count as one
  // action; the next test catches that pair. --submit and --wait are left out because they only
  // modify --slurm.
  const int actions = o.list + (o.runIndex || o.task) + o.slurm + o.table + o.merge +
                      o.seriesTable + !o.sensitivity.empty();
  if (o.runIndex && o.task) return "give --run-index or --task, not both";
  if (actions > 1)
    return "give one of --list, --run-index, --task, --slurm, --table, --series-table, "
           "--sensitivity and --merge";
  // --out is not counted as an action: alone it means making the runs here, and beside an action
  // such as --list or --slurm it only names the folder.
  if (actions == 0 && o.out.empty())
    return "nothing to do: give --list, --run-index I, --out DIR or --slurm --out DIR (see --help)";
  // path is not tested, since for these actions it holds the directory to read.
  if (reads && (!o.designWords.empty() || !o.vary.empty()))
    return "--table, --series-table, --sensitivity and --merge read a directory: no design options";
  if (reads && !o.out.empty()) return "--out: the directory is given as the first word here";
  return {};
}

namespace {

std::string optionLines() {
  // The table needs options to refer to even when it only prints its help, so it gets a local that
  // is then dropped.
  SweepOptions unused;
  return SweepTable(unused).table().help();
}

}  // namespace

const std::string& sweepUsage() {
  // Built on the first call and kept for the life of the program, which is what lets the function
  // return a reference.
  static const std::string usage =
      "Usage: formix-sweep DESIGN.csv|--vary NAME=V1,V2,...|--sample METHOD N --range ...\n"
      "                   [design options] ACTION\n"
      "       formix-sweep DIR --table [--per-run] [--csv] [--error sd|se|ci95]\n"
      "       formix-sweep DIR --series-table | --sensitivity MEASURE [--csv] | --merge\n"
      "Runs formix-run once per run of a design and gathers one JSON row per run.\n"
      "\n" +
      designColumns() + "\n" + optionLines() +
      "\n"
      "Exit code: 0 when every run succeeded, 1 when some failed or are missing, 2 for a\n"
      "bad command line or design (nothing runs then).\n";
  return usage;
}
