#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"

namespace {

RECT boxOf(HRGN region) {
  RECT box;
  GetRgnBox(region, &box);
  return box;
}

bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(Regions, UnionGrowsFromTheEmptyRegion) {
  HRGN all = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetRgnBox(all, nullptr), ERROR);
  RECT box;
  EXPECT_EQ(GetRgnBox(all, &box), NULLREGION);
  const RECT a{10, 10, 20, 20};
  HRGN ra = CreateRectRgnIndirect(&a);
  EXPECT_EQ(CombineRgn(all, ra, all, RGN_OR), SIMPLEREGION);
  EXPECT_TRUE(same(boxOf(all), a));
  HRGN rb = CreateRectRgn(30, 5, 35, 8);
  EXPECT_EQ(CombineRgn(all, all, rb, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(same(boxOf(all), RECT{10, 5, 35, 20}));
  EXPECT_EQ(CombineRgn(all, all, rb, RGN_DIFF), SIMPLEREGION);
  EXPECT_EQ(CombineRgn(all, ra, rb, RGN_AND), NULLREGION);
  EXPECT_EQ(CombineRgn(all, ra, nullptr, RGN_OR), ERROR);
  for (HRGN r : {all, ra, rb}) DeleteObject(r);
}

struct IntersectCase {
  const char* name;
  RECT a, b;
  bool meets;
  RECT result;
};

class Intersect : public testing::TestWithParam<IntersectCase> {};

TEST_P(Intersect, AnswersTheCommonPartOrAnEmptyRectangle) {
  const IntersectCase& c = GetParam();
  RECT r{1, 2, 3, 4};
  EXPECT_EQ(IntersectRect(&r, &c.a, &c.b), c.meets ? TRUE : FALSE);
  EXPECT_TRUE(same(r, c.result));
  EXPECT_EQ(IsRectEmpty(&r), c.meets ? FALSE : TRUE);
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, Intersect,
    testing::Values(IntersectCase{"Overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, true, {5, 5, 10, 10}},
                    IntersectCase{"TouchingRightEdge", {0, 0, 10, 10}, {10, 0, 20, 10}, false, {}},
                    IntersectCase{"TouchingBottomEdge", {0, 0, 10, 10}, {0, 10, 10, 20}, false, {}},
                    IntersectCase{"ZeroSize", {3, 3, 3, 3}, {0, 0, 10, 10}, false, {}},
                    IntersectCase{
                        "NegativeCorner", {-5, -5, 2, 2}, {0, 0, 10, 10}, true, {0, 0, 2, 2}}),
    [](const testing::TestParamInfo<IntersectCase>& param) { return param.param.name; });

TEST(Rectangles, OffsetUnionAndPointTests) {
  RECT r{1, 2, 5, 6};
  OffsetRect(&r, -1, -2);
  EXPECT_TRUE(same(r, RECT{0, 0, 4, 4}));
  RECT u;
  const RECT far{10, 10, 12, 12};
  EXPECT_TRUE(UnionRect(&u, &r, &far));
  EXPECT_TRUE(same(u, RECT{0, 0, 12, 12}));
  EXPECT_TRUE(PtInRect(&r, POINT{0, 0}));
  EXPECT_FALSE(PtInRect(&r, POINT{4, 0}));  // right edge is outside
  const RECT inverted{5, 5, 1, 1};
  EXPECT_TRUE(IsRectEmpty(&inverted));
}

}  // namespace
