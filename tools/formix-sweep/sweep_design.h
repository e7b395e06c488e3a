// The design of a sweep's folder: the first design it ran and every design it
// grew into since (more replicates, more values in a list, more rows). A run
// keeps its index, and so its seed and its row, as the design grows: the runs
// of the first design are 0..N-1 in its own order, and each grown design's new
// runs follow, in that design's order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tools/formix-sweep/design.h"

class SweepDesign {
 public:
  explicit SweepDesign(Design first);

  // Adds `grown` when it keeps every run of the latest design; false with the reason.
  bool grow(Design grown, std::string& why);

  [[nodiscard]] std::uint64_t size() const;
  [[nodiscard]] DesignRun run(std::uint64_t index) const;
  // The place of run `index` in the design that added it: every generation
  // of a sample has the same combinations, so it is the latest's too.
  [[nodiscard]] Design::Place placeOf(std::uint64_t index) const;
  [[nodiscard]] const Design& latest() const { return generations_.back().design; }

  // The generations up to the one equal to `design`, when there is one.
  [[nodiscard]] std::optional<SweepDesign> upTo(const Design& design) const;

  [[nodiscard]] nlohmann::ordered_json description() const;
  // The sweep into `sweep`; false with the reason, and `sweep` stays as it was.
  [[nodiscard]] static bool fromDescription(const nlohmann::ordered_json& text,
                                            std::optional<SweepDesign>& sweep, std::string& error);

 private:
  struct Generation {
    Design design;
    std::uint64_t first = 0;           // the index of its first new run
    std::vector<std::uint64_t> added;  // the runs it adds, by their place in its own order
  };

  // The generation whose runs hold `index`, and the run's place in its design.
  [[nodiscard]] std::pair<const Generation*, std::uint64_t> find(std::uint64_t index) const;

  std::vector<Generation> generations_;
};
