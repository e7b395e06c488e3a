// Start, Pause and Stop from the menu and the buttons, the run timer on the
// frame, the timer failure, and the end of the program during a run.
#include <gtest/gtest.h>

#include <string>

#include "antmodel/dsantcol.h"
#include "kernel/dsevent.h"
#include "kernel/dseventqueue.h"
#include "kernel/dspendingevents.h"
#include "platform/user/headless.h"
#include "platform/user/window.h"
#include "shell/tests/formix_fixture.h"
#include "views/sim.h"

namespace {

using shelltest::FormixTest;
using shelltest::press;

constexpr char timeZero[] = " Zeit   0: 0: 0.  0";

std::string shownTime() {
  char time[formattedTimeSize];
  formatTime(TheAntColony->eventQueue->currentTime, time);
  return std::string(" Zeit  ") + time;
}

TEST_F(FormixTest, EveryTimerMessageOfTheFrameIsOneTickWhateverItsId) {
  command(201);
  const DSPendingEvents& pending = *TheAntColony->eventQueue->pendingEvents;
  EXPECT_EQ(pending.first().time, 0.0);
  SendMessage(frameWindow(), WM_TIMER, 7, 0);
  EXPECT_EQ(timeLine(), " Zeit   0: 0: 0.  0");
  EXPECT_EQ(pending.first().time, 1.0 / 9);  // the first ant's step was delivered
  command(203);
}

TEST_F(FormixTest, TheProgramStartsStoppedWithoutAWorld) {
  EXPECT_EQ(formix.runState(), stopped);
  EXPECT_EQ(formix.clockPeriodMs(), 40);
  EXPECT_EQ(TheAntColony, nullptr);
  EXPECT_EQ(user::ActiveTimerCount(), 0);
  EXPECT_EQ(timeLine(), "Zeit:");
  EXPECT_EQ(formix.colonyWindow(), frame().colonyWindow);
  EXPECT_EQ(static_cast<TWindow*>(formix.controlWindow()), frame().controlWindow);
}

class StartFrom : public FormixTest, public testing::WithParamInterface<bool> {
 protected:
  void start() const {
    if (GetParam())
      command(201);
    else
      press(control(), 101);
  }
};

TEST_P(StartFrom, BuildsARunWhoseTicksAdvanceTheTimeLine) {
  start();
  EXPECT_EQ(formix.runState(), running);
  ASSERT_NE(TheAntColony, nullptr);
  EXPECT_EQ(frame().colonyWindow->getAnimations().itemsInContainer(), 20u + 10u + 1u + 2u);
  EXPECT_EQ(user::ActiveTimerCount(), 1);
  EXPECT_FALSE(colonyIsWhite());  // the new colony is on screen before the first tick
  EXPECT_EQ(user::AdvanceClock(39), 0);
  EXPECT_EQ(user::AdvanceClock(1), 1);  // the default period, 40 ms
  EXPECT_EQ(timeLine(), timeZero);      // the first ant's first step is at time 0
  EXPECT_EQ(periods(30), 30);
  EXPECT_GT(TheAntColony->eventQueue->currentTime, 1.0);
  EXPECT_EQ(timeLine(), shownTime());
}

INSTANTIATE_TEST_SUITE_P(MenuAndButton, StartFrom, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& menu) {
                           return menu.param ? "Menu" : "Button";
                         });

TEST_F(FormixTest, PauseSuspendsAndResumesFromMenuAndButton) {
  command(201);
  periods(10);
  const double time = TheAntColony->eventQueue->currentTime;
  const std::string line = timeLine();
  command(202);
  EXPECT_EQ(formix.runState(), paused);
  EXPECT_EQ(periods(20), 0);
  EXPECT_EQ(TheAntColony->eventQueue->currentTime, time);
  EXPECT_EQ(timeLine(), line);
  press(control(), 102);
  EXPECT_EQ(formix.runState(), running);
  EXPECT_EQ(periods(5), 5);
  EXPECT_GT(TheAntColony->eventQueue->currentTime, time);
  press(control(), 102);
  EXPECT_EQ(formix.runState(), paused);
}

TEST_F(FormixTest, StopShowsTimeZeroAndAWhiteColonyWindow) {
  command(201);
  periods(40);
  user::RunPending();
  ASSERT_FALSE(colonyIsWhite());
  press(control(), 103);
  EXPECT_EQ(formix.runState(), stopped);
  EXPECT_EQ(TheAntColony, nullptr);
  EXPECT_EQ(user::ActiveTimerCount(), 0);
  EXPECT_EQ(timeLine(), timeZero);
  user::RunPending();
  EXPECT_TRUE(colonyIsWhite());
  command(203);  // Stop while stopped does nothing
  EXPECT_EQ(formix.runState(), stopped);
}

TEST_F(FormixTest, StartAfterStopBeginsAgainAtZeroWithTheParametersInForce) {
  command(201);
  periods(25);
  command(203);
  SetDlgItemText(colonyParameters(), 101, "0");  // Anzahl Ameisen
  SetDlgItemText(colonyParameters(), 104, "4");  // Anzahl gutes Futter
  press(colonyParameters(), 105);
  command(201);
  EXPECT_EQ(formix.runState(), running);
  EXPECT_EQ(TheAntColony->eventQueue->currentTime, 0.0);
  EXPECT_EQ(TheAntColony->simulatedObjects->itemsInContainer(), 0u);
  EXPECT_EQ(frame().colonyWindow->getAnimations().itemsInContainer(), 20u + 4u + 1u);
  periods(3);  // nothing to dispatch
  EXPECT_EQ(timeLine(), timeZero);
}

TEST_F(FormixTest, ATimerThatCannotBeArmedIsReportedAndLeavesTheTableStates) {
  user::SetTimerLimit(0);
  command(201);  // start: report, no world, stopped
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].owner, frameWindow());
  EXPECT_EQ(boxes[0].text, "Kein Timer verfügbar");
  EXPECT_EQ(boxes[0].caption, "Fehler");
  EXPECT_EQ(boxes[0].style, MB_ICONEXCLAMATION);
  EXPECT_EQ(formix.runState(), stopped);
  EXPECT_EQ(TheAntColony, nullptr);
  user::RunPending();
  EXPECT_TRUE(colonyIsWhite());

  user::SetTimerLimit(32);
  command(201);
  command(202);
  user::SetTimerLimit(0);
  command(202);  // resume: report, stays paused with its world
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(formix.runState(), paused);
  EXPECT_NE(TheAntColony, nullptr);

  user::SetTimerLimit(32);
  command(202);
  user::SetTimerLimit(0);
  formix.setClockPeriod(10);  // a new period while running: report, tear down, stopped
  EXPECT_EQ(boxes.size(), 3u);
  EXPECT_EQ(formix.runState(), stopped);
  EXPECT_EQ(TheAntColony, nullptr);
  EXPECT_EQ(user::ActiveTimerCount(), 0);
}

TEST_F(FormixTest, TheHourglassShowsWhileARunIsSetUp) {
  // The set-up ends by painting the new run once: the cursor then is the set-up's.
  HCURSOR whilePainted = nullptr;
  user::Find(colony())->surface.onChange = [&](const gdi::Rect&) { whilePainted = GetCursor(); };
  press(control(), 101);
  EXPECT_EQ(whilePainted, LoadCursor(nullptr, IDC_WAIT));
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
  // A start that fails to arm its timer gives the cursor back as well.
  press(control(), 103);
  user::SetTimerLimit(0);
  press(control(), 101);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
}

TEST_F(FormixTest, ClosingTheFrameDuringARunStopsItInOrder) {
  command(201);
  periods(10);
  SendMessage(frameWindow(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(formix.MainWindow->HWindow));
  EXPECT_EQ(formix.runState(), stopped);
  EXPECT_EQ(TheAntColony, nullptr);
  EXPECT_EQ(BadFoodAnimations, nullptr);
  EXPECT_EQ(user::ActiveTimerCount(), 0);
  EXPECT_TRUE(user::QuitRequested());
  user::ClearQuitRequest();
}

// Five thousand ants leave the hole at once and crowd around it: every tick
// paints the damage of one step among thousands of figures, and what the
// window then shows is what painting it whole shows.
TEST_F(FormixTest, AHugeColonyRunsAndPaintsWhatItsTicksChanged) {
  SetDlgItemText(colonyParameters(), 101, "5000");
  press(colonyParameters(), 105);
  antStartDelay = 0.0;
  command(201);
  EXPECT_EQ(TheAntColony->simulatedObjects->itemsInContainer(), 5000u);
  const gdi::Image atTheStart = user::ClientSurface(colony());
  EXPECT_EQ(periods(100), 100);
  EXPECT_EQ(timeLine(), shownTime());
  const gdi::Image painted = user::ClientSurface(colony());
  EXPECT_FALSE(painted == atTheStart);  // the ants that stepped were painted where they went
  InvalidateRect(colony(), nullptr, FALSE);
  UpdateWindow(colony());
  EXPECT_TRUE(user::ClientSurface(colony()) == painted);
  command(203);
  EXPECT_EQ(TheAntColony, nullptr);
}

// The program as its entry runs it: the message loop ends when the frame is
// closed during a run, and the run state is stopped.
class ClosingFormix : public DSFormix {
 public:
  ClosingFormix() : DSFormix(nullptr, nullptr, "", SW_SHOWNORMAL) {}
  void InitInstance() override {
    DSFormix::InitInstance();
    start();
  }
  void tick() override {
    DSFormix::tick();
    if (++ticks == 25) PostMessage(frameWindow(), WM_CLOSE, 0, 0);
  }
  int ticks = 0;
};

TEST(FormixProgram, RunEndsWhenTheFrameClosesAndLeavesTheStoppedState) {
  ClosingFormix formix;
  EXPECT_EQ(formix.Run(), 0);
  EXPECT_EQ(formix.ticks, 25);
  EXPECT_EQ(formix.runState(), 3);
  EXPECT_EQ(TheAntColony, nullptr);
  EXPECT_EQ(formix.MainWindow->HWindow, nullptr);
}

}  // namespace
