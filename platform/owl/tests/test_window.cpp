#include <gtest/gtest.h>

#include <sstream>

#include "platform/owl/owl.h"
#include "platform/user/headless.h"
#include "platform/user/window.h"

namespace {

// A window with a button made in its constructor and responses of each kind.
class TProbeWindow : public TWindow {
 public:
  explicit TProbeWindow(TWindow* parent) : TWindow(parent, "Steuerung") {
    Attr.X = 0;
    Attr.Y = 0;
    Attr.W = 200;
    Attr.H = 300;
    start = new TButton(this, 101, "Start", 25, 20, 140, 30, false);
    RespondTo(WM_GETMINMAXINFO, &TProbeWindow::WMGetMinMaxInfo);
    RespondToChild(101, &TProbeWindow::HandleStart);
    RespondToCommand(201, &TProbeWindow::CMStart);
  }
  void Paint(HDC dc, PAINTSTRUCT&) override {
    ++paints;
    RECT box;
    GetClipBox(dc, &box);
    lastClip = box;
  }
  void WMGetMinMaxInfo(TMessage& msg) {
    reinterpret_cast<MINMAXINFO*>(msg.LParam)->ptMinTrackSize = POINT{200, 300};
  }
  void HandleStart(TMessage& msg) { calls.push_back("button " + std::to_string(msg.Id())); }
  void CMStart(TMessage& msg) { calls.push_back("menu " + std::to_string(msg.Id())); }

  TButton* start;
  std::vector<std::string> calls;
  int paints = 0;
  RECT lastClip{};
};

// A derived class replaces a response its base registered.
class TDerivedProbe : public TProbeWindow {
 public:
  explicit TDerivedProbe(TWindow* parent) : TProbeWindow(parent) {
    RespondTo(WM_GETMINMAXINFO, &TDerivedProbe::Bigger);
  }
  void Bigger(TMessage& msg) {
    reinterpret_cast<MINMAXINFO*>(msg.LParam)->ptMinTrackSize = POINT{500, 500};
  }
};

struct Windows : testing::Test {
  Windows() {
    top = new TWindow(nullptr, "top");
    EXPECT_TRUE(top->Create());
  }
  ~Windows() override { delete top; }
  TWindow* top;
};

TEST_F(Windows, SetupCreatesTheButtonsBuiltInTheConstructor) {
  auto* w = new TProbeWindow(top);
  ASSERT_TRUE(w->Create());
  HWND button = GetDlgItem(w->HWindow, 101);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button, w->start->HWindow);
  char text[16];
  GetWindowText(button, text, sizeof text);
  EXPECT_STREQ(text, "Start");
  RECT r;
  GetWindowRect(button, &r);
  EXPECT_EQ(r.left, 25);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right, 165);
  EXPECT_EQ(r.bottom, 50);
  EXPECT_EQ(user::Find(button)->style & BS_DEFPUSHBUTTON, 0u);
  EXPECT_TRUE(w->Create());  // twice does nothing
  EXPECT_EQ(GetParent(w->HWindow), top->HWindow);
}

TEST_F(Windows, ResponsesByMessageCommandAndControlId) {
  auto* w = new TProbeWindow(top);
  ASSERT_TRUE(w->Create());
  EXPECT_EQ(user::MinTrackSize(w->HWindow).x, 200);
  EXPECT_EQ(user::MinTrackSize(w->HWindow).y, 300);
  SendMessage(w->start->HWindow, BM_CLICK, 0, 0);
  SendMessage(w->HWindow, WM_COMMAND, 201, 0);
  SendMessage(w->HWindow, WM_COMMAND, 202, 0);  // nobody responds: default, nothing
  EXPECT_EQ(w->calls, (std::vector<std::string>{"button 101", "menu 201"}));

  auto* d = new TDerivedProbe(top);
  ASSERT_TRUE(d->Create());
  EXPECT_EQ(user::MinTrackSize(d->HWindow).x, 500);
}

TEST_F(Windows, PaintRunsBetweenBeginAndEndPaintClippedToTheUpdate) {
  auto* w = new TProbeWindow(top);
  ASSERT_TRUE(w->Create());
  user::RunPending();
  EXPECT_EQ(w->paints, 1);
  const RECT part{10, 10, 20, 30};
  InvalidateRect(w->HWindow, &part, TRUE);
  user::RunPending();
  EXPECT_EQ(w->paints, 2);
  EXPECT_EQ(w->lastClip.left, 10);
  EXPECT_EQ(w->lastClip.bottom, 30);
}

TEST_F(Windows, DeletingAnObjectDestroysItsWindowAndItsChildren) {
  auto* w = new TProbeWindow(top);
  ASSERT_TRUE(w->Create());
  const HWND window = w->HWindow;
  const HWND button = w->start->HWindow;
  delete w;
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(IsWindow(button));
  EXPECT_TRUE(top->ChildList.empty());
}

TEST_F(Windows, ADestroyedWindowLeavesItsObjectWithoutHandle) {
  auto* w = new TProbeWindow(top);
  ASSERT_TRUE(w->Create());
  DestroyWindow(w->HWindow);
  EXPECT_EQ(w->HWindow, nullptr);
  EXPECT_EQ(w->start->HWindow, nullptr);
}

TEST(WindowObjects, AnswerTheObjectProtocolByIdentity) {
  TWindow a(nullptr, "a");
  TWindow b(nullptr, "a");
  EXPECT_EQ(a.isA(), classTWindow);
  EXPECT_STREQ(a.className(), "TWindow");
  EXPECT_TRUE(a.equals(a));
  EXPECT_FALSE(a.equals(b));
  std::ostringstream text;
  a.print(text);
  EXPECT_EQ(text.str(), "TWindow");
}

}  // namespace
