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

void AnimationGrid::cover(const RECT& area) {
  if (area.left == covered_.left && area.top == covered_.top && area.right == covered_.right &&
      area.bottom == covered_.bottom)
    return;
  covered_ = area;
  const RECT corners{area.left, area.top, std::max(area.left, area.right - 1),
                     std::max(area.top, area.bottom - 1)};
  firstColumn_ = cellOf(corners.left);
  firstRow_ = cellOf(corners.top);
  columns_ = cellOf(corners.right) - firstColumn_ + 1;
  rows_ = cellOf(corners.bottom) - firstRow_ + 1;
  cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), {});
  for (std::size_t id = 0; id < entries_.size(); ++id)
    if (!entries_[id].members.empty()) insertIntoCells(static_cast<int>(id));
}

// The cells a box lies in; a box beyond the grid lies in the cells at its edge.
AnimationGrid::CellRange AnimationGrid::cellsOf(const RECT& box) const {
  const auto column = [this](int x) {
    return std::clamp(cellOf(x) - firstColumn_, 0, columns_ - 1);
  };
  const auto row = [this](int y) { return std::clamp(cellOf(y) - firstRow_, 0, rows_ - 1); };
  // Right and bottom edges are exclusive; an empty box still has a cell.
  return {column(box.left), row(box.top), column(std::max(box.left, box.right - 1)),
          row(std::max(box.top, box.bottom - 1))};
}

std::vector<int>& AnimationGrid::cell(int column, int row) {
  return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                static_cast<std::size_t>(column)];
}

const std::vector<int>& AnimationGrid::cell(int column, int row) const {
  return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                static_cast<std::size_t>(column)];
}

void AnimationGrid::insertIntoCells(int entry) {
  Entry& inserted = entries_[static_cast<std::size_t>(entry)];
  inserted.cells = cellsOf(inserted.box);
  const CellRange& range = inserted.cells;
  for (int row = range.top; row <= range.bottom; ++row)
    for (int column = range.left; column <= range.right; ++column)
      cell(column, row).push_back(entry);
}

void AnimationGrid::eraseFromCells(int entry) {
  const CellRange& range = entries_[static_cast<std::size_t>(entry)].cells;
  for (int row = range.top; row <= range.bottom; ++row)
    for (int column = range.left; column <= range.right; ++column) {
      std::vector<int>& inCell = cell(column, row);
      *std::find(inCell.begin(), inCell.end(), entry) = inCell.back();
      inCell.pop_back();
    }
}

// Takes the animation out of its entry; an entry left empty goes.
void AnimationGrid::leave(int index) {
  int& current = entryOf_[static_cast<std::size_t>(index)];
  if (current == none) return;
  Entry& entry = entries_[static_cast<std::size_t>(current)];
  entry.members.erase(std::lower_bound(entry.members.begin(), entry.members.end(), index));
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
  std::vector<int>& members = entries_[static_cast<std::size_t>(entry)].members;
  members.insert(std::lower_bound(members.begin(), members.end(), index), index);
  entryOf_[static_cast<std::size_t>(index)] = entry;
}

void AnimationGrid::clear() {
  for (std::vector<int>& inCell : cells_) inCell.clear();
  entries_.clear();
  freeEntries_.clear();
  entryOf_.clear();
  alike_.clear();
}

// An entry lies in every cell of its range: it is taken in only one of them,
// the first of its range that the area's range holds too.
std::vector<int> AnimationGrid::toDraw(const RECT& area) const {
  std::vector<int> indices;
  const CellRange range = cellsOf(area);
  for (int row = range.top; row <= range.bottom; ++row)
    for (int column = range.left; column <= range.right; ++column)
      for (const int id : cell(column, row)) {
        const Entry& entry = entries_[static_cast<std::size_t>(id)];
        const bool first = column == std::max(entry.cells.left, range.left) &&
                           row == std::max(entry.cells.top, range.top);
        if (first && meets(entry.box, area)) indices.push_back(entry.members.back());
      }
  std::sort(indices.begin(), indices.end());
  return indices;
}
