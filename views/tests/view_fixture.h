// A headless animation window of 600 x 600 client pixels for view tests, with
// a count of its paint passes, and pixel access to what it shows.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/headless.h"
#include "platform/user/user.h"
#include "testing/pictures/all_white.h"
#include "views/animationwindow.h"
#include "views/antani.h"
#include "views/turtle.h"

namespace viewtest {

inline constexpr COLORREF white = RGB(255, 255, 255);
inline constexpr COLORREF black = RGB(0, 0, 0);

class CountingWindow : public TDSAnimationWindow {
 public:
  CountingWindow() : TDSAnimationWindow(nullptr, "Test") {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = 0;
    Attr.Y = 0;
    Attr.W = 600;
    Attr.H = 600;
  }
  void Paint(HDC dc, PAINTSTRUCT& paint) override {
    ++paints;
    TDSAnimationWindow::Paint(dc, paint);
  }
  int paints = 0;
};

// An animation that records the passes that drew it.
class ProbeAnimation : public TDSAnimation {
 public:
  ProbeAnimation(TDSAnimationWindow& aWindow, std::int16_t anX, std::int16_t aY)
      : TDSAnimation(aWindow, anX, aY, 5, 5) {}
  classlib::ClassType isA() const override { return 9998; }
  const char* className() const override { return "ProbeAnimation"; }
  void print(std::ostream&) const override {}
  void draw(TDSTurtle& turtle) override {
    ++draws;
    turtle.setHome(x, y).setBrush(black).drawRectangle(10, 10);
  }
  int draws = 0;
};

struct ViewTest : testing::Test {
  CountingWindow* window = new CountingWindow();

  ViewTest() {
    EXPECT_TRUE(window->Create());
    user::RunPending();
    window->paints = 0;
  }
  ~ViewTest() override {
    DestroyWindow(window->HWindow);
    delete window;
  }
  [[nodiscard]] COLORREF pixel(int x, int y) const {
    HDC dc = GetDC(window->HWindow);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window->HWindow, dc);
    return colour;
  }
  // Every pixel of the client area is white.
  [[nodiscard]] bool allWhite() const { return test_support::isAllWhite(window->HWindow); }
};

}  // namespace viewtest
