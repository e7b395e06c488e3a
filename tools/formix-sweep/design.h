// A sweep's design: the runs to make, each with a stable index 0..N-1, an id
// and the formix-run options that make it. A design is a CSV file, one row per
// combination of values; a grid, the cross product of --vary lists (the first
// list varies slowest); or a sample of ranges of values (a Latin hypercube,
// Saltelli's points for Sobol' indices, Morris' trajectories). Each
// combination is run `replicates` times, its replicates one after the other.
// Runs are made from their index on demand, so a large grid costs no memory.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/formix-sweep/sample_points.h"

// A parameter and its value as formix-run is given it, e.g. {"ants", "10"}.
using Setting = std::pair<std::string, std::string>;

struct DesignRun {
  std::uint64_t index = 0;
  std::string id;                 // 16 hex digits of a hash of the options
  std::vector<Setting> settings;  // in formix-run's option order; unset ones keep its defaults
  bool untilClear = false;
  std::optional<std::uint64_t> seed;

  // The formix-run arguments: --NAME VALUE for each setting, --until-clear, then --seed.
  [[nodiscard]] std::vector<std::string> arguments() const;
};

// Fixed values, a seed and replicates that the command line gives a design.
struct DesignDefaults {
  std::vector<Setting> fixed;  // apply to every run unless the design sets the column
  std::optional<std::uint64_t> seed;
  std::optional<std::uint64_t> replicates;
  bool untilClear = false;
};

// A sampled design: `count` points (lhs), base rows (sobol) or trajectories
// (morris) over the ranges, a run parameter each.
enum class SampleMethod { lhs, sobol, morris };
struct SampleRange {
  std::string name;
  double low = 0, high = 0;
  bool whole = false;  // whole numbers from low to high
};
struct SamplePlan {
  SampleMethod method = SampleMethod::lhs;
  std::uint64_t count = 0;
  std::vector<SampleRange> ranges;
};

[[nodiscard]] const char* sampleMethodName(SampleMethod method);

class Design {
 public:
  // The design into `design`; false with one line (without the program's
  // name) in `error` when it is bad, and `design` stays as it was.
  [[nodiscard]] static bool fromCsv(const std::string& path, const DesignDefaults& defaults,
                                    Design& design, std::string& error);
  [[nodiscard]] static bool fromGrid(const std::vector<Setting>& vary,
                                     const DesignDefaults& defaults, Design& design,
                                     std::string& error);
  [[nodiscard]] static bool fromSample(const SamplePlan& sample, const DesignDefaults& defaults,
                                       Design& design, std::string& error);

  // What makes the design again, as JSON: its kind, values, fixed values, seed and replicates.
  [[nodiscard]] nlohmann::ordered_json description() const;
  [[nodiscard]] static bool fromDescription(const nlohmann::ordered_json& text, Design& design,
                                            std::string& error);
  [[nodiscard]] bool operator==(const Design& other) const {
    return description() == other.description();
  }

  [[nodiscard]] std::uint64_t size() const { return size_; }
  [[nodiscard]] DesignRun run(std::uint64_t index) const { return run(index, index); }
  // Run `natural` of this design under another index (a grown sweep's), which its seed comes from.
  [[nodiscard]] DesignRun run(std::uint64_t natural, std::uint64_t index) const;

  // The combinations of values, each run `replicatesOf` times.
  struct Place {
    std::uint64_t combination;
    std::uint64_t replicate;
  };
  [[nodiscard]] std::uint64_t combinations() const;
  [[nodiscard]] Place placeOf(std::uint64_t natural) const;
  [[nodiscard]] std::uint64_t replicatesOf(std::uint64_t combination) const;

  // Growth: whether this design holds every run of `older` (the same kind,
  // columns, fixed values and seed; every combination of `older` with at
  // least as many replicates); else false with the reason.
  [[nodiscard]] bool keepsEveryRunOf(const Design& older, std::string& why) const;
  static constexpr std::uint64_t noCombination = UINT64_MAX;
  // For each combination of this design, its number in `older`, or noCombination.
  [[nodiscard]] std::vector<std::uint64_t> combinationsIn(const Design& older) const;

  // The parameters whose values differ between combinations, in formix-run's option order.
  [[nodiscard]] std::vector<std::string> variedParameters() const;
  [[nodiscard]] const std::optional<SamplePlan>& sample() const { return sample_; }
  [[nodiscard]] std::optional<std::uint64_t> baseSeed() const { return baseSeed_; }
  // The unit-cube point of each combination of a sampled design.
  [[nodiscard]] const std::vector<UnitPoint>& unitPoints() const { return unitPoints_; }

  // The seed of run `index` of a replicated or seeded design.
  [[nodiscard]] static std::uint64_t derivedSeed(std::uint64_t base, std::uint64_t index);

 private:
  enum class Kind { table, grid, sample };

  // The values of one combination, by column; an empty text is not set.
  struct Combination {
    std::vector<std::string> values;
    std::uint64_t replicates = 1;
  };

  [[nodiscard]] Combination combination(std::uint64_t c) const;
  bool checkColumn(const std::string& name, std::string& error);
  bool takeDefaults(const DesignDefaults& defaults, std::string& error);
  bool addRow(Combination row, std::string& error);
  bool setGridSize(std::string& error);

  Kind kind_ = Kind::table;
  std::vector<std::string> columns_;  // parameter names and "seed", without "replicates"
  // A CSV design or a sample: its rows, and the first run of each.
  std::vector<Combination> rows_;
  std::vector<std::uint64_t> firstRun_;
  // A grid: one list of values per column.
  std::vector<std::vector<std::string>> axes_;
  std::uint64_t gridReplicates_ = 1;
  std::uint64_t combinations_ = 0;
  // A sample: what it was drawn from, and its points.
  std::optional<SamplePlan> sample_;
  std::vector<UnitPoint> unitPoints_;

  std::vector<Setting> fixed_;
  std::optional<std::uint64_t> baseSeed_;
  bool untilClear_ = false;
  std::uint64_t size_ = 0;
};

// Checks and normalises a value of column `name` (a run parameter, "seed" or
// "replicates") as formix-run reads it: "0.060" becomes "0.06". False with the reason.
bool canonicalValue(const std::string& name, const std::string& text, std::string& value,
                    std::string& error);
