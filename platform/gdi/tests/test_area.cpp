#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "platform/gdi/area.h"

namespace {

using gdi::Area;
using gdi::Rect;

constexpr int side = 24;
// Whether each pixel of a side x side square is in an area, row after row.
using Grid = std::array<bool, side * side>;

std::size_t cell(int x, int y) { return static_cast<std::size_t>(y * side + x); }

Grid pixelsOf(const Area& area) {
  Grid grid{};
  for (const Rect& r : area)
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) grid[cell(x, y)] = true;
  return grid;
}

Grid pixelsOf(const Rect& rect) { return pixelsOf(Area(rect)); }

template <class Keep>
Grid combined(const Grid& a, const Grid& b, Keep keep) {
  Grid grid{};
  for (std::size_t i = 0; i < grid.size(); ++i) grid[i] = keep(a[i], b[i]);
  return grid;
}

// The shape every area keeps: disjoint rectangles in y-x bands, none of a band
// touching the next, no band continuing the one above with the same columns.
void expectBanded(const Area& area) {
  const std::vector<Rect>& rects = area.rects();
  Rect bounds;
  std::size_t band = 0, previousBand = 0;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const Rect& r = rects[i];
    ASSERT_FALSE(r.isEmpty());
    bounds |= r;
    if (i == 0) continue;
    const Rect& before = rects[i - 1];
    if (r.top == before.top) {
      ASSERT_EQ(r.bottom, before.bottom);
      ASSERT_GT(r.left, before.right) << "touching rectangles of one band";
      continue;
    }
    ASSERT_GE(r.top, before.bottom);
    previousBand = band;
    band = i;
    // The band that begins here against the one before it.
    if (r.top != before.bottom) continue;
    std::size_t end = band;
    while (end < rects.size() && rects[end].top == r.top) ++end;
    bool sameColumns = end - band == band - previousBand;
    for (std::size_t k = 0; sameColumns && k < end - band; ++k)
      sameColumns = rects[band + k].left == rects[previousBand + k].left &&
                    rects[band + k].right == rects[previousBand + k].right;
    ASSERT_FALSE(sameColumns) << "a band continues the one above";
  }
  EXPECT_EQ(area.boundingRect(), bounds);
}

TEST(Areas, TouchingRectanglesBecomeOne) {
  EXPECT_EQ((Area(Rect{0, 0, 5, 5}) | Rect{5, 0, 9, 5}).rects(), (std::vector{Rect{0, 0, 9, 5}}));
  EXPECT_EQ((Area(Rect{0, 0, 5, 5}) | Rect{0, 5, 5, 8}).rects(), (std::vector{Rect{0, 0, 5, 8}}));
  // An L: two bands, the corner's row kept whole in the upper one.
  const Area l = Area(Rect{0, 0, 2, 6}) | Rect{0, 4, 6, 6};
  EXPECT_EQ(l.rects(), (std::vector{Rect{0, 0, 2, 4}, Rect{0, 4, 6, 6}}));
  // Cutting the L's foot off leaves one rectangle again.
  EXPECT_EQ((l - Area(Rect{2, 4, 6, 6})).rects(), (std::vector{Rect{0, 0, 2, 6}}));
}

TEST(Areas, EmptyRectanglesAddNothing) {
  EXPECT_TRUE(Area(Rect{3, 3, 3, 8}).isEmpty());
  EXPECT_TRUE(Area(Rect{5, 5, 1, 1}).isEmpty());
  EXPECT_TRUE((Area(Rect{0, 0, 4, 4}) & Rect{4, 0, 8, 4}).isEmpty());
  EXPECT_EQ((Area() | Rect{1, 2, 3, 4}).boundingRect(), (Rect{1, 2, 3, 4}));
  EXPECT_EQ(Area().boundingRect(), Rect{});
}

// Random areas against a grid of pixels: every operation keeps exactly the
// pixels it should, in the banded shape, whatever order built the operands.
TEST(Areas, OperationsKeepThePixelsTheyShould) {
  std::mt19937 random(20);
  std::uniform_int_distribution<int> coordinate(0, side);
  auto randomRect = [&] {
    const int x0 = coordinate(random), x1 = coordinate(random);
    const int y0 = coordinate(random), y1 = coordinate(random);
    return Rect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
  };
  auto randomArea = [&](std::vector<Rect>& parts) {
    parts.resize(1 + random() % 5);
    Area area;
    for (Rect& r : parts) area |= (r = randomRect());
    return area;
  };
  for (int round = 0; round < 400; ++round) {
    std::vector<Rect> partsA, partsB;
    const Area a = randomArea(partsA);
    const Area b = randomArea(partsB);
    SCOPED_TRACE(round);
    expectBanded(a);
    const Grid pa = pixelsOf(a), pb = pixelsOf(b);
    struct Case {
      Area result;
      Grid expected;
    };
    const Case cases[] = {
        {a | b, combined(pa, pb, [](bool x, bool y) { return x || y; })},
        {a & b, combined(pa, pb, [](bool x, bool y) { return x && y; })},
        {a - b, combined(pa, pb, [](bool x, bool y) { return x && !y; })},
        {a ^ b, combined(pa, pb, [](bool x, bool y) { return x != y; })},
        {a & partsB[0], combined(pa, pixelsOf(partsB[0]), [](bool x, bool y) { return x && y; })},
    };
    for (const Case& c : cases) {
      expectBanded(c.result);
      EXPECT_EQ(pixelsOf(c.result), c.expected);
    }
    // The same pixels built the other way round have the same rectangles.
    Area backwards;
    for (auto r = partsA.rbegin(); r != partsA.rend(); ++r) backwards = Area(*r) | backwards;
    EXPECT_EQ(backwards.rects(), a.rects());
  }
}

}  // namespace
