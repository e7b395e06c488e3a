// Where the animations of a window are, by cells of 64 x 64 pixels, so that a
// paint pass visits only the animations near its clip box, whatever their number.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "gdi/types.h"

class AnimationGrid {
 public:
  // Animations are known by their index in the window's drawing order.
  void add(int index, const RECT& box);
  void move(int index, const RECT& from, const RECT& to);
  void clear() { cells_.clear(); }
  // The indices (below `count`) of the animations whose cells meet `area`, in
  // ascending order, each once; a superset of those whose boxes meet it.
  [[nodiscard]] std::vector<int> near(const RECT& area, int count) const;

 private:
  struct CellRange {
    int left, top, right, bottom;  // inclusive cell coordinates
    bool operator==(const CellRange&) const = default;
  };
  [[nodiscard]] static CellRange cellsOf(const RECT& box);
  [[nodiscard]] static std::int64_t key(int column, int row);
  void insert(int index, const CellRange& range);
  void erase(int index, const CellRange& range);

  std::unordered_map<std::int64_t, std::vector<int>> cells_;
};
