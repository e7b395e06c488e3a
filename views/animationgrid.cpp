#include "views/animationgrid.h"

#include <algorithm>

namespace {

constexpr int cellShift = 6;  // 64 pixels

// Floor division by the cell size, also for coordinates left of or above the window.
int cellOf(int coordinate) { return coordinate >> cellShift; }

bool meets(const RECT& a, const RECT& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) &&
         std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

}  // namespace

AnimationGrid::CellRange AnimationGrid::cellsOf(const RECT& box) {
  // Right and bottom edges are exclusive; an empty box still has a cell.
  const int right = std::max(box.left, box.right - 1);
  const int bottom = std::max(box.top, box.bottom - 1);
  return {cellOf(box.left), cellOf(box.top), cellOf(right), cellOf(bottom)};
}

std::int64_t AnimationGrid::cellKey(int column, int row) {
  return (static_cast<std::int64_t>(column) << 32) ^ static_cast<std::uint32_t>(row);
}

void AnimationGrid::insertIntoCells(int entry) {
  const CellRange range = cellsOf(entries_[static_cast<std::size_t>(entry)].box);
  for (int row = range.top; row <= range.bottom; ++row)
    for (int column = range.left; column <= range.right; ++column)
      cells_[cellKey(column, row)].push_back(entry);
}

void AnimationGrid::eraseFromCells(int entry) {
  const CellRange range = cellsOf(entries_[static_cast<std::size_t>(entry)].box);
  for (int row = range.top; row <= range.bottom; ++row)
    for (int column = range.left; column <= range.right; ++column) {
      auto cell = cells_.find(cellKey(column, row));
      if (cell == cells_.end()) continue;
      std::vector<int>& inCell = cell->second;
      auto at = std::find(inCell.begin(), inCell.end(), entry);
      if (at == inCell.end()) continue;
      *at = inCell.back();
      inCell.pop_back();
      if (inCell.empty()) cells_.erase(cell);
    }
}

// Takes the animation out of its entry; an entry left empty goes.
void AnimationGrid::leave(int index) {
  int& current = entryOf_[static_cast<std::size_t>(index)];
  if (current == none) return;
  Entry& entry = entries_[static_cast<std::size_t>(current)];
  entry.members.erase(index);
  if (entry.members.empty()) {
    eraseFromCells(current);
    if (entry.key) alike_.erase(*entry.key);
    freeEntries_.push_back(current);
  }
  current = none;
}

// The entry of the figures alike to `key` at `box`, made when there is none.
int AnimationGrid::entryFor(const RECT& box, const std::optional<FigureKey>& key) {
  if (key)
    if (auto found = alike_.find(*key); found != alike_.end()) return found->second;
  int made;
  if (freeEntries_.empty()) {
    made = static_cast<int>(entries_.size());
    entries_.emplace_back();
  } else {
    made = freeEntries_.back();
    freeEntries_.pop_back();
  }
  Entry& entry = entries_[static_cast<std::size_t>(made)];
  entry.box = box;
  entry.key = key;
  insertIntoCells(made);
  if (key) alike_.emplace(*key, made);
  return made;
}

void AnimationGrid::place(int index, const RECT& box, std::optional<FigureKey> key) {
  if (static_cast<std::size_t>(index) >= entryOf_.size())
    entryOf_.resize(static_cast<std::size_t>(index) + 1, none);
  leave(index);
  const int entry = entryFor(box, key);
  entries_[static_cast<std::size_t>(entry)].members.insert(index);
  entryOf_[static_cast<std::size_t>(index)] = entry;
}

void AnimationGrid::clear() {
  entries_.clear();
  freeEntries_.clear();
  entryOf_.clear();
  alike_.clear();
  cells_.clear();
}

std::vector<int> AnimationGrid::toDraw(const RECT& area) const {
  const std::uint64_t visit = ++visits_;
  std::vector<int> indices;
  const auto take = [&](const std::vector<int>& inCell) {
    for (const int id : inCell) {
      const Entry& entry = entries_[static_cast<std::size_t>(id)];
      if (entry.visited == visit) continue;
      entry.visited = visit;
      if (meets(entry.box, area)) indices.push_back(*entry.members.rbegin());
    }
  };
  const CellRange range = cellsOf(area);
  const std::int64_t cellCount = (std::int64_t{range.right} - range.left + 1) *
                                 (std::int64_t{range.bottom} - range.top + 1);
  if (cellCount > static_cast<std::int64_t>(cells_.size())) {
    // A large area: going through the occupied cells is cheaper.
    for (const auto& [key, inCell] : cells_) {
      const int column = static_cast<int>(key >> 32);
      const int row = static_cast<std::int32_t>(static_cast<std::uint32_t>(key));
      if (column >= range.left && column <= range.right && row >= range.top && row <= range.bottom)
        take(inCell);
    }
  } else {
    for (int row = range.top; row <= range.bottom; ++row)
      for (int column = range.left; column <= range.right; ++column)
        if (auto cell = cells_.find(cellKey(column, row)); cell != cells_.end()) take(cell->second);
  }
  std::sort(indices.begin(), indices.end());
  return indices;
}
