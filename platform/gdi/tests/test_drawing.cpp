#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/tests/canvas.h"

namespace {

TEST(Lines, PaintTheirPathWithoutTheEndPoint) {
  Canvas c(6, 4);
  MoveTo(c.dc, 0, 0);
  LineTo(c.dc, 4, 0);
  MoveTo(c.dc, 5, 0);
  LineTo(c.dc, 5, 3);
  MoveTo(c.dc, 0, 1);
  LineTo(c.dc, 2, 3);
  EXPECT_EQ(c.picture(), rows({"####.#", "#....#", ".#...#", "......"}));
}

TEST(Lines, JoinedSegmentsPaintEveryPixelOnce) {
  Canvas c(5, 5);
  MoveTo(c.dc, 0, 0);
  LineTo(c.dc, 4, 0);
  LineTo(c.dc, 4, 4);
  LineTo(c.dc, 0, 4);
  LineTo(c.dc, 0, 0);
  EXPECT_EQ(c.picture(), rows({"#####", "#...#", "#...#", "#...#", "#####"}));
  EXPECT_EQ(MoveTo(c.dc, 1, 1), MAKELONG(0, 0));  // LineTo leaves the end as position
}

TEST(Lines, WidePenStampsASquareAndNullPenDrawsNothing) {
  Canvas c(6, 4);
  HPEN wide = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  HPEN old = SelectObject(c.dc, wide);
  MoveTo(c.dc, 1, 1);
  LineTo(c.dc, 4, 1);
  SelectObject(c.dc, static_cast<HPEN>(GetStockObject(NULL_PEN)));
  LineTo(c.dc, 4, 3);
  SelectObject(c.dc, old);
  DeleteObject(wide);
  EXPECT_EQ(c.picture(), rows({"......", ".####.", ".####.", "......"}));
}

TEST(Figures, RectangleOutlinesInsideItsBoxWithoutRightAndBottomEdges) {
  Canvas c(7, 6, RGB(255, 0, 0));
  Rectangle(c.dc, 1, 1, 6, 5);  // default black pen, white brush
  EXPECT_EQ(c.picture({{RGB(255, 0, 0), 'r'}}),
            rows({"rrrrrrr", "r#####r", "r#...#r", "r#...#r", "r#####r", "rrrrrrr"}));
}

TEST(Figures, EllipseFillsItsBoxSymmetrically) {
  Canvas c(10, 8, RGB(255, 0, 0));
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  HBRUSH old = SelectObject(c.dc, green);
  Ellipse(c.dc, 1, 1, 9, 7);
  SelectObject(c.dc, old);
  DeleteObject(green);
  EXPECT_EQ(c.picture({{RGB(255, 0, 0), 'r'}, {RGB(0, 255, 0), 'g'}}),
            rows({"rrrrrrrrrr", "rrr####rrr", "rr#gggg#rr", "r#gggggg#r", "r#gggggg#r",
                  "rr#gggg#rr", "rrr####rrr", "rrrrrrrrrr"}));
}

TEST(Figures, NullPenLeavesTheWholeFigureToTheBrushAndNullBrushKeepsTheInside) {
  Canvas c(6, 6, RGB(255, 0, 0));
  SelectObject(c.dc, static_cast<HPEN>(GetStockObject(NULL_PEN)));
  SelectObject(c.dc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  Ellipse(c.dc, 0, 0, 4, 4);
  SelectObject(c.dc, static_cast<HPEN>(GetStockObject(BLACK_PEN)));
  SelectObject(c.dc, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
  Rectangle(c.dc, 2, 2, 6, 6);
  EXPECT_EQ(c.picture({{RGB(255, 0, 0), 'r'}}),
            rows({"r##rrr", "####rr", "######", "r##rr#", "rr#rr#", "rr####"}));
}

TEST(Figures, CircleAreaGrowsLikeTheDisc) {
  // Property check: a filled circle of radius r covers about pi r^2 pixels.
  for (int r : {4, 7, 20, 50}) {
    Canvas c(2 * r + 2, 2 * r + 2);
    SelectObject(c.dc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Ellipse(c.dc, 1, 1, 2 * r + 1, 2 * r + 1);
    const double disc = 3.141592653589793 * r * r;
    EXPECT_NEAR(c.count(RGB(0, 0, 0)), disc, 2.0 * 3.2 * r) << "radius " << r;
  }
}

TEST(Figures, FillRectIgnoresThePenAndExcludesRightAndBottom) {
  Canvas c(4, 3);
  const RECT box{1, 0, 3, 2};
  FillRect(c.dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.picture(), rows({".##.", ".##.", "...."}));
}

TEST(Clipping, DrawingStaysInsideTheClipRegionAndTheBitmap) {
  Canvas c(6, 4);
  HRGN left = CreateRectRgn(0, 0, 2, 4);
  HRGN corner = CreateRectRgn(4, 3, 6, 4);
  CombineRgn(left, left, corner, RGN_OR);
  EXPECT_EQ(SelectObject(c.dc, left), COMPLEXREGION);
  DeleteObject(left);  // the context keeps its own copy
  DeleteObject(corner);
  SelectObject(c.dc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  Rectangle(c.dc, -100, -100, 100, 100);
  MoveTo(c.dc, -50, 2);
  LineTo(c.dc, 50, 2);
  EXPECT_EQ(c.picture(), rows({"##....", "##....", "##....", "##..##"}));
  RECT box;
  EXPECT_EQ(GetClipBox(c.dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 6);
  EXPECT_EQ(box.bottom, 4);
}

TEST(Clipping, ClipBoxOfAContextWithoutClipIsTheWholeBitmap) {
  Canvas c(5, 3);
  RECT box;
  EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 5);
  EXPECT_EQ(box.bottom, 3);
  HRGN empty = CreateRectRgn(0, 0, 0, 0);
  SelectObject(c.dc, empty);
  DeleteObject(empty);
  EXPECT_EQ(GetClipBox(c.dc, &box), NULLREGION);
  EXPECT_TRUE(IsRectEmpty(&box));
}

// A window origin moves every drawing call's logical coordinates onto the
// pixels; the clip region stays on the pixels, its box is told logically.
TEST(WindowOrigin, DrawingTakesLogicalCoordinatesAndTheClipStaysOnThePixels) {
  Canvas c(6, 4);
  EXPECT_EQ(SetWindowOrg(c.dc, -10, 20), 0u);
  SelectObject(c.dc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  Rectangle(c.dc, -9, 21, -7, 23);  // pixels 1..2, 1..2
  MoveTo(c.dc, -10, 23);
  LineTo(c.dc, -7, 23);  // pixels 0..2 of row 3
  SetPixel(c.dc, -5, 20, RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(c.dc, -5, 20), RGB(0, 0, 0));
  Canvas black(2, 2, RGB(0, 0, 0));
  SetWindowOrg(black.dc, 5, 5);
  HRGN right = CreateRectRgn(4, 0, 6, 4);
  SelectObject(c.dc, right);
  DeleteObject(right);
  RECT box;
  GetClipBox(c.dc, &box);
  EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom}),
            (std::vector<int>{-6, 20, -4, 24}));
  EXPECT_TRUE(BitBlt(c.dc, -7, 22, 2, 2, black.dc, 5, 5, SRCCOPY));  // clipped to column 4
  EXPECT_EQ(SetWindowOrg(c.dc, 0, 0), MAKELONG(static_cast<WORD>(-10), 20));
  EXPECT_EQ(c.picture(), rows({".....#", ".##...", ".##.#.", "###.#."}));
}

TEST(BitBlt, CopiesThroughTheTargetClipRegionOnly) {
  Canvas source(4, 4, RGB(0, 0, 0));
  Canvas target(6, 4);
  HRGN clip = CreateRectRgn(2, 1, 4, 3);
  SelectObject(target.dc, clip);
  DeleteObject(clip);
  EXPECT_TRUE(BitBlt(target.dc, 1, 0, 4, 4, source.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(target.picture(), rows({"......", "..##..", "..##..", "......"}));
  EXPECT_FALSE(BitBlt(target.dc, 0, 0, 4, 4, source.dc, 0, 0, 0x00EE0086));
}

TEST(BitBlt, CopiesOnlyWhatTheSourceHasAndHandlesOverlap) {
  Canvas c(5, 1);
  SetPixel(c.dc, 0, 0, RGB(0, 0, 0));
  SetPixel(c.dc, 1, 0, RGB(255, 0, 0));
  EXPECT_TRUE(BitBlt(c.dc, 1, 0, 10, 1, c.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(c.picture({{RGB(255, 0, 0), 'r'}}), rows({"##r.."}));
}

}  // namespace

namespace {

TEST(Spans, ACapturedFigurePaintsAgainAnywhereAndWithinTheClip) {
  Canvas drawn(8, 5);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH old = SelectObject(drawn.dc, red);
  Ellipse(drawn.dc, 1, 0, 6, 5);
  SelectObject(drawn.dc, old);
  DeleteObject(red);
  const std::vector<ColourSpan> spans =
      CaptureSpans(drawn.dc, RECT{0, 0, 8, 5}, POINT{3, 2}, RGB(255, 255, 255));
  const std::map<COLORREF, char> legend{{RGB(255, 0, 0), 'r'}};
  const std::string figure = drawn.picture(legend);
  EXPECT_NE(figure.find('r'), std::string::npos);

  Canvas again(8, 5);
  PaintSpans(again.dc, POINT{3, 2}, spans);
  EXPECT_EQ(again.picture(legend), figure);

  Canvas clipped(8, 5);
  HRGN left = CreateRectRgn(0, 0, 3, 5);
  SelectObject(clipped.dc, left);
  DeleteObject(left);
  PaintSpans(clipped.dc, POINT{4, 2}, spans);  // one pixel right, cut at column 3
  const std::string shown = clipped.picture(legend);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 8; ++x) {
      const auto at = static_cast<std::size_t>(y * 9 + x);  // nine characters a row
      const char expected = x < 3 && x >= 1 ? figure[at - 1] : '.';
      EXPECT_EQ(shown[at], expected) << x << ", " << y;
    }
}

}  // namespace
