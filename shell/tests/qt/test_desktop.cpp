// The program's windows as Qt widgets: what a user sees and clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "kernel/dseventqueue.h"
#include "platform/user/headless.h"
#include "platform/user/paintwhenshown.h"
#include "platform/user/user.h"
#include "shell/tests/qt/desktop_fixture.h"
#include "views/sim.h"

namespace {

using namespace desktoptest;
using test_support::ParameterGuard;

TEST_F(Desktop, TheFrameShowsItsMenuAndTheFourChildren) {
  EXPECT_EQ(main().windowTitle(), "Vazuzo ro Redi");
  EXPECT_FALSE(main().windowIcon().isNull());
  ASSERT_NE(menuAction(main(), "&Animation", "St&art"), nullptr);
  ASSERT_NE(menuAction(main(), "&Fenster", "&4 Ameisenstaat"), nullptr);
  const struct {
    HWND window;
    const char* title;
    QRect placement;
  } children[] = {{control(), "Steuerung", {0, 0, 200, 300}},
                  {frame().antParameterWindow->HWindow, "Parameter", {80, 80, 210, 445}},
                  {frame().colonyParameterWindow->HWindow, "Parameter", {40, 40, 210, 330}},
                  {frame().colonyWindow->HWindow, "Ameisenstaat", {200, 0, 500, 500}}};
  for (const auto& child : children) {
    SCOPED_TRACE(child.title);
    auto* sub = widget<QMdiSubWindow>(child.window);
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(sub->windowTitle(), child.title);
    EXPECT_EQ(sub->geometry(), child.placement);
    EXPECT_EQ(sub->minimumSize(), child.placement.size());
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowCloseButtonHint);
  }
}

TEST_F(Desktop, TilingAndCascadingKeepTheFramesSize) {
  main().resize(800, 600);
  QApplication::processEvents();
  const QSize before = main().size();
  for (const char* item : {"&Tile", "&Cascade"}) {
    QAction* action = menuAction(main(), "&Fenster", item);
    ASSERT_NE(action, nullptr);
    action->trigger();
    QApplication::processEvents();
    EXPECT_EQ(main().size(), before) << item;
  }
}

TEST_F(Desktop, StartFromTheButtonRunsOnQtsTimerAndPauseAndStopFollow) {
  click(control(), 101);
  EXPECT_EQ(formix.runState(), running);
  ASSERT_TRUE(eventsPass(5));
  EXPECT_TRUE(timeLine().startsWith(" Zeit  "));
  click(control(), 102);
  EXPECT_EQ(formix.runState(), paused);
  const double time = TheAntColony->eventQueue->currentTime;
  QTest::qWait(200);
  EXPECT_EQ(TheAntColony->eventQueue->currentTime, time);
  click(control(), 103);
  EXPECT_EQ(formix.runState(), stopped);
  EXPECT_EQ(timeLine(), " Zeit   0: 0: 0.  0");
}

TEST_F(Desktop, StartFromTheMenu) {
  menuAction(main(), "&Animation", "St&art")->trigger();
  EXPECT_TRUE(QTest::qWaitFor([&] { return formix.runState() == running; }, patience));
  EXPECT_TRUE(eventsPass(3));
  menuAction(main(), "&Animation", "St&op")->trigger();
  EXPECT_TRUE(QTest::qWaitFor([&] { return formix.runState() == stopped; }, patience));
}

TEST_F(Desktop, ThePeriodDialogShowsThePeriodAndTakesANewOne) {
  QString shown;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Vuzuze do vo Viz");
    auto* edit = dialog->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    shown = edit->text();
    EXPECT_EQ(edit->maxLength(), 19);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);  // typed as a user types
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, "  25ms");
    for (auto* button : dialog->findChildren<QPushButton*>())
      if (button->text() == "&OK") QTest::mouseClick(button, Qt::LeftButton);
  });
  click(control(), 104);
  EXPECT_EQ(shown, "40");
  EXPECT_EQ(formix.clockPeriodMs(), 25);
}

// At 0 ms the run ticks whenever the loop is idle, and everything else still
// happens: other timers fire, buttons work, windows move.
TEST_F(Desktop, AtZeroMillisecondsTheProgramStaysResponsive) {
  click(control(), 101);
  formix.setClockPeriod(0);
  ASSERT_TRUE(eventsPass(50));
  bool otherTimerFired = false;
  QTimer::singleShot(30, [&] { otherTimerFired = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return otherTimerFired; }, patience));
  auto* sub = widget<QMdiSubWindow>(frame().antParameterWindow->HWindow);
  sub->move(120, 100);
  QApplication::processEvents();
  EXPECT_EQ(sub->pos(), QPoint(120, 100));
  click(control(), 102);
  EXPECT_EQ(formix.runState(), paused);
}

// At 0 ms the colony window paints what the ticks changed once per display
// refresh, right before its surface is shown: each time, what is shown is a
// full repaint of the colony as it stands, as if every tick had painted.
TEST_F(Desktop, AtZeroMillisecondsEachRefreshShowsTheColonyAsItStands) {
  numberOfAnts = 120;
  antStartDelay = 0.0;
  const HWND colony = frame().colonyWindow->HWindow;
  QWidget* surface = widget<QMdiSubWindow>(colony)->widget();
  ASSERT_NE(surface, nullptr);
  struct Refreshes : QObject {
    HWND colony;
    int shown = 0;
    int differing = 0;
    std::vector<double> times;  // the run's simulated time at each
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() != QEvent::Paint || TheAntColony == nullptr) return false;
      user::PaintPutOff(colony);  // what the widget is about to do itself
      const gdi::Image shownPicture = user::ClientSurface(colony);
      InvalidateRect(colony, nullptr, FALSE);
      UpdateWindow(colony);  // every animation drawn afresh
      differing += user::ClientSurface(colony) != shownPicture;
      times.push_back(TheAntColony->eventQueue->currentTime);
      ++shown;
      return false;
    }
  } refreshes;
  refreshes.colony = colony;
  surface->installEventFilter(&refreshes);
  click(control(), 101);
  formix.setClockPeriod(0);
  // Each refresh repaints the whole colony once more: slow under the sanitizers.
  constexpr int refreshCount = 25;
  // Many ticks go by between refreshes: every ant steps twice at least (a step
  // every ninth of a second). A loaded machine may show the first refreshes
  // before the ticks come, so the wait is for both.
  const auto ticksWentBy = [&] {
    return refreshes.times.size() >= 2 &&
           refreshes.times.back() - refreshes.times.front() > 2.0 / 9.0;
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return refreshes.shown >= refreshCount && ticksWentBy(); },
                              6 * patience));
  surface->removeEventFilter(&refreshes);
  // Another period paints every tick again, and what waited is painted at once.
  formix.setClockPeriod(40);
  const gdi::Image waited = user::ClientSurface(colony);
  InvalidateRect(colony, nullptr, FALSE);
  UpdateWindow(colony);
  EXPECT_TRUE(user::ClientSurface(colony) == waited);
  click(control(), 103);
  EXPECT_EQ(refreshes.differing, 0) << "of " << refreshes.shown << " refreshes";
  EXPECT_TRUE(ticksWentBy()) << refreshes.times.size() << " refreshes";
}

// Five thousand ants leave the hole a hundredth of a second apart, at a period
// of 0 ms: the run paints among thousands of figures, another timer still
// fires, and what the window shows is what painting it whole shows.
TEST_F(Desktop, AHugeColonyRunsAndTheProgramStillAnswers) {
  const HWND colonyParameters = frame().colonyParameterWindow->HWindow;
  auto* ants = widget<QLineEdit>(GetDlgItem(colonyParameters, 101));
  QTest::keyClick(ants, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(ants, "5000");
  click(colonyParameters, 105);
  ASSERT_EQ(numberOfAnts, 5000);
  antStartDelay = 0.01;
  const HWND colony = frame().colonyWindow->HWindow;
  click(control(), 101);
  UpdateWindow(colony);
  const gdi::Image atTheStart = user::ClientSurface(colony);
  formix.setClockPeriod(0);
  ASSERT_TRUE(eventsPass(20));
  bool otherTimerFired = false;
  QTimer::singleShot(10, [&] { otherTimerFired = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return otherTimerFired; }, patience));
  click(control(), 102);
  user::PaintPutOff(colony);  // what waits for the next refresh
  const gdi::Image shown = user::ClientSurface(colony);
  EXPECT_FALSE(shown == atTheStart);  // the ants that stepped were painted where they went
  InvalidateRect(colony, nullptr, FALSE);
  UpdateWindow(colony);
  EXPECT_TRUE(user::ClientSurface(colony) == shown);
  click(control(), 103);
  EXPECT_EQ(TheAntColony, nullptr);
}

TEST(DesktopProgram, ClosingTheFrameDuringARunEndsTheLoopStopped) {
  ParameterGuard parameters;
  DSFormix formix(nullptr, nullptr, "", SW_SHOWNORMAL);
  QTimer::singleShot(0, [&] { formix.start(); });
  QTimer::singleShot(300, [&] {
    EXPECT_EQ(formix.runState(), running);
    widget<QMainWindow>(formix.frameWindow())->close();
  });
  EXPECT_EQ(formix.Run(), 0);
  EXPECT_EQ(formix.runState(), 3);
  EXPECT_EQ(TheAntColony, nullptr);
}

}  // namespace
