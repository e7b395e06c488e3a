// Where the animations of a window are, by cells of 64 x 64 pixels, so that a
// paint pass visits only the animations near its clip box, whatever their
// number. Animations whose figures are alike (the same figure key) share one
// entry: of identical figures drawn in one pass only the last shows, so a
// crowd of ants waiting at the hole in one pose costs a pass what one ant does.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gdi/types.h"

class AnimationGrid {
 public:
  // Figures that paint alike: the animation's class and its own figure key.
  using FigureKey = std::pair<std::uint16_t, std::uint64_t>;

  // Animations are known by their index in the window's drawing order. Puts
  // the animation at `box`, alike to those with the same key (none: alone).
  void place(int index, const RECT& box, std::optional<FigureKey> key);
  void clear();
  // In drawing order, the animations to draw for `area`: of each entry whose
  // box meets it (edges that only touch do not), the last.
  [[nodiscard]] std::vector<int> toDraw(const RECT& area) const;

 private:
  struct CellRange {
    int left, top, right, bottom;  // inclusive cell coordinates
  };
  struct Entry {
    RECT box{};
    std::optional<FigureKey> key;
    std::set<int> members;
    mutable std::uint64_t visited = 0;  // the toDraw call that saw it last
  };
  static constexpr int none = -1;

  [[nodiscard]] static CellRange cellsOf(const RECT& box);
  [[nodiscard]] static std::int64_t cellKey(int column, int row);
  void leave(int index);
  [[nodiscard]] int entryFor(const RECT& box, const std::optional<FigureKey>& key);
  void insertIntoCells(int entry);
  void eraseFromCells(int entry);

  std::vector<Entry> entries_;
  std::vector<int> freeEntries_;
  std::vector<int> entryOf_;  // by animation index; none when not placed
  std::map<FigureKey, int> alike_;
  std::unordered_map<std::int64_t, std::vector<int>> cells_;  // entries by cell
  mutable std::uint64_t visits_ = 0;
};
