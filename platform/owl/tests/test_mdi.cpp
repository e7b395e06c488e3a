#include <gtest/gtest.h>

#include "platform/owl/owl.h"
#include "platform/user/headless.h"
#include "platform/user/tests/menu_entries.h"

namespace {

class TChild : public TWindow {
 public:
  TChild(TWindow* parent, const char* title, int x, int y, int w, int h,
         std::vector<std::string>& log)
      : TWindow(parent, title), log_(log) {
    Attr.X = x;
    Attr.Y = y;
    Attr.W = w;
    Attr.H = h;
    RespondTo(WM_DESTROY, &TChild::WMDestroyed);
  }
  void SetupWindow() override {
    TWindow::SetupWindow();
    EnableMenuItem(GetSystemMenu(HWindow, FALSE), SC_CLOSE, MF_GRAYED);
  }
  void WMDestroyed(TMessage& msg) {
    log_.push_back(Title);
    TWindow::WMDestroy(msg);
  }

 private:
  std::vector<std::string>& log_;
};

class TFrame : public TMDIFrame {
 public:
  explicit TFrame(std::vector<std::string>& log)
      : TMDIFrame("Vazuzo ro Redi", "OwlMdiMenu"), log_(log) {
    ChildMenuPos = 1;
    RespondToCommand(201, &TFrame::CMStart);
    RespondTo(WM_DESTROY, &TFrame::WMDestroyed);
  }
  void SetupWindow() override {
    TMDIFrame::SetupWindow();
    control = new TChild(this, "Steuerung", 0, 0, 200, 300, log_);
    colony = new TChild(this, "Ameisenstaat", 200, 0, 500, 500, log_);
    GetModule()->MakeWindow(control);
    GetModule()->MakeWindow(colony);
  }
  void CMStart(TMessage&) { ++starts; }
  void WMDestroyed(TMessage& msg) {
    log_.push_back(Title);
    TWindow::WMDestroy(msg);
  }
  TChild* control = nullptr;
  TChild* colony = nullptr;
  int starts = 0;

 private:
  std::vector<std::string>& log_;
};

class TFrameApp : public TApplication {
 public:
  explicit TFrameApp(std::vector<std::string>& destroyed)
      : TApplication("DSFormix", nullptr, nullptr, "", SW_SHOW), log(destroyed) {
    RegisterMenuResource("OwlMdiMenu",
                         {Popup("&Animation", {MenuItem("St&art", 201)}),
                          Popup("&Fenster", {MenuItem("&Cascade", 24337), MenuItem("&Tile", 24336),
                                             MenuItem("Arrange &Icons", 24335)})});
  }
  void InitMainWindow() override { MainWindow = frame = new TFrame(log); }
  TFrame* frame = nullptr;
  std::vector<std::string>& log;
};

TEST(MdiFrame, ChildrenOfTheFrameBecomeMdiChildrenListedInTheWindowMenu) {
  std::vector<std::string> destroyed;
  TFrameApp app(destroyed);
  app.InitInstance();
  TFrame& frame = *app.frame;
  ASSERT_NE(frame.ClientWnd, nullptr);
  EXPECT_EQ(GetParent(frame.control->HWindow), frame.ClientWnd->HWindow);
  EXPECT_EQ(GetParent(frame.ClientWnd->HWindow), frame.HWindow);
  RECT r;
  GetWindowRect(frame.colony->HWindow, &r);
  EXPECT_EQ(r.left, 200);
  EXPECT_EQ(r.right, 700);
  EXPECT_EQ(r.bottom, 500);
  EXPECT_EQ(user::ClientSurface(frame.colony->HWindow).size(), (gdi::Size{492, 473}));
  EXPECT_EQ(menuEntries(GetSubMenu(GetMenu(frame.HWindow), 1)),
            (std::vector<std::string>{"&Cascade", "&Tile", "Arrange &Icons", "", "&1 Steuerung",
                                      "&2 Ameisenstaat"}));
  SendMessage(frame.HWindow, WM_COMMAND, 201, 0);
  EXPECT_EQ(frame.starts, 1);
  // A greyed Close keeps a child open.
  SendMessage(frame.colony->HWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(IsWindow(frame.colony->HWindow));
}

TEST(MdiFrame, TileAndCascadeCommandsArrangeTheChildren) {
  std::vector<std::string> destroyed;
  TFrameApp app(destroyed);
  app.InitInstance();
  TFrame& frame = *app.frame;
  SendMessage(frame.HWindow, WM_COMMAND, 24336, 0);
  RECT a, b;
  GetWindowRect(frame.control->HWindow, &a);
  GetWindowRect(frame.colony->HWindow, &b);
  EXPECT_EQ(a.right, b.left);
  SendMessage(frame.HWindow, WM_COMMAND, 24337, 0);
  GetWindowRect(frame.control->HWindow, &a);
  GetWindowRect(frame.colony->HWindow, &b);
  EXPECT_GT(b.top, a.top);
  EXPECT_EQ(b.left - a.left, b.top - a.top);
}

TEST(MdiFrame, ClosingTheFrameDestroysTheChildrenFirstAndEndsTheRun) {
  std::vector<std::string> destroyed;
  TFrameApp app(destroyed);
  app.InitInstance();
  PostMessage(app.frame->HWindow, WM_CLOSE, 0, 0);
  app.MessageLoop();
  EXPECT_EQ(app.log, (std::vector<std::string>{"Steuerung", "Ameisenstaat", "Vazuzo ro Redi"}));
  EXPECT_EQ(app.frame->HWindow, nullptr);
}

}  // namespace
