// The grid against a plain reading: every animation looked at, figures alike
// drawn once, as the last of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "views/animationgrid.h"

namespace {

using Key = AnimationGrid::FigureKey;

struct Placed {
  RECT box;
  std::optional<Key> key;
};

// What the grid holds, kept as plainly as can be.
class PlainGrid {
 public:
  void place(int index, const RECT& box, std::optional<Key> key) {
    placed_.insert_or_assign(index, Placed{box, key});
  }
  [[nodiscard]] std::vector<int> toDraw(const RECT& area) const {
    std::map<Key, int> lastAlike;
    std::vector<int> drawn;
    for (const auto& [index, placed] : placed_)
      if (placed.key)
        lastAlike.insert_or_assign(*placed.key, index);  // ascending: the last wins
      else if (meets(placed.box, area))
        drawn.push_back(index);
    for (const auto& [key, index] : lastAlike)
      if (meets(placed_.at(index).box, area)) drawn.push_back(index);
    std::sort(drawn.begin(), drawn.end());
    return drawn;
  }

 private:
  static bool meets(const RECT& a, const RECT& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
  }
  std::map<int, Placed> placed_;
};

RECT antBox(int x, int y) { return RECT{x - 33, y - 33, x + 33, y + 33}; }
Key antKey(int x, int y, int direction = 90, int phase = 1) {
  return Key{280, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
             static_cast<std::int16_t>(direction), static_cast<std::int16_t>(phase)};
}

// Areas a paint pass may ask for: small and large, inside the view and
// beyond it on every side, empty, and touching edges.
const RECT areas[] = {
    {0, 0, 500, 500},       {-1000, -1000, 2000, 2000}, {100, 100, 170, 170}, {250, 250, 251, 251},
    {-200, -200, -10, -10}, {600, 40, 900, 300},        {0, 490, 500, 2000},  {64, 64, 128, 128},
    {300, 300, 300, 400},   {-64, 0, 0, 500},           {499, 499, 500, 500}, {130, -90, 190, 10},
};

// Drives the grid and the plain reading alike and compares them at every area.
struct GridAndPlain {
  AnimationGrid grid;
  PlainGrid plain;
  void place(int index, const RECT& box, std::optional<Key> key) {
    grid.place(index, box, key);
    plain.place(index, box, key);
  }
  void expectAgreement(const char* when) const {
    for (const RECT& area : areas)
      EXPECT_EQ(grid.toDraw(area), plain.toDraw(area))
          << when << ": area " << area.left << "," << area.top << "," << area.right << ","
          << area.bottom;
  }
};

TEST(AnimationGrid, AgreesWithLookingAtEveryAnimationWhereverTheBoxesLie) {
  struct Case {
    const char* name;
    RECT covered;
  };
  const Case cases[] = {
      {"no view set: one cell", RECT{}},
      {"the window at the origin", RECT{0, 0, 500, 500}},
      {"a view left of and above the origin", RECT{-300, -260, 200, 240}},
      {"a window of one pixel", RECT{7, 7, 8, 8}},
      {"a view off the cells' edges", RECT{-31, 17, 95, 131}},
  };
  for (const Case& c : cases) {
    GridAndPlain both;
    both.grid.cover(c.covered);
    // A walk of 60 figures over and beyond the view, some alike, some moving
    // into the poses of others and out again, the box of one drawn alone.
    std::uint32_t random = 12345;
    const auto next = [&random](int range) {
      random = random * 1103515245u + 12345u;
      return static_cast<int>((random >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int step = 0; step < 600; ++step) {
      const int index = next(60);
      const int x = next(9) * 90 - 250, y = next(9) * 90 - 250;
      if (index % 7 == 0)
        both.place(index, RECT{x, y, x + next(300), y + next(200)}, std::nullopt);
      else
        both.place(index, antBox(x, y), antKey(x, y, 90, 1 + next(2)));
      if (step % 50 == 49) both.expectAgreement(c.name);
    }
    both.grid.cover(RECT{-100, -100, 700, 700});
    both.expectAgreement("after the view changed");
  }
}

TEST(AnimationGrid, FiguresAlikeMergeIntoTheLastAndSplitWhenOneMoves) {
  AnimationGrid grid;
  grid.cover(RECT{0, 0, 500, 500});
  const RECT all{0, 0, 500, 500};
  grid.place(0, antBox(250, 250), antKey(250, 250));
  grid.place(1, antBox(250, 250), antKey(250, 250));
  grid.place(2, antBox(250, 250), antKey(250, 250));
  EXPECT_EQ(grid.toDraw(all), (std::vector<int>{2}));
  grid.place(2, antBox(250, 250), antKey(250, 250, 90, 2));  // a step of its legs
  EXPECT_EQ(grid.toDraw(all), (std::vector<int>{1, 2}));
  grid.place(1, antBox(100, 100), antKey(100, 100));
  EXPECT_EQ(grid.toDraw(all), (std::vector<int>{0, 1, 2}));
  grid.place(1, antBox(250, 250), antKey(250, 250));  // back into the crowd
  grid.place(2, antBox(250, 250), antKey(250, 250));
  EXPECT_EQ(grid.toDraw(all), (std::vector<int>{2}));
  // Figures without a key are their own, whatever lies with them.
  grid.place(3, antBox(250, 250), std::nullopt);
  grid.place(4, antBox(250, 250), std::nullopt);
  EXPECT_EQ(grid.toDraw(all), (std::vector<int>{2, 3, 4}));
}

TEST(AnimationGrid, NegativeCoordinatesFloorToTheirOwnCells) {
  AnimationGrid grid;
  grid.cover(RECT{-200, -200, 200, 200});
  grid.place(0, RECT{-65, -65, -64, -64}, std::nullopt);  // the last pixel of cell -2
  grid.place(1, RECT{-64, -64, -63, -63}, std::nullopt);  // the first of cell -1
  grid.place(2, RECT{-1, -1, 0, 0}, std::nullopt);        // the last of cell -1
  EXPECT_EQ(grid.toDraw(RECT{-65, -65, -64, -64}), (std::vector<int>{0}));
  EXPECT_EQ(grid.toDraw(RECT{-64, -64, 0, 0}), (std::vector<int>{1, 2}));
  EXPECT_EQ(grid.toDraw(RECT{0, 0, 64, 64}), (std::vector<int>{}));  // touching edges only
  EXPECT_EQ(grid.toDraw(RECT{-300, -300, 0, 0}), (std::vector<int>{0, 1, 2}));
}

TEST(AnimationGrid, ReusesWhatWentAndForgetsAllOnClear) {
  GridAndPlain both;
  both.grid.cover(RECT{0, 0, 500, 500});
  for (int round = 0; round < 3; ++round)
    for (int index = 0; index < 40; ++index) {
      // Every figure moves on: each entry empties and goes, and another takes its place.
      const int x = (index * 37 + round * 101) % 560 - 30, y = (index * 53 + round * 71) % 560 - 30;
      both.place(index, antBox(x, y), antKey(x, y));
    }
  both.expectAgreement("after entries were reused");

  both.grid.clear();
  for (const RECT& area : areas) EXPECT_TRUE(both.grid.toDraw(area).empty());
  GridAndPlain fresh;
  fresh.grid.cover(RECT{0, 0, 500, 500});
  both.grid.place(5, antBox(10, 10), antKey(10, 10));
  fresh.place(5, antBox(10, 10), antKey(10, 10));
  for (const RECT& area : areas) EXPECT_EQ(both.grid.toDraw(area), fresh.plain.toDraw(area));
}

}  // namespace
