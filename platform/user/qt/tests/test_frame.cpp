#include <gtest/gtest.h>

#include "frame.h"
#include "user/qt/widgets.h"
#include "user/window.h"

namespace {

struct Frame : testing::Test {
  Frame() : app(destroyed) {
    app.InitInstance();
    settle();
  }
  ~Frame() override { settle(); }
  std::vector<std::string> destroyed;
  TTestApp app;
};

TEST_F(Frame, IsAMainWindowWithCaptionIconAndTheMenuListingTheChildren) {
  QMainWindow* main = mainWidget();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->windowTitle(), "Vazuzo ro Redi");
  EXPECT_FALSE(main->windowIcon().isNull());
  QStringList titles;
  for (QAction* a : main->menuBar()->actions()) titles << a->text();
  EXPECT_EQ(titles, (QStringList{"&Animation", "&Fenster"}));
  QStringList window;
  for (QAction* a : popup("&Fenster")->actions()) window << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(window, (QStringList{"&Cascade", "&Tile", "Arrange &Icons", "-", "&1 Steuerung",
                                 "&2 Parameter", "&3 Ameisenstaat"}));
  EXPECT_TRUE(action(popup("&Fenster"), "&3 Ameisenstaat")->isChecked());  // the active one
}

TEST_F(Frame, ChildrenAreSubwindowsWithCaptionPlacementAndMinimumSize) {
  QMdiArea* area = mdiArea();
  ASSERT_NE(area, nullptr);
  const QList<QMdiSubWindow*> subs = area->subWindowList(QMdiArea::CreationOrder);
  ASSERT_EQ(subs.size(), 3);
  EXPECT_EQ(subs[0]->windowTitle(), "Steuerung");
  EXPECT_EQ(subs[0]->geometry(), QRect(0, 0, 200, 300));
  EXPECT_EQ(subs[1]->geometry(), QRect(80, 80, 210, 445));
  EXPECT_EQ(subs[2]->windowTitle(), "Ameisenstaat");
  EXPECT_EQ(subs[2]->geometry(), QRect(200, 0, 500, 500));
  EXPECT_EQ(subs[2]->minimumSize(), QSize(500, 500));
  EXPECT_EQ(area->activeSubWindow(), subs[2]);  // made last, in front
  // Qt's client area is what the window draws on.
  EXPECT_EQ(subs[2]->widget()->size(), user::ClientSurface(app.frame->colony->HWindow).size());
}

TEST_F(Frame, AGreyedCloseReallyCannotCloseAChild) {
  QList<QMdiSubWindow*> subs = mdiArea()->subWindowList(QMdiArea::CreationOrder);
  subs[2]->close();
  settle();
  EXPECT_TRUE(IsWindow(app.frame->colony->HWindow));
  EXPECT_EQ(mdiArea()->subWindowList().size(), 3);
  EXPECT_FALSE(subs[2]->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  // One whose Close is not greyed goes, and leaves the window menu.
  subs[1]->close();
  settle();
  EXPECT_EQ(app.frame->parameters->HWindow, nullptr);
  EXPECT_EQ(mdiArea()->subWindowList().size(), 2);
  EXPECT_EQ(action(popup("&Fenster"), "&2 Parameter"), nullptr);
  EXPECT_EQ(destroyed, (std::vector<std::string>{"Parameter"}));
}

TEST_F(Frame, MenuCommandsReachTheFrameAndTheWindowMenuArranges) {
  action(popup("&Animation"), "St&art")->trigger();
  settle();
  EXPECT_EQ(app.frame->starts, 1);
  action(popup("&Fenster"), "&Tile")->trigger();
  settle();
  const QList<QMdiSubWindow*> subs = mdiArea()->subWindowList(QMdiArea::CreationOrder);
  for (int i = 0; i < subs.size(); ++i)
    for (int j = i + 1; j < subs.size(); ++j)
      EXPECT_FALSE(subs[i]->geometry().intersects(subs[j]->geometry()));
  // The window's placement follows where Qt put it.
  RECT r;
  GetWindowRect(app.frame->control->HWindow, &r);
  EXPECT_EQ(gdi::toQRect(r), subs[0]->geometry());
  action(popup("&Fenster"), "&1 Steuerung")->trigger();
  settle();
  EXPECT_EQ(mdiArea()->activeSubWindow(), subs[0]);
}

TEST_F(Frame, TheSubwindowShowsTheClientSurface) {
  const HWND colony = app.frame->colony->HWindow;
  HDC dc = GetDC(colony);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT box{290, 290, 310, 310};
  FillRect(dc, &box, red);
  DeleteObject(red);
  ReleaseDC(colony, dc);
  settle();
  QWidget* client = mdiArea()->subWindowList(QMdiArea::CreationOrder)[2]->widget();
  const QImage shown = client->grab().toImage();
  EXPECT_EQ(shown.pixelColor(300, 300), QColor(255, 0, 0));
  EXPECT_EQ(shown.pixelColor(280, 280), QColor(255, 255, 255));
}

TEST_F(Frame, ClosingTheMainWindowDestroysChildrenFirstAndEndsTheLoop) {
  QTimer::singleShot(0, [] { mainWidget()->close(); });
  app.MessageLoop();
  EXPECT_EQ(destroyed, (std::vector<std::string>{"Steuerung", "Parameter", "Ameisenstaat",
                                                 "Vazuzo ro Redi"}));
  EXPECT_EQ(app.frame->HWindow, nullptr);
}

}  // namespace

namespace {

TEST(TopLevel, ShowsAsTheShowCommandAsks) {
  TWindow window(nullptr, "top");
  ASSERT_TRUE(window.Create());
  QWidget* widget = user::qt::WidgetOf(window.HWindow);
  ASSERT_NE(widget, nullptr);
  EXPECT_FALSE(widget->isVisible());
  window.Show(SW_SHOWMAXIMIZED);
  EXPECT_TRUE(widget->isMaximized());
  window.Show(SW_HIDE);
  EXPECT_FALSE(widget->isVisible());
  window.Show(SW_SHOWNORMAL);
  EXPECT_TRUE(widget->isVisible());
  EXPECT_FALSE(widget->isMaximized());
}

}  // namespace
