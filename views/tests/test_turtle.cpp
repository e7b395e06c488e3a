#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/gdi/tests/canvas.h"
#include "views/turtle.h"

namespace {

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF red = RGB(255, 0, 0);

TEST(TurtleHeading, KeepsTheRemainderWithTheDividendsSign) {
  Canvas canvas(4, 4);
  TDSTurtle t(canvas.dc, true);
  EXPECT_EQ(t.setHeading(-85).getHeading(), -85);
  EXPECT_EQ(t.setHeading(360).getHeading(), 0);
  EXPECT_EQ(t.setHeading(-720).getHeading(), 0);
  EXPECT_EQ(t.setHeading(0).turn(450).getHeading(), 90);
  EXPECT_EQ(t.setHeading(-85).turn(-40).getHeading(), -125);
  EXPECT_EQ(t.setHeading(-300).turn(-100).getHeading(), -40);
}

TEST(TurtleForward, DrawsTheTruncatedIntegerPathWithoutItsEndPoint) {
  Canvas canvas(30, 30);
  {
    TDSTurtle t(canvas.dc, true);
    t.setHome(5, 5).penDown().forward(12);
    EXPECT_EQ(t.getPosX(), 12);
    EXPECT_EQ(t.getPosY(), 0);
    t.home().setHeading(90).forward(12);
    EXPECT_EQ(t.getPosY(), 12);
    t.home().setHeading(-85).forward(12);
    EXPECT_EQ(t.getPosX(), 1);
    EXPECT_EQ(t.getPosY(), -11);
  }
  EXPECT_EQ(GetPixel(canvas.dc, 5, 5), black);
  EXPECT_EQ(GetPixel(canvas.dc, 16, 5), black);
  EXPECT_EQ(GetPixel(canvas.dc, 17, 5), white);  // the end point is not painted
  EXPECT_EQ(GetPixel(canvas.dc, 5, 16), black);
  EXPECT_EQ(GetPixel(canvas.dc, 5, 17), white);
}

TEST(TurtleForward, AccumulatesTheTruncationOfEveryStep) {
  Canvas canvas(4, 4);
  TDSTurtle t(canvas.dc, true);
  t.setHeading(-85).forward(6).forward(6);  // (0, -5) twice; one step of 12 gives (1, -11)
  EXPECT_EQ(t.getPosX(), 0);
  EXPECT_EQ(t.getPosY(), -10);
}

TEST(TurtleForward, WithThePenUpOnlyMoves) {
  Canvas canvas(20, 20);
  {
    TDSTurtle t(canvas.dc, true);
    t.setHome(2, 2).penUp().forward(10).setHeading(90).forward(10);
  }
  EXPECT_EQ(canvas.count(black), 0);
}

TEST(TurtleShapes, RectangleAndEllipseAreCentredOnTheDrawingPoint) {
  Canvas canvas(20, 20);
  {
    TDSTurtle t(canvas.dc, true);
    t.setHome(10, 10).drawRectangle(5, 3);  // (8, 9) - (12, 11)
  }
  EXPECT_EQ(canvas.picture(),
            rows({"....................", "....................", "....................",
                  "....................", "....................", "....................",
                  "....................", "....................", "....................",
                  "........####........", "........####........", "....................",
                  "....................", "....................", "....................",
                  "....................", "....................", "....................",
                  "....................", "...................."}));
}

TEST(TurtleShapes, ShapesLeaveTheCurrentPointWhereItWas) {
  Canvas canvas(20, 20);
  {
    TDSTurtle t(canvas.dc, true);
    t.setHome(2, 2).drawEllipse(2, 2).penDown().forward(5);
  }
  // The line starts at the home point, not at a corner of the ellipse's box.
  EXPECT_EQ(GetPixel(canvas.dc, 6, 2), black);
  EXPECT_EQ(GetPixel(canvas.dc, 6, 0), white);
}

TEST(TurtlePens, AnOwnPenAndBrushReplaceTheDefaultsUntilReleased) {
  Canvas canvas(20, 20);
  {
    TDSTurtle t(canvas.dc, true);
    t.setPen(PS_SOLID, 1, RGB(0, 0, 255)).setPen(PS_SOLID, 1, red);  // the first pen is deleted
    t.setBrush(red).setHome(5, 5).drawEllipse(3, 3);
    t.releasePen().releasePen().releaseBrush();  // a second release does nothing
    t.setHome(15, 15).drawEllipse(3, 3);
  }
  EXPECT_EQ(GetPixel(canvas.dc, 5, 5), red);
  EXPECT_EQ(GetPixel(canvas.dc, 5, 2), red);      // red outline
  EXPECT_EQ(GetPixel(canvas.dc, 15, 15), white);  // default white brush
  EXPECT_EQ(GetPixel(canvas.dc, 15, 12), black);  // default black pen
  EXPECT_EQ(canvas.count(RGB(0, 0, 255)), 0);
}

TEST(TurtleClip, DrawsInClipBoxCoordinatesAndCopiesOnlyThroughTheClipRegion) {
  Canvas canvas(40, 40, red);
  HRGN clip = CreateRectRgn(10, 10, 30, 30);
  SelectObject(canvas.dc, clip);
  DeleteObject(clip);
  {
    TDSTurtle t(canvas.dc, true);
    // A line across the whole canvas: only the clipped part reaches it.
    t.setHome(0, 20).penDown().forward(40);
  }
  EXPECT_EQ(GetPixel(canvas.dc, 9, 20), red);
  EXPECT_EQ(GetPixel(canvas.dc, 10, 20), black);
  EXPECT_EQ(GetPixel(canvas.dc, 29, 20), black);
  EXPECT_EQ(GetPixel(canvas.dc, 30, 20), red);
  EXPECT_EQ(GetPixel(canvas.dc, 15, 15), white);  // the bitmap starts white
  EXPECT_EQ(GetPixel(canvas.dc, 5, 5), red);
}

TEST(TurtleIntersects, OnlyABoxThatOverlapsTheClipBoxCounts) {
  Canvas canvas(40, 40);
  HRGN clip = CreateRectRgn(10, 10, 30, 30);
  SelectObject(canvas.dc, clip);
  DeleteObject(clip);
  TDSTurtle t(canvas.dc, true);
  EXPECT_TRUE(t.intersects(RECT{0, 0, 11, 11}));
  EXPECT_FALSE(t.intersects(RECT{0, 0, 10, 40}));  // touches the left edge only
  EXPECT_FALSE(t.intersects(RECT{30, 10, 40, 20}));
  EXPECT_TRUE(t.intersects(RECT{29, 29, 50, 50}));
}

TEST(TurtleIntersects, AnEmptyClipBoxMeetsNothing) {
  Canvas canvas(40, 40);
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  SelectObject(canvas.dc, clip);
  DeleteObject(clip);
  TDSTurtle t(canvas.dc, true);
  EXPECT_FALSE(t.intersects(RECT{0, 0, 40, 40}));
}

TEST(TurtleBitmap, WithoutDeleteBitmapTheBitmapOutlivesTheTurtle) {
  Canvas canvas(10, 10);
  HBITMAP kept = nullptr;
  {
    TDSTurtle t(canvas.dc, false);
    t.setHome(0, 0).penDown().forward(5);
    kept = t.getBitmap();
  }
  HDC memory = CreateCompatibleDC(canvas.dc);
  HBITMAP old = SelectObject(memory, kept);
  EXPECT_EQ(GetPixel(memory, 2, 0), black);
  SelectObject(memory, old);
  DeleteDC(memory);
  EXPECT_TRUE(DeleteObject(kept));
}

TEST(TurtleObject, AnswersItsClassAndIdentity) {
  Canvas canvas(2, 2);
  TDSTurtle a(canvas.dc, true);
  TDSTurtle b(canvas.dc, true);
  EXPECT_EQ(a.isA(), 277);
  EXPECT_STREQ(a.className(), "TDSTurtle");
  EXPECT_TRUE(a.equals(a));
  EXPECT_FALSE(a.equals(b));
}

}  // namespace
