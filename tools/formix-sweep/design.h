// A sweep's design: the runs to make, each with a stable index 0..N-1, an id
// and the formix-run options that make it. A design is a CSV file, one row per
// combination of values, or a grid, the cross product of --vary lists (the
// first list varies slowest); each combination is run `replicates` times.
// Runs are made from their index on demand, so a large design costs no memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A parameter and its value as formix-run is given it, e.g. {"ants", "10"}.
using Setting = std::pair<std::string, std::string>;

struct DesignRun {
  std::uint64_t index = 0;
  std::string id;                 // 16 hex digits of a hash of the options
  std::vector<Setting> settings;  // in formix-run's option order; unset ones keep its defaults
  std::optional<std::uint64_t> seed;

  // The formix-run arguments: --NAME VALUE for each setting, then --seed.
  [[nodiscard]] std::vector<std::string> arguments() const;
};

// Fixed values, a seed and replicates that the command line gives a design.
struct DesignDefaults {
  std::vector<Setting> fixed;  // apply to every run unless the design sets the column
  std::optional<std::uint64_t> seed;
  std::optional<std::uint64_t> replicates;
};

class Design {
 public:
  // One line (without the program's name) in `error` when the design is bad.
  static std::optional<Design> fromCsv(const std::string& path, const DesignDefaults& defaults,
                                       std::string& error);
  static std::optional<Design> fromGrid(const std::vector<Setting>& vary,
                                        const DesignDefaults& defaults, std::string& error);

  [[nodiscard]] std::uint64_t size() const { return size_; }
  [[nodiscard]] DesignRun run(std::uint64_t index) const;

  // The seed of run `index` of a replicated or seeded design.
  [[nodiscard]] static std::uint64_t derivedSeed(std::uint64_t base, std::uint64_t index);

 private:
  // The values of one combination, by column; an empty text is not set.
  struct Combination {
    std::vector<std::string> values;
    std::uint64_t replicates = 1;
  };

  // The combination that run `index` belongs to.
  [[nodiscard]] Combination combinationOf(std::uint64_t index) const;
  bool checkColumn(const std::string& name, std::string& error);
  bool takeDefaults(const DesignDefaults& defaults, std::string& error);

  std::vector<std::string> columns_;  // parameter names and "seed", without "replicates"
  // A CSV design: its rows, and the first run of each.
  std::vector<Combination> rows_;
  std::vector<std::uint64_t> firstRun_;
  // A grid: one list of values per column.
  std::vector<std::vector<std::string>> axes_;
  std::uint64_t gridReplicates_ = 1;
  std::uint64_t combinations_ = 0;

  std::vector<Setting> fixed_;
  std::optional<std::uint64_t> baseSeed_;
  std::uint64_t size_ = 0;
};

// Checks and normalises a value of column `name` (a run parameter, "seed" or
// "replicates") as formix-run reads it: "0.060" becomes "0.06". False with the reason.
bool canonicalValue(const std::string& name, const std::string& text, std::string& value,
                    std::string& error);
