#include <gtest/gtest.h>

#include "platform/user/tests/probe.h"

namespace {

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF red = RGB(255, 0, 0);

// A 20 x 10 child whose WM_PAINT fills everything it may touch red and records
// what BeginPaint handed it.
struct Painter : Probe {
  Painter() {
    answer = [this](UINT m, WPARAM, LPARAM, LRESULT&) {
      if (m != WM_PAINT) return false;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      GetClipBox(dc, &clipBox);
      paintRect = ps.rcPaint;
      HBRUSH brush = CreateSolidBrush(red);
      const RECT everything{0, 0, 100, 100};
      FillRect(dc, &everything, brush);
      DeleteObject(brush);
      EndPaint(hwnd, &ps);
      return true;
    };
    user::RunPending();
    messages.clear();
  }
  [[nodiscard]] COLORREF pixel(int x, int y) const {
    return gdi::toColour(user::ClientSurface(hwnd).pixel(x, y));
  }
  [[nodiscard]] int pixels(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) n += pixel(x, y) == c;
    return n;
  }
  void whiten() {
    HDC dc = GetDC(hwnd);
    const RECT all{0, 0, 20, 10};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(hwnd, dc);
  }
  RECT clipBox{};
  RECT paintRect{};
};

TEST(Painting, GetDcDrawsOnTheClientSurfaceAtOnce) {
  Probe p;
  HDC dc = GetDC(p.hwnd);
  SetPixel(dc, 3, 4, red);
  ReleaseDC(p.hwnd, dc);
  EXPECT_EQ(gdi::toColour(user::ClientSurface(p.hwnd).pixel(3, 4)), red);
  EXPECT_EQ(p.count(WM_PAINT), 0);
}

TEST(Painting, InvalidatedRectanglesArriveAsOnePaintClippedToTheirUnion) {
  Painter p;
  p.whiten();
  const RECT a{1, 1, 3, 3};
  const RECT b{10, 5, 12, 8};
  InvalidateRect(p.hwnd, &a, FALSE);
  InvalidateRect(p.hwnd, &b, FALSE);
  EXPECT_EQ(p.count(WM_PAINT), 0);  // painting waits for the loop
  EXPECT_EQ(user::DispatchPaints(), 1);
  EXPECT_EQ(p.count(WM_PAINT), 1);
  EXPECT_EQ(p.pixels(red), 4 + 6);  // only the two rectangles changed
  EXPECT_EQ(p.pixel(1, 1), red);
  EXPECT_EQ(p.pixel(3, 3), white);
  EXPECT_EQ(p.clipBox.left, 1);
  EXPECT_EQ(p.clipBox.bottom, 8);
  EXPECT_EQ(p.paintRect.right, 12);
  EXPECT_EQ(user::DispatchPaints(), 0);  // the update area is empty again
}

TEST(Painting, EraseFillsTheUpdateAreaWithTheBackgroundBeforePaint) {
  Probe p;
  user::RunPending();
  HDC dc = GetDC(p.hwnd);
  HBRUSH brush = CreateSolidBrush(red);
  const RECT all{0, 0, 20, 10};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  ReleaseDC(p.hwnd, dc);
  p.messages.clear();

  const RECT part{0, 0, 5, 10};
  InvalidateRect(p.hwnd, &part, TRUE);
  user::RunPending();
  EXPECT_EQ(p.messages, (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
  const gdi::Image& surface = user::ClientSurface(p.hwnd);
  EXPECT_EQ(gdi::toColour(surface.pixel(4, 9)), white);
  EXPECT_EQ(gdi::toColour(surface.pixel(5, 0)), red);

  p.messages.clear();
  InvalidateRect(p.hwnd, &part, FALSE);
  user::RunPending();
  EXPECT_EQ(p.messages, (std::vector<UINT>{WM_PAINT}));
}

TEST(Painting, HiddenWindowsWaitAndNewWindowsPaintTheirWholeClient) {
  Probe hidden(WS_CHILD);
  EXPECT_EQ(hidden.count(WM_PAINT), 0);
  user::RunPending();
  EXPECT_EQ(hidden.count(WM_PAINT), 0);
  ShowWindow(hidden.hwnd, SW_SHOW);
  user::RunPending();
  EXPECT_EQ(hidden.count(WM_PAINT), 1);
  EXPECT_EQ(hidden.count(WM_ERASEBKGND), 1);
}

TEST(Painting, ValidateAndUpdateWindow) {
  Painter p;
  InvalidateRect(p.hwnd, nullptr, FALSE);
  RECT pending;
  EXPECT_TRUE(GetUpdateRect(p.hwnd, &pending, FALSE));
  EXPECT_EQ(pending.right, 20);
  ValidateRect(p.hwnd, nullptr);
  EXPECT_FALSE(GetUpdateRect(p.hwnd, &pending, FALSE));
  InvalidateRect(p.hwnd, nullptr, FALSE);
  UpdateWindow(p.hwnd);  // paints synchronously
  EXPECT_EQ(p.count(WM_PAINT), 1);
  EXPECT_EQ(p.pixels(red), 200);
}

TEST(Painting, AWindowThatNeverBeginsPaintingIsNotAskedForever) {
  Probe p;
  p.answer = [](UINT m, WPARAM, LPARAM, LRESULT&) { return m == WM_PAINT; };
  InvalidateRect(p.hwnd, nullptr, FALSE);
  user::RunPending();
  EXPECT_EQ(p.count(WM_PAINT), 1);
  EXPECT_EQ(user::DispatchPaints(), 0);
}

TEST(Painting, GrowingAWindowKeepsItsPixelsAndPaintsOnlyTheNewArea) {
  Painter p;
  p.whiten();
  MoveWindow(p.hwnd, 0, 0, 25, 12, TRUE);
  EXPECT_EQ(user::ClientSurface(p.hwnd).size(), (gdi::Size{25, 12}));
  user::RunPending();
  EXPECT_EQ(p.pixel(19, 9), white);  // kept
  EXPECT_EQ(p.clipBox.left, 0);
  EXPECT_EQ(p.clipBox.right, 25);
  EXPECT_EQ(gdi::toColour(user::ClientSurface(p.hwnd).pixel(24, 11)), red);
  EXPECT_EQ(gdi::toColour(user::ClientSurface(p.hwnd).pixel(20, 0)), red);
}

}  // namespace
