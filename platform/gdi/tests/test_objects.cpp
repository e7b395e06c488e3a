#include <gtest/gtest.h>

#include "platform/gdi/objects.h"
#include "platform/gdi/tests/canvas.h"

namespace {

TEST(Objects, SelectReturnsWhatItReplacedStartingWithTheDefaults) {
  Canvas c(2, 2);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  HPEN first = SelectObject(c.dc, pen);
  EXPECT_EQ(first, GetStockObject(BLACK_PEN));
  HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  EXPECT_EQ(SelectObject(c.dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(c.dc, static_cast<HGDIOBJ>(first)), pen);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(SelectObject(c.dc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), brush);
  EXPECT_TRUE(DeleteObject(brush));
}

TEST(Objects, ObjectsInUseAndStockObjectsAreNotDeleted) {
  Canvas c(2, 2);
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  HPEN old = SelectObject(c.dc, pen);
  EXPECT_FALSE(DeleteObject(pen));
  SelectObject(c.dc, old);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
  const RECT all{0, 0, 2, 2};
  FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(c.count(RGB(255, 255, 255)), 4);
  EXPECT_FALSE(DeleteObject(nullptr));
  EXPECT_EQ(GetStockObject(99), nullptr);
  EXPECT_EQ(CreatePen(42, 1, 0), nullptr);
}

TEST(Objects, ABitmapLivesInOneMemoryContextAtATime) {
  HDC a = CreateCompatibleDC(nullptr);
  HDC b = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(a, 3, 3);
  HBITMAP oldA = SelectObject(a, bitmap);
  ASSERT_NE(oldA, nullptr);
  EXPECT_EQ(SelectObject(b, bitmap), nullptr);
  EXPECT_FALSE(DeleteObject(bitmap));
  SelectObject(a, oldA);
  EXPECT_TRUE(DeleteObject(bitmap));
  DeleteDC(a);
  DeleteDC(b);
}

TEST(Objects, EmptyAndRefusedBitmaps) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(dc, -1, 3), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(dc, 40000, 3), nullptr);
  HBITMAP empty = CreateCompatibleBitmap(dc, 0, 0);
  ASSERT_NE(empty, nullptr);
  HBITMAP old = SelectObject(dc, empty);
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
  EXPECT_TRUE(Ellipse(dc, -5, -5, 5, 5));
  Canvas target(2, 2);
  EXPECT_TRUE(BitBlt(target.dc, 0, 0, 0, 0, dc, 0, 0, SRCCOPY));
  EXPECT_EQ(target.count(RGB(255, 255, 255)), 4);
  SelectObject(dc, old);
  DeleteObject(empty);
  DeleteDC(dc);
}

TEST(Surfaces, DrawingTellsTheSurfaceWhichPixelsChanged) {
  gdi::Surface surface(gdi::Size{20, 10}, gdi::whitePixel);
  gdi::Rect changed;
  int calls = 0;
  surface.onChange = [&](const gdi::Rect& area) {
    changed |= area;
    ++calls;
  };
  HDC dc = gdi::CreateSurfaceDC(surface);
  Ellipse(dc, 2, 3, 6, 7);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(changed, (gdi::Rect{2, 3, 6, 7}));
  const RECT outside{30, 30, 40, 40};
  FillRect(dc, &outside, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(calls, 1);  // nothing changed, nothing told
  DeleteDC(dc);
}

TEST(Colours, RedLivesInTheLowByte) {
  EXPECT_EQ(RGB(100, 20, 20), 0x141464u);
  EXPECT_EQ(GetRValue(0x141464), 100);
  EXPECT_EQ(GetBValue(0x141464), 20);
  Canvas c(1, 1);
  SetPixel(c.dc, 0, 0, RGB(100, 20, 30));
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(100, 20, 30));
  EXPECT_EQ(GetPixel(c.dc, 1, 0), 0xFFFFFFFFu);
}

TEST(TextMetrics, HeadlessUsesTheFixedSystemFont) {
  Canvas c(1, 1);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
  EXPECT_EQ(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmAveCharWidth, 7);
}

}  // namespace
