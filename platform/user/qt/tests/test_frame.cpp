#include <gtest/gtest.h>

#include <QStyleOptionTitleBar>

#include "platform/user/qt/tests/frame.h"
#include "platform/user/qt/widgets.h"
#include "platform/user/window.h"

namespace {

using Frame = RunningApp;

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
  EXPECT_EQ(subs[2]->widget()->size(),
            user::qt::toQSize(user::ClientSurface(app.frame->colony->HWindow).size()));
}

// The platform places a window by its outer rectangle: the decoration around
// Qt's geometry (the offscreen platform draws a frame of its own) lies inside.
TEST_F(Frame, TheFramesPlacementIsItsOuterRectangle) {
  QMainWindow* main = mainWidget();
  EXPECT_EQ(main->frameGeometry(), QRect(0, 0, 800, 600));
  EXPECT_TRUE(main->frameGeometry().contains(main->geometry()));
  RECT r;
  GetWindowRect(app.frame->HWindow, &r);
  EXPECT_EQ(user::qt::toQRect(gdi::toRect(r)), QRect(0, 0, 800, 600));
  MoveWindow(app.frame->HWindow, 10, 20, 700, 500, TRUE);
  settle();
  EXPECT_EQ(main->frameGeometry(), QRect(10, 20, 700, 500));
  main->resize(main->width() + 30, main->height());  // as the user drags it
  settle();
  GetWindowRect(app.frame->HWindow, &r);
  EXPECT_EQ(user::qt::toQRect(gdi::toRect(r)), QRect(10, 20, 730, 500));
}

// A subwindow's title bar as its style lays it out.
QStyleOptionTitleBar titleBarOf(QMdiSubWindow* sub) {
  QStyleOptionTitleBar bar;
  bar.initFrom(sub);
  bar.subControls = QStyle::SC_All;
  bar.titleBarFlags = sub->windowFlags();
  bar.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight));
  return bar;
}

QPoint closeButtonOf(QMdiSubWindow* sub) {
  const QStyleOptionTitleBar bar = titleBarOf(sub);
  return sub->style()
      ->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton, sub)
      .center();
}

QStyle::SubControl titleBarPartAt(QMdiSubWindow* sub, QPoint point) {
  const QStyleOptionTitleBar bar = titleBarOf(sub);
  return sub->style()->hitTestComplexControl(QStyle::CC_TitleBar, &bar, point, sub);
}

TEST_F(Frame, AGreyedCloseShowsGreyedInTheSystemMenuAndAsNoButton) {
  const QList<QMdiSubWindow*> subs = mdiArea()->subWindowList(QMdiArea::CreationOrder);
  for (int i : {0, 1, 2}) {
    const bool closable = i == 1;  // the parameter window
    SCOPED_TRACE(subs[i]->windowTitle().toStdString());
    ASSERT_NE(subs[i]->systemMenu(), nullptr);
    QAction* close = nullptr;
    for (QAction* a : subs[i]->systemMenu()->actions())
      if (a->isVisible() && a->shortcut() == QKeySequence(QKeySequence::Close)) close = a;
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->isEnabled(), closable);
    EXPECT_EQ(titleBarPartAt(subs[i], closeButtonOf(subs[i])) == QStyle::SC_TitleBarCloseButton,
              closable);
  }
}

// What a maximised child puts into the menu bar's corner: its buttons.
QImage menuBarButtonsOf(QMdiSubWindow* sub) {
  sub->showMaximized();
  settle();
  QWidget* buttons = mainWidget()->menuBar()->cornerWidget(Qt::TopRightCorner);
  return buttons ? buttons->grab().toImage() : QImage();
}

TEST_F(Frame, AMaximisedChildShowsACloseButtonInTheMenuBarOnlyWhileItsCloseIsNotGreyed) {
  const QList<QMdiSubWindow*> subs = mdiArea()->subWindowList(QMdiArea::CreationOrder);
  const QImage closable = menuBarButtonsOf(subs[1]);  // the parameter window
  const QImage greyed = menuBarButtonsOf(subs[0]);
  ASSERT_FALSE(closable.isNull());
  ASSERT_FALSE(greyed.isNull());
  // One button fewer, Minimise and Restore drawn as they are beside a Close.
  EXPECT_LT(greyed.width(), closable.width());
  EXPECT_EQ(greyed, closable.copy(QRect(QPoint(0, 0), greyed.size())));
  EXPECT_EQ(menuBarButtonsOf(subs[2]), greyed);
  // Its Close greyed while maximised, the parameter window's button goes too.
  EXPECT_EQ(menuBarButtonsOf(subs[1]), closable);
  EnableMenuItem(GetSystemMenu(app.frame->parameters->HWindow, FALSE), SC_CLOSE, MF_GRAYED);
  settle();
  EXPECT_EQ(mainWidget()->menuBar()->cornerWidget(Qt::TopRightCorner)->grab().toImage(), greyed);
  subs[1]->showNormal();
  settle();
}

TEST_F(Frame, AMinimisedChildChosenFromTheWindowListComesBack) {
  const QList<QMdiSubWindow*> subs = mdiArea()->subWindowList(QMdiArea::CreationOrder);
  subs[0]->showMinimized();
  settle();
  EXPECT_TRUE(IsIconic(app.frame->control->HWindow));
  action(popup("&Fenster"), "&1 Steuerung")->trigger();
  settle();
  EXPECT_FALSE(subs[0]->isMinimized());
  EXPECT_FALSE(IsIconic(app.frame->control->HWindow));
  EXPECT_EQ(mdiArea()->activeSubWindow(), subs[0]);
  EXPECT_EQ(subs[0]->geometry(), QRect(0, 0, 200, 300));
}

TEST_F(Frame, CascadeLeavesEveryCaptionReadableAndTheActiveChildInFront) {
  const QList<QMdiSubWindow*> subs = mdiArea()->subWindowList(QMdiArea::CreationOrder);
  mdiArea()->setActiveSubWindow(subs[0]);  // not the last one made
  settle();
  action(popup("&Fenster"), "&Cascade")->trigger();
  settle();
  const QList<QMdiSubWindow*> stack = mdiArea()->subWindowList(QMdiArea::StackingOrder);
  ASSERT_EQ(stack.size(), 3);
  EXPECT_EQ(stack.back(), subs[0]);
  EXPECT_EQ(mdiArea()->activeSubWindow(), subs[0]);
  // The caption's text, centred in the title bar, lies above the next window.
  const int bar = subs[0]->style()->pixelMetric(QStyle::PM_TitleBarHeight);
  const int text = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).height();
  for (int below = 0; below < stack.size(); ++below) {
    const QRect caption(stack[below]->geometry().topLeft() + QPoint(0, (bar - text) / 2),
                        QSize(stack[below]->width(), text));
    for (int above = below + 1; above < stack.size(); ++above)
      EXPECT_FALSE(caption.intersects(stack[above]->geometry()))
          << stack[below]->windowTitle().toStdString() << " under "
          << stack[above]->windowTitle().toStdString();
  }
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
  EXPECT_EQ(user::qt::toQRect(gdi::toRect(r)), subs[0]->geometry());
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
  EXPECT_EQ(destroyed,
            (std::vector<std::string>{"Steuerung", "Parameter", "Ameisenstaat", "Vazuzo ro Redi"}));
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
