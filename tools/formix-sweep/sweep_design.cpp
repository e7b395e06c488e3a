/*
 * Keeps the chain of designs a sweep grew through and maps a run's lasting index to its place in
 * the design that added it. The constructor makes the first generation, and grow appends a later
 * one with the list of runs it adds. run and placeOf both look the index up through find.
 * fromDescription rebuilds the chain by calling grow again, so a design read back passes the same
 * checks as one grown in memory.
 */
#include "tools/formix-sweep/sweep_design.h"

#include <cassert>

SweepDesign::SweepDesign(Design first) { generations_.push_back({std::move(first), 0, {}}); }

bool SweepDesign::grow(Design grown, std::string& why) {
  const Design& older = latest();
  if (!grown.keepsEveryRunOf(older, why)) return false;
  const std::vector<std::uint64_t> found = grown.combinationsIn(older);
  // The size is taken before the push, so the new indexes start right after the old ones.
  Generation next{std::move(grown), size(), {}};
  for (std::uint64_t natural = 0; natural < next.design.size(); ++natural) {
    const Design::Place place = next.design.placeOf(natural);
    const std::uint64_t theirs = found[static_cast<std::size_t>(place.combination)];
    // New are the runs of a combination the older design lacks, and replicates past its count:
    // grown from 3 replicates to 5, a combination adds replicates 3 and 4.
    if (theirs == Design::noCombination || place.replicate >= older.replicatesOf(theirs))
      next.added.push_back(natural);
  }
  assert(next.first + next.added.size() == next.design.size());
  // older refers into generations_ and may dangle after this push.
  generations_.push_back(std::move(next));
  return true;
}

std::uint64_t SweepDesign::size() const { return latest().size(); }

std::pair<const SweepDesign::Generation*, std::uint64_t> SweepDesign::find(
    std::uint64_t index) const {
  // Newest first, as older generations also have first <= index. With first at 0, 10 and 16, index
  // 12 is added[2] of the middle one. Generation 0 has no list: there the index is the place.
  for (std::size_t g = generations_.size(); g-- > 1;)
    if (index >= generations_[g].first)
      return {&generations_[g],
              generations_[g].added[static_cast<std::size_t>(index - generations_[g].first)]};
  return {&generations_.front(), index};
}

DesignRun SweepDesign::run(std::uint64_t index) const {
  const auto [generation, natural] = find(index);
  return generation->design.run(natural, index);
}

Design::Place SweepDesign::placeOf(std::uint64_t index) const {
  const auto [generation, natural] = find(index);
  return generation->design.placeOf(natural);
}

std::optional<SweepDesign> SweepDesign::upTo(const Design& design) const {
  for (std::size_t g = 0; g < generations_.size(); ++g)
    if (generations_[g].design == design) {
      SweepDesign earlier = *this;
      earlier.generations_.erase(earlier.generations_.begin() + static_cast<std::ptrdiff_t>(g + 1),
                                 earlier.generations_.end());
      return earlier;
    }
  return std::nullopt;
}

nlohmann::ordered_json SweepDesign::description() const {
  nlohmann::ordered_json designs = nlohmann::ordered_json::array();
  for (const Generation& generation : generations_)
    designs.push_back(generation.design.description());
  return {{"designs", designs}, {"runs", size()}};
}

bool SweepDesign::fromDescription(const nlohmann::ordered_json& text,
                                  std::optional<SweepDesign>& sweep, std::string& error) {
  const nlohmann::ordered_json& designs =
      text.is_object() ? text.value("designs", nlohmann::ordered_json()) : text;
  if (!designs.is_array() || designs.empty()) {
    error = "not a design";
    return false;
  }
  std::optional<SweepDesign> made;
  for (const nlohmann::ordered_json& description : designs) {
    Design design;
    if (!Design::fromDescription(description, design, error)) return false;
    if (!made)
      made.emplace(std::move(design));
    else if (!made->grow(std::move(design), error))
      return false;
  }
  sweep = std::move(made);
  return true;
}
