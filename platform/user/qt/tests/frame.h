#pragma once
// A frame like the program's: menu "&Animation" / "&Fenster", the icon, three
// MDI children with fixed placements and minimum sizes, Close greyed on two.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/owl/owl.h"
#include "platform/user/headless.h"
#include "platform/user/qt/conversions.h"

// ms a condition may take before a test fails: it holds long before, unless
// something is wrong, however loaded the machine.
inline constexpr int patience = 60000;

class TTestChild : public TWindow {
 public:
  TTestChild(TWindow* parent, const char* title, QRect place, bool closable,
             std::vector<std::string>& log)
      : TWindow(parent, title), closable_(closable), log_(log) {
    Attr.X = place.x();
    Attr.Y = place.y();
    Attr.W = place.width();
    Attr.H = place.height();
    RespondTo(WM_GETMINMAXINFO, &TTestChild::WMGetMinMaxInfo);
    RespondTo(WM_DESTROY, &TTestChild::WMDestroyed);
  }
  void SetupWindow() override {
    TWindow::SetupWindow();
    if (!closable_) EnableMenuItem(GetSystemMenu(HWindow, FALSE), SC_CLOSE, MF_GRAYED);
  }
  void WMGetMinMaxInfo(TMessage& msg) {
    reinterpret_cast<MINMAXINFO*>(msg.LParam)->ptMinTrackSize = POINT{Attr.W, Attr.H};
  }
  void WMDestroyed(TMessage& msg) {
    log_.push_back(Title);
    TWindow::WMDestroy(msg);
  }

 private:
  bool closable_;
  std::vector<std::string>& log_;
};

class TTestFrame : public TMDIFrame {
 public:
  explicit TTestFrame(std::vector<std::string>& log)
      : TMDIFrame("Vazuzo ro Redi", "QtTestMenu"), log_(log) {
    ChildMenuPos = 1;
    Attr.X = 0;
    Attr.Y = 0;
    Attr.W = 800;
    Attr.H = 600;
    RespondToCommand(201, &TTestFrame::CMStart);
    RespondTo(WM_DESTROY, &TTestFrame::WMDestroyed);
    RespondTo(WM_TIMER, &TTestFrame::WMTimer);
  }
  void GetWindowClass(WNDCLASS& c) override {
    TMDIFrame::GetWindowClass(c);
    c.hIcon = LoadIcon(GetModule()->hInstance, "QtTestIcon");
  }
  const char* GetClassName() override { return "QtTestFrame"; }
  void SetupWindow() override {
    TMDIFrame::SetupWindow();
    control = new TTestChild(this, "Steuerung", QRect(0, 0, 200, 300), false, log_);
    parameters = new TTestChild(this, "Parameter", QRect(80, 80, 210, 445), true, log_);
    colony = new TTestChild(this, "Ameisenstaat", QRect(200, 0, 500, 500), false, log_);
    GetModule()->MakeWindow(control);
    GetModule()->MakeWindow(parameters);
    GetModule()->MakeWindow(colony);
  }
  void CMStart(TMessage&) { ++starts; }
  // Each tick draws a little on the colony window, as a run does.
  void WMTimer(TMessage&) {
    ++ticks;
    if (!colony || !colony->HWindow) return;
    HDC dc = GetDC(colony->HWindow);
    const RECT box{ticks % 400, 10, ticks % 400 + 10, 20};
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(colony->HWindow, dc);
  }
  void WMDestroyed(TMessage& msg) {
    log_.push_back(Title);
    TWindow::WMDestroy(msg);
  }
  TTestChild* control = nullptr;
  TTestChild* parameters = nullptr;
  TTestChild* colony = nullptr;
  int starts = 0;
  int ticks = 0;

 private:
  std::vector<std::string>& log_;
};

class TTestApp : public TApplication {
 public:
  explicit TTestApp(std::vector<std::string>& destroyed)
      : TApplication("DSFormix", nullptr, nullptr, "", SW_SHOWNORMAL), log(destroyed) {
    RegisterMenuResource("QtTestMenu",
                         {Popup("&Animation", {MenuItem("St&art", 201), MenuItem("&Pause", 202)}),
                          Popup("&Fenster", {MenuItem("&Cascade", 24337), MenuItem("&Tile", 24336),
                                             MenuItem("Arrange &Icons", 24335)})});
    RegisterIconResource("QtTestIcon", gdi::Image(gdi::Size{64, 64}, gdi::toPixel(RGB(255, 0, 0))));
  }
  void InitMainWindow() override { MainWindow = frame = new TTestFrame(log); }
  TTestFrame* frame = nullptr;
  std::vector<std::string>& log;
};

// Lets queued work (posted messages, paints, deferred menu rebuilds) happen.
inline void settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The test application with its frame up, its work settled before and after a test.
struct RunningApp : testing::Test {
  RunningApp() : app(destroyed) {
    app.InitInstance();
    settle();
  }
  ~RunningApp() override { settle(); }
  std::vector<std::string> destroyed;
  TTestApp app;
};

inline QMainWindow* mainWidget() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* main = qobject_cast<QMainWindow*>(w); main && main->isVisible()) return main;
  return nullptr;
}

inline QMdiArea* mdiArea() {
  QMainWindow* main = mainWidget();
  return main ? qobject_cast<QMdiArea*>(main->centralWidget()) : nullptr;
}

inline QMenu* popup(const QString& title) {
  for (QAction* a : mainWidget()->menuBar()->actions())
    if (a->text() == title) return a->menu();
  return nullptr;
}

inline QAction* action(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions())
    if (a->text() == text) return a;
  return nullptr;
}
