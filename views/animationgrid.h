// Where the animations of a window are, by cells of 64 x 64 pixels over the
// part of the plane the window shows, so that a paint pass visits only the
// animations near its clip box, whatever their number. A box beyond that part
// is kept in the cells at its edge: every box has cells, and a paint pass
// finds it wherever it lies. Animations whose figures are alike (the same
// figure key) share one entry: of identical figures drawn in one pass only the
// last shows, so a crowd of ants waiting at the hole in one pose costs a pass
// what one ant does.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/gdi/types.h"

class AnimationGrid {
 public:
  // Figures that paint alike: of one class, at one place, in one pose.
  struct FigureKey {
    std::uint16_t kind;  // the animation's class
    std::int16_t x, y, direction, phase;
    friend auto operator<=>(const FigureKey&, const FigureKey&) = default;
  };

  // The part of the plane the cells lie over (none until set: one cell holds
  // all). Entries placed before stay where they are.
  void cover(const RECT& area);
  // Animations are known by their index in the window's drawing order. Puts
  // the animation at `box`, alike to those with the same key (none: alone).
  void place(int index, const RECT& box, std::optional<FigureKey> key);
  // Forgets every animation; the cells stay over the same part of the plane.
  void clear();
  // In drawing order, the animations to draw for `area`: of each entry whose
  // box meets it (edges that only touch do not), the last.
  [[nodiscard]] std::vector<int> toDraw(const RECT& area) const;

 private:
  struct CellRange {
    int left, top, right, bottom;  // inclusive, as indices into the grid
  };
  struct Entry {
    RECT box{};
    std::optional<FigureKey> key;
    std::vector<int> members;  // ascending: the last is drawn
    CellRange cells{};
  };
  static constexpr int none = -1;

  [[nodiscard]] CellRange cellsOf(const RECT& box) const;
  [[nodiscard]] std::vector<int>& cell(int column, int row);
  [[nodiscard]] const std::vector<int>& cell(int column, int row) const;
  void leave(int index);
  [[nodiscard]] int entryFor(const RECT& box, const std::optional<FigureKey>& key);
  void insertIntoCells(int entry);
  void eraseFromCells(int entry);

  RECT covered_{};
  int firstColumn_ = 0, firstRow_ = 0;  // of the plane's cells, the grid's first
  int columns_ = 1, rows_ = 1;
  std::vector<std::vector<int>> cells_ = std::vector<std::vector<int>>(1);  // entries, row by row
  std::vector<Entry> entries_;
  std::vector<int> freeEntries_;
  std::vector<int> entryOf_;  // by animation index; none when not placed
  std::map<FigureKey, int> alike_;
};
