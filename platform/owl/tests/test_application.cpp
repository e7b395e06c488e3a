#include <gtest/gtest.h>

#include "platform/owl/owl.h"
#include "platform/user/headless.h"

namespace {

// The main window counts timer messages and closes itself after three.
class TTicking : public TWindow {
 public:
  TTicking() : TWindow(nullptr, "Vazuzo ro Redi") {
    RespondTo(WM_CREATE, &TTicking::WMCreate);
    RespondTo(WM_TIMER, &TTicking::WMTimer);
    RespondTo(WM_DESTROY, &TTicking::WMDestroyed);
  }
  void WMCreate(TMessage&) { SetTimer(HWindow, 1, 40, nullptr); }
  void WMTimer(TMessage&) {
    if (++ticks == 3) PostMessage(HWindow, WM_CLOSE, 0, 0);
  }
  void WMDestroyed(TMessage& msg) {
    destroyed = true;
    TWindow::WMDestroy(msg);  // the default after its own work
  }
  int ticks = 0;
  bool destroyed = false;
};

class TTestApp : public TApplication {
 public:
  TTestApp() : TApplication("DSFormix", nullptr, nullptr, "ignored", SW_SHOWNORMAL) {}
  void InitMainWindow() override { MainWindow = window = new TTicking; }
  TTicking* window = nullptr;
};

TEST(Application, RunsTheMainWindowUntilItIsClosedHeadless) {
  TTestApp app;
  EXPECT_EQ(GetApplicationObject(), &app);
  EXPECT_EQ(app.Name, "DSFormix");
  EXPECT_EQ(app.lpCmdLine, "ignored");
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.window->ticks, 3);
  EXPECT_TRUE(app.window->destroyed);
  EXPECT_EQ(app.window->HWindow, nullptr);
  EXPECT_FALSE(user::QuitRequested());  // the loop consumed it
}

TEST(Application, InitInstanceCreatesAndShowsTheMainWindow) {
  TTestApp app;
  app.InitInstance();
  ASSERT_NE(app.MainWindow, nullptr);
  EXPECT_TRUE(IsWindowVisible(app.MainWindow->HWindow));
  EXPECT_EQ(user::AdvanceClock(40), 1);
  EXPECT_EQ(app.window->ticks, 1);
}

class TRefused : public TWindow {
 public:
  TRefused() : TWindow(nullptr, "x") { RespondTo(WM_CREATE, &TRefused::WMCreate); }
  void WMCreate(TMessage& msg) { msg.Result = -1; }
};

class TRefusedApp : public TApplication {
 public:
  TRefusedApp() : TApplication("x", nullptr, nullptr, "", SW_SHOW) {}
  void InitMainWindow() override { MainWindow = new TRefused; }
};

TEST(Application, AMainWindowThatCannotBeMadeEndsTheRunWithAStatus) {
  TRefusedApp app;
  EXPECT_EQ(app.Run(), EM_INVALIDMAINWINDOW);
  EXPECT_EQ(app.MainWindow, nullptr);  // MakeWindow deleted it
}

}  // namespace
