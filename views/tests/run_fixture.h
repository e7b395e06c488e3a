// A run controller on headless windows: a colony window and a control window
// with the time line 105, behind a platform whose timer can be made to fail.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "platform/user/headless.h"
#include "platform/user/user.h"
#include "testing/model/parameter_guard.h"
#include "views/runcontroller.h"
#include "views/tests/view_fixture.h"

namespace viewtest {

class ControlWindow : public TWindow {
 public:
  ControlWindow() : TWindow(nullptr, "Steuerung") {
    Attr.Style = WS_POPUP;
    Attr.W = 200;
    Attr.H = 300;
  }
  void SetupWindow() override {
    TWindow::SetupWindow();
    HWND item = CreateWindow("STATIC", "Zeit:", WS_CHILD | WS_VISIBLE | SS_LEFT, 25, 170, 140, 30,
                             HWindow, reinterpret_cast<HMENU>(105), nullptr, nullptr);
    EXPECT_NE(item, nullptr);
  }
  [[nodiscard]] std::string timeLine() const {
    char text[64] = {};
    GetDlgItemText(HWindow, 105, text, sizeof text);
    return text;
  }
};

class FakeRunPlatform : public DSRunHost {
 public:
  FakeRunPlatform(TDSAnimationWindow& colony, TWindow& control)
      : colony_(colony), control_(control) {}

  bool armTimer(std::int16_t periodMs) override {
    arms.push_back(periodMs);
    armed = timerAvailable;
    return timerAvailable;
  }
  void disarmTimer() override {
    ++disarms;
    armed = false;
  }
  void reportTimerFailure() override { ++reports; }
  void repaintColonyWindow() override {
    ++repaints;
    InvalidateRect(colony_.HWindow, nullptr, TRUE);
  }
  TDSAnimationWindow& colonyWindow() override { return colony_; }
  TWindow& controlWindow() override { return control_; }

  bool timerAvailable = true;
  bool armed = false;
  std::vector<std::int16_t> arms;
  int disarms = 0;
  int reports = 0;
  int repaints = 0;

 private:
  TDSAnimationWindow& colony_;
  TWindow& control_;
};

struct RunTest : ViewTest {
  test_support::ParameterGuard parameters;
  ControlWindow* control = new ControlWindow();
  FakeRunPlatform platform{*window, *control};
  DSRunController run{platform};

  RunTest() { EXPECT_TRUE(control->Create()); }
  ~RunTest() override {
    if (run.runState != stopped) run.stop();
    DestroyWindow(control->HWindow);
    delete control;
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) run.tick();
  }
};

}  // namespace viewtest
