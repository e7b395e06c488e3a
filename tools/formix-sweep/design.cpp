/*
 * Builds a list of simulation runs from a table, a grid or a sample, and answers for any run
 * number which options and seed it gets. Each maker fills a local design, normalises every value
 * through the option parser and moves the result out only on success, so a failure leaves the
 * caller's design alone. Tables and samples store their rows with the number of each row's first
 * run, while a grid stores only its lists and works a combination out by division. Because values
 * are kept as normalised text, run ids and the comparison of a grown design with an older one can
 * rely on plain string equality.
 */
#include "tools/formix-sweep/design.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "kernel/dsrg.h"
#include "tools/common/exact_number.h"
#include "tools/common/fnv1a.h"
#include "tools/common/regular_file.h"
#include "tools/common/run_names.h"
#include "tools/common/run_parameters.h"
#include "tools/formix-sweep/csv.h"
#include "tools/formix-sweep/sobol_sequence.h"

namespace {

// The error text in canonicalValue spells this bound out, and its limit of ten digits fits it, so
// the three change together.
constexpr std::uint64_t maxReplicates = 1000000000;
// Far beyond what anyone runs, and every count below it adds without overflow.
constexpr std::uint64_t maxRuns = std::uint64_t{1} << 62;
// A sample's points are kept in memory.
constexpr std::uint64_t maxSamplePoints = 1000000;

std::string knownColumns() {
  std::string text;
  for (const char* name : runParameterNames()) text += std::string(name) + ", ";
  return text + "seed, replicates";
}

// The parser's message without the option's dashes: "ants: '40000' is not ...".
std::string withoutDashes(const std::string& message) {
  return message.rfind("--", 0) == 0 ? message.substr(2) : message;
}

// Dividing the limit instead of multiplying first means the product is never formed when it would
// be too large, so it cannot wrap round and pass the test. On failure `total` keeps its old value.
bool multiply(std::uint64_t& total, std::uint64_t factor, std::string& error) {
  if (factor != 0 && total > maxRuns / factor) {
    error = "the design has more than 2^62 runs";
    return false;
  }
  total *= factor;
  return true;
}

// The value of unit coordinate u in a range: low + u (high - low) to twelve
// digits (so 0.16 stays 0.16), or for whole numbers each of low..high over an
// equal share of [0, 1].
std::string valueIn(const SampleRange& range, double u) {
  if (!range.whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", range.low + u * (range.high - range.low));
    return text;
  }
  // With low 1 and high 3, u = 0.5 gives floor(1 + 0.5 * 3) = 2, and each of 1, 2 and 3 gets a
  // third of the interval. The minimum matters at u = 1, where the floor would be 4.
  const double value = std::floor(range.low + u * (range.high - range.low + 1));
  return std::to_string(static_cast<long long>(std::min(value, range.high)));
}

// Without a seed the random samples are drawn from 0, so the same plan gives the same points each
// time.
std::uint64_t sampleSeed(const std::optional<std::uint64_t>& seed) { return seed.value_or(0); }

}  // namespace

const char* sampleMethodName(SampleMethod method) {
  switch (method) {
    case SampleMethod::lhs: return "lhs";
    case SampleMethod::sobol: return "sobol";
    case SampleMethod::morris: return "morris";
  }
  // Reached only by a value outside the enum, so a new method needs its own case above or it is
  // reported as lhs.
  return "lhs";
}

bool canonicalValue(const std::string& name, const std::string& text, std::string& value,
                    std::string& error) {
  if (name == "replicates") {
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
    // The length is tested before the conversion because std::stoull throws on a number too large
    // for it; ten digits always fit. Bad text becomes 0, which the range test below refuses, and
    // "007" comes out as "7".
    const std::uint64_t count = digits && text.size() <= 10 ? std::stoull(text) : 0;
    if (count < 1 || count > maxReplicates) {
      error = "replicates: '" + text + "' is not an integer from 1 to 1000000000";
      return false;
    }
    value = std::to_string(count);
    return true;
  }
  // The value goes through formix-run's own parser as if typed on a command line, so a sweep
  // accepts just what a run accepts and fails before any run is started.
  const std::string option = "--" + name;
  const char* argv[] = {"formix-run", option.c_str(), text.c_str()};
  RunOptions parsed;
  if (!parseRunOptions(3, argv, parsed, error)) {
    error = withoutDashes(error);
    return false;
  }
  // The text is made from the parsed value and not copied from the input, so two spellings of one
  // value become equal strings. Duplicate rows, growth checks and run ids depend on that.
  value = name == "seed" ? std::to_string(*parsed.seed) : parameterValues(parsed)[name].dump();
  return true;
}

// The order of these words is part of a run's identity: Design::run hashes them into the id, so
// another order or a further word changes the ids of existing sweeps.
std::vector<std::string> DesignRun::arguments() const {
  std::vector<std::string> words;
  for (const auto& [name, value] : settings) {
    words.push_back("--" + name);
    words.push_back(value);
  }
  if (untilClear) words.push_back(std::string("--") + untilClearName);
  if (seed) {
    words.emplace_back("--seed");
    words.push_back(std::to_string(*seed));
  }
  return words;
}

// The base is mixed before the index is added. With a plain sum, base 5 at index 1 and base 6 at
// index 0 would both start from 6 and share a seed.
std::uint64_t Design::derivedSeed(std::uint64_t base, std::uint64_t index) {
  // The top 53 bits: every seed a sweep writes stays exact in a JSON reader's doubles.
  return splitMix64(splitMix64(base) + index) >> 11;
}

bool Design::checkColumn(const std::string& name, std::string& error) {
  if (!isRunParameter(name) && name != "seed" && name != "replicates") {
    error = "unknown column '" + name + "' (known: " + knownColumns() + ")";
    return false;
  }
  return true;
}

// Fixed values are normalised here like those of columns, so keepsEveryRunOf can compare them as
// text. Replicates are left to each maker, since a table may set them per row.
bool Design::takeDefaults(const DesignDefaults& defaults, std::string& error) {
  for (const auto& [name, text] : defaults.fixed) {
    std::string value;
    if (!canonicalValue(name, text, value, error)) return false;
    fixed_.emplace_back(name, value);
  }
  baseSeed_ = defaults.seed;
  untilClear_ = defaults.untilClear;
  return true;
}

bool Design::addRow(Combination row, std::string& error) {
  // Taken before the size grows, this is the number of the row's first run: rows of 3 and 2
  // replicates give firstRun_ = {0, 3} and size_ = 5. placeOf searches this list, so it must stay
  // in step with rows_.
  firstRun_.push_back(size_);
  size_ += row.replicates;
  if (size_ > maxRuns) {
    error = "the design has more than 2^62 runs";
    return false;
  }
  rows_.push_back(std::move(row));
  return true;
}

bool Design::fromCsv(const std::string& path, const DesignDefaults& defaults, Design& design,
                     std::string& error) {
  // An empty `error` is the sign of success in the checks below, so text left over from an earlier
  // call would look like a failure.
  error.clear();
  std::string text;
  const FileRead read = readRegularFile(path, text, error);
  if (read != FileRead::read) {
    if (read == FileRead::missing) error = path + ": cannot read the design";
    return false;
  }
  std::istringstream in(text);
  Design made;
  if (!made.takeDefaults(defaults, error)) return false;
  CsvReader reader(in);
  std::vector<std::string> header;
  // The line number is read when the message is made, so one lambda serves the header and every
  // row.
  const auto where = [&] { return path + ":" + std::to_string(reader.lineNumber()) + ": "; };
  if (!reader.next(header, error)) {
    error = error.empty() ? path + ": the design is empty" : where() + error;
    return false;
  }
  std::optional<std::size_t> replicatesColumn;
  std::vector<std::string> names;
  for (const std::string& name : header) {
    // checkColumn fills `error` for an unknown name, and the search for a duplicate runs only for
    // a known one. `names` also holds "replicates", which columns_ leaves out, so a second such
    // column is caught too.
    if (made.checkColumn(name, error) && std::find(names.begin(), names.end(), name) != names.end())
      error = "column '" + name + "' is given twice";
    if (name == "seed" && defaults.seed)
      error = "a seed column and --seed: give the seeds or a base seed, not both";
    if (!error.empty()) {
      error = where() + error;
      return false;
    }
    names.push_back(name);
    if (name == "replicates")
      replicatesColumn = names.size() - 1;
    else
      made.columns_.push_back(name);
  }
  std::vector<std::string> fields;
  while (reader.next(fields, error)) {
    // In a file of one column this also skips a row whose only value is empty.
    if (fields.size() == 1 && fields[0].empty()) continue;  // a blank line
    if (fields.size() != header.size()) {
      error = where() + std::to_string(fields.size()) + " values for " +
              std::to_string(header.size()) + " columns";
      return false;
    }
    Combination row;
    row.replicates = defaults.replicates.value_or(1);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      // An empty cell still takes its place in `values`, which must match columns_ index by index;
      // run() then falls back to the fixed value. An empty replicates cell keeps the default.
      // Without a replicates column the optional is empty and differs from every index.
      if (fields[i].empty()) {
        if (i != replicatesColumn) row.values.emplace_back();
        continue;
      }
      std::string value;
      if (!canonicalValue(header[i], fields[i], value, error)) {
        error = where() + error;
        return false;
      }
      if (i == replicatesColumn)
        row.replicates = std::stoull(value);
      else
        row.values.push_back(value);
    }
    if (!made.addRow(std::move(row), error)) {
      error = path + ": " + error;
      return false;
    }
  }
  // The loop ends both at the end of the text and at a malformed line; only `error` tells them
  // apart.
  if (!error.empty()) {
    error = where() + error;
    return false;
  }
  if (made.size_ == 0) {
    error = path + ": the design has no runs";
    return false;
  }
  design = std::move(made);
  return true;
}

bool Design::fromGrid(const std::vector<Setting>& vary, const DesignDefaults& defaults,
                      Design& design, std::string& error) {
  error.clear();
  Design made;
  made.kind_ = Kind::grid;
  if (!made.takeDefaults(defaults, error)) return false;
  for (const auto& [name, list] : vary) {
    if (name == "replicates") {
      error = "--vary replicates: give --replicates R instead";
      return false;
    }
    if (name == "seed" && defaults.seed) {
      error = "--vary seed and --seed: give the seeds or a base seed, not both";
      return false;
    }
    const std::string& column = name;  // a lambda may not name a structured binding in clang 14
    // A grid refuses a parameter that is both fixed and varied, whereas a CSV column may override
    // a fixed value.
    const bool fixed = std::any_of(defaults.fixed.begin(), defaults.fixed.end(),
                                   [&](const Setting& setting) { return setting.first == column; });
    if (made.checkColumn(name, error) &&
        (fixed ||
         std::find(made.columns_.begin(), made.columns_.end(), name) != made.columns_.end()))
      error = name + " is given twice";
    if (!error.empty()) {
      error = "--vary " + error;
      return false;
    }
    std::vector<std::string> values;
    std::string value;
    for (const std::string& text : splitList(list)) {
      if (!canonicalValue(name, text, value, error)) {
        error = "--vary " + error;
        return false;
      }
      values.push_back(value);
    }
    // An empty list would make the whole cross product empty, so it is refused here, where the
    // parameter can still be named.
    if (values.empty()) {
      error = "--vary " + name + ": no values";
      return false;
    }
    // The name and its list are added together, because an axis and its column share one index
    // everywhere else.
    made.columns_.push_back(name);
    made.axes_.push_back(std::move(values));
  }
  made.gridReplicates_ = defaults.replicates.value_or(1);
  if (!made.setGridSize(error)) return false;
  design = std::move(made);
  return true;
}

bool Design::setGridSize(std::string& error) {
  // The product starts at 1, so a grid without lists is a single combination of the fixed values.
  // Lists of 2 and 3 values with 4 replicates give 6 combinations and 24 runs.
  combinations_ = 1;
  for (const auto& values : axes_)
    if (!multiply(combinations_, values.size(), error)) return false;
  size_ = combinations_;
  if (!multiply(size_, gridReplicates_, error)) return false;
  if (size_ == 0) error = "the design has no runs";
  return size_ != 0;
}

bool Design::fromSample(const SamplePlan& sample, const DesignDefaults& defaults, Design& design,
                        std::string& error) {
  error.clear();
  Design made;
  made.kind_ = Kind::sample;
  if (!made.takeDefaults(defaults, error)) return false;
  const std::size_t k = sample.ranges.size();
  if (k == 0) {
    error = "--sample: give the ranges to sample, --range NAME=LOW:HIGH[:int]";
    return false;
  }
  // Saltelli's scheme draws two independent points per base row, hence two Sobol' dimensions for
  // each range.
  if (sample.method == SampleMethod::sobol && 2 * k > SobolSequence::maxDimensions) {
    error = "--sample sobol: at most 16 ranges";
    return false;
  }
  for (const SampleRange& range : sample.ranges) {
    const std::string& name = range.name;
    const bool fixed = std::any_of(defaults.fixed.begin(), defaults.fixed.end(),
                                   [&](const Setting& setting) { return setting.first == name; });
    // checkColumn is not used here because it also admits "seed" and "replicates", which cannot be
    // sampled.
    if (!isRunParameter(name)) error = "unknown parameter '" + name + "'";
    if (fixed || std::count(made.columns_.begin(), made.columns_.end(), name) > 0)
      error = name + " is given twice";
    std::string value;
    // Only the verdict in `error` counts, so the normalised text is thrown away. The high end is
    // tried only if the low end passed, which keeps the first message.
    if (error.empty() && canonicalValue(name, shortestText(range.low), value, error))
      (void)canonicalValue(name, shortestText(range.high), value, error);
    if (!error.empty()) {
      error = "--range " + error;
      return false;
    }
    made.columns_.push_back(name);
  }
  // Points made per unit of `count`: with 3 ranges, 100 Sobol' base rows make 500 points and 100
  // Morris trajectories make 400. The limit is divided by this number below, so a huge count
  // cannot overflow a product.
  const std::uint64_t perCount = sample.method == SampleMethod::sobol    ? k + 2
                                 : sample.method == SampleMethod::morris ? k + 1
                                                                         : 1;
  if (sample.count == 0 || sample.count > maxSamplePoints / perCount) {
    error = "--sample " + std::string(sampleMethodName(sample.method)) + ": " +
            std::to_string(sample.count) + " makes more than " + std::to_string(maxSamplePoints) +
            " points";
    return false;
  }
  const auto count = static_cast<std::size_t>(sample.count);
  made.unitPoints_ = sample.method == SampleMethod::sobol ? saltelliPoints(count, k)
                     : sample.method == SampleMethod::morris
                         ? morrisTrajectories(count, k, sampleSeed(defaults.seed))
                         : latinHypercube(count, k, sampleSeed(defaults.seed));
  // Row c comes from unit point c, and unitPoints() relies on that order. Values are checked again
  // although both ends of the range passed, since a value between them is a new text for the
  // parser.
  for (const UnitPoint& point : made.unitPoints_) {
    Combination row;
    row.replicates = defaults.replicates.value_or(1);
    for (std::size_t i = 0; i < k; ++i) {
      std::string value;
      if (!canonicalValue(sample.ranges[i].name, valueIn(sample.ranges[i], point[i]), value,
                          error)) {
        error = "--range " + error;
        return false;
      }
      row.values.push_back(value);
    }
    if (!made.addRow(std::move(row), error)) return false;
  }
  made.sample_ = sample;
  design = std::move(made);
  return true;
}

std::uint64_t Design::combinations() const {
  return kind_ == Kind::grid ? combinations_ : rows_.size();
}

// `natural` must be below size(). With firstRun_ = {0, 3}, run 4 finds no later start, so it
// belongs to row 1 as its replicate 1.
Design::Place Design::placeOf(std::uint64_t natural) const {
  if (kind_ == Kind::grid) return {natural / gridReplicates_, natural % gridReplicates_};
  const auto after = std::upper_bound(firstRun_.begin(), firstRun_.end(), natural);
  const auto c = static_cast<std::uint64_t>(after - firstRun_.begin() - 1);
  return {c, natural - firstRun_[static_cast<std::size_t>(c)]};
}

std::uint64_t Design::replicatesOf(std::uint64_t c) const {
  return kind_ == Kind::grid ? gridReplicates_ : rows_[static_cast<std::size_t>(c)].replicates;
}

Design::Combination Design::combination(std::uint64_t c) const {
  if (kind_ != Kind::grid) return rows_[static_cast<std::size_t>(c)];
  Combination combination;
  combination.replicates = gridReplicates_;
  combination.values.resize(axes_.size());
  // The combination number is read as mixed-radix digits, the last axis being the lowest. With
  // lists of 2 and 3 values, number 4 gives 4 % 3 = 1 on the last axis, then 4 / 3 = 1 on the
  // first.
  for (std::size_t axis = axes_.size(); axis-- > 0;) {
    combination.values[axis] = axes_[axis][c % axes_[axis].size()];
    c /= axes_[axis].size();
  }
  return combination;
}

DesignRun Design::run(std::uint64_t natural, std::uint64_t index) const {
  const Combination values = combination(placeOf(natural).combination);
  DesignRun run;
  run.index = index;
  run.untilClear = untilClear_;
  std::optional<std::uint64_t> explicitSeed;
  // Walking the parameter names and not the columns gives settings the same order whatever the
  // order of the columns, so equal runs get equal ids. A non-empty column value replaces the fixed
  // one, and a parameter with neither is left out.
  for (const char* name : runParameterNames()) {
    std::string value;
    for (const auto& [fixedName, fixedValue] : fixed_)
      if (fixedName == name) value = fixedValue;
    for (std::size_t i = 0; i < columns_.size(); ++i)
      if (columns_[i] == name && !values.values[i].empty()) value = values.values[i];
    if (!value.empty()) run.settings.emplace_back(name, value);
  }
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i] == "seed" && !values.values[i].empty())
      explicitSeed = std::stoull(values.values[i]);
  // A seed given for a single run is used as it is; replicates, or a base
  // seed, give every run a seed of its own.
  if (explicitSeed && values.replicates == 1)
    run.seed = explicitSeed;
  else if (explicitSeed || baseSeed_ || values.replicates > 1)
    run.seed = derivedSeed(explicitSeed.value_or(baseSeed_.value_or(0)), index);
  // The index is not hashed, so runs with the same options share an id; replicates differ through
  // their seeds. The space after each word keeps neighbouring words apart.
  std::string identity;
  for (const std::string& word : run.arguments()) identity += word + ' ';
  run.id = hexDigits(fnv1a64(identity));
  return run;
}

std::vector<std::string> Design::variedParameters() const {
  std::vector<std::string> varied;
  for (const char* name : runParameterNames()) {
    const auto column = std::find(columns_.begin(), columns_.end(), name);
    if (column == columns_.end()) continue;
    const auto i = static_cast<std::size_t>(column - columns_.begin());
    // An empty cell counts as a value of its own, so a parameter set in some rows and left out in
    // others is listed as varied.
    std::set<std::string> values;
    if (kind_ == Kind::grid)
      values.insert(axes_[i].begin(), axes_[i].end());
    else
      for (const Combination& row : rows_) values.insert(row.values[i]);
    if (values.size() > 1) varied.emplace_back(name);
  }
  return varied;
}

bool Design::keepsEveryRunOf(const Design& older, std::string& why) const {
  // `why` must come in empty, as any text in it counts as a refusal. Equal kinds and columns are
  // settled first because the comparisons below use one index for both designs.
  if (kind_ != older.kind_ || columns_ != older.columns_)
    why = "it is made otherwise (other columns, lists or ranges)";
  else if (fixed_ != older.fixed_ || untilClear_ != older.untilClear_)
    why = "its fixed values differ";
  else if (baseSeed_ != older.baseSeed_)
    why = "its seed differs";
  if (!why.empty()) return false;
  if (kind_ == Kind::grid) {
    for (std::size_t axis = 0; axis < axes_.size(); ++axis)
      for (const std::string& value : older.axes_[axis])
        if (std::find(axes_[axis].begin(), axes_[axis].end(), value) == axes_[axis].end())
          why = "--vary " + columns_[axis] + " lacks " + value;
    if (why.empty() && gridReplicates_ < older.gridReplicates_)
      why = "it has fewer replicates (" + std::to_string(gridReplicates_) + " for " +
            std::to_string(older.gridReplicates_) + ")";
    return why.empty();
  }
  if (kind_ == Kind::sample) {
    // A sample must be drawn the same way and can grow only in replicates. fromSample gives every
    // row the same number and refuses a count of 0, so the first row exists and stands for all.
    const nlohmann::ordered_json mine = description(), theirs = older.description();
    if (mine["sample"] != theirs["sample"])
      why = "it samples otherwise";
    else if (rows_.front().replicates < older.rows_.front().replicates)
      why = "it has fewer replicates";
    return why.empty();
  }
  // Table rows may move or be added, so they are matched by their values. Each match marks its
  // older row, and an older row left unmarked has been lost.
  const std::vector<std::uint64_t> found = combinationsIn(older);
  std::vector<bool> kept(older.rows_.size(), false);
  for (std::size_t c = 0; c < found.size(); ++c)
    if (found[c] != noCombination) {
      kept[static_cast<std::size_t>(found[c])] = true;
      if (rows_[c].replicates < older.rows_[static_cast<std::size_t>(found[c])].replicates)
        why = "a row has fewer replicates";
    }
  if (std::find(kept.begin(), kept.end(), false) != kept.end()) why = "it lacks rows of it";
  return why.empty();
}

// Both designs must have the same kind and columns, which keepsEveryRunOf checks before it calls
// this; axes and row values are compared by position.
std::vector<std::uint64_t> Design::combinationsIn(const Design& older) const {
  std::vector<std::uint64_t> found;
  if (kind_ == Kind::grid) {
    // Each axis value's place in the older lists.
    std::vector<std::map<std::string, std::uint64_t>> places(axes_.size());
    for (std::size_t axis = 0; axis < axes_.size(); ++axis)
      for (std::size_t i = 0; i < older.axes_[axis].size(); ++i)
        places[axis].emplace(older.axes_[axis][i], i);
    found.reserve(static_cast<std::size_t>(combinations_));
    for (std::uint64_t c = 0; c < combinations_; ++c) {
      // Takes c apart digit by digit as combination() does and builds the older number with the
      // older list lengths. With lists {1,2} and {a,b,c} here and {1,2} and {a,b} there, c = 4 is
      // (2, b) and becomes 1 * 1 + 1 * 2 = 3, while c = 5 needs the new value c and has no
      // counterpart.
      std::uint64_t rest = c, theirs = 0, scale = 1;
      bool there = true;
      for (std::size_t axis = axes_.size(); axis-- > 0;) {
        const auto place = places[axis].find(axes_[axis][rest % axes_[axis].size()]);
        rest /= axes_[axis].size();
        if (place == places[axis].end()) {
          there = false;
          break;
        }
        theirs += place->second * scale;
        scale *= older.axes_[axis].size();
      }
      found.push_back(there ? theirs : noCombination);
    }
    return found;
  }
  // Rows by their values: the n-th row of some values is the older n-th row of them.
  std::map<std::vector<std::string>, std::vector<std::uint64_t>> olderRows;
  for (std::size_t c = 0; c < older.rows_.size(); ++c)
    olderRows[older.rows_[c].values].push_back(c);
  std::map<std::vector<std::string>, std::size_t> taken;
  for (const Combination& row : rows_) {
    const auto there = olderRows.find(row.values);
    // Counts the rows with these values met so far. If the older design has them at rows 0 and 4,
    // three such rows here get 0, 4 and noCombination, so no older row is used twice.
    std::size_t& n = taken[row.values];
    found.push_back(there != olderRows.end() && n < there->second.size() ? there->second[n]
                                                                         : noCombination);
    ++n;
  }
  return found;
}
