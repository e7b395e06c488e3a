#include "views/animationgrid.h"

#include <algorithm>
#include <bit>

namespace {

constexpr int cellShift = 6;  // 64 pixels

// Floor division by the cell size, also for coordinates left of or above the window.
int cellOf(int coordinate) { return coordinate >> cellShift; }

}  // namespace

AnimationGrid::CellRange AnimationGrid::cellsOf(const RECT& box) {
  // Right and bottom edges are exclusive; an empty box still has a cell.
  const int right = std::max(box.left, box.right - 1);
  const int bottom = std::max(box.top, box.bottom - 1);
  return {cellOf(box.left), cellOf(box.top), cellOf(right), cellOf(bottom)};
}

std::int64_t AnimationGrid::key(int column, int row) {
  return (static_cast<std::int64_t>(column) << 32) ^ static_cast<std::uint32_t>(row);
}

void AnimationGrid::insert(int index, const CellRange& range) {
  for (int row = range.top; row <= range.bottom; ++row)
    for (int column = range.left; column <= range.right; ++column)
      cells_[key(column, row)].push_back(index);
}

void AnimationGrid::erase(int index, const CellRange& range) {
  for (int row = range.top; row <= range.bottom; ++row)
    for (int column = range.left; column <= range.right; ++column) {
      auto cell = cells_.find(key(column, row));
      if (cell == cells_.end()) continue;
      std::vector<int>& indices = cell->second;
      auto at = std::find(indices.begin(), indices.end(), index);
      if (at == indices.end()) continue;
      *at = indices.back();
      indices.pop_back();
      if (indices.empty()) cells_.erase(cell);
    }
}

void AnimationGrid::add(int index, const RECT& box) { insert(index, cellsOf(box)); }

void AnimationGrid::move(int index, const RECT& from, const RECT& to) {
  const CellRange before = cellsOf(from);
  const CellRange after = cellsOf(to);
  if (before == after) return;
  erase(index, before);
  insert(index, after);
}

std::vector<int> AnimationGrid::near(const RECT& area, int count) const {
  // One bit per animation: an animation lies in several cells, and the pass
  // needs them in drawing order.
  std::vector<std::uint64_t> marked((static_cast<std::size_t>(count) + 63) / 64);
  const auto mark = [&](const std::vector<int>& cell) {
    for (const int index : cell)
      if (index < count) marked[static_cast<std::size_t>(index) / 64] |= std::uint64_t{1} << (index % 64);
  };
  const CellRange range = cellsOf(area);
  const std::int64_t cellCount = (std::int64_t{range.right} - range.left + 1) *
                                 (std::int64_t{range.bottom} - range.top + 1);
  if (cellCount > static_cast<std::int64_t>(cells_.size())) {
    // A large area: going through the occupied cells is cheaper.
    for (const auto& [cellKey, cell] : cells_) {
      const int column = static_cast<int>(cellKey >> 32);
      const int row = static_cast<std::int32_t>(static_cast<std::uint32_t>(cellKey));
      if (column >= range.left && column <= range.right && row >= range.top && row <= range.bottom)
        mark(cell);
    }
  } else {
    for (int row = range.top; row <= range.bottom; ++row)
      for (int column = range.left; column <= range.right; ++column)
        if (auto cell = cells_.find(key(column, row)); cell != cells_.end()) mark(cell->second);
  }
  std::vector<int> indices;
  for (std::size_t word = 0; word < marked.size(); ++word)
    for (std::uint64_t bits = marked[word]; bits != 0; bits &= bits - 1)
      indices.push_back(static_cast<int>(word * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
  return indices;
}
