#include <gtest/gtest.h>

#include "platform/user/tests/probe.h"

namespace {

struct Timers : testing::Test {
  void TearDown() override { user::SetTimerLimit(32); }
  Probe window;
};

TEST_F(Timers, OneMessagePerPeriodNeverABacklog) {
  ASSERT_NE(SetTimer(window.hwnd, 1, 40, nullptr), 0u);
  EXPECT_EQ(user::AdvanceClock(39), 0);
  EXPECT_EQ(user::AdvanceClock(1), 1);
  EXPECT_EQ(user::AdvanceClock(400), 1);  // ten periods passed, one message
  EXPECT_EQ(window.count(WM_TIMER), 2);
  KillTimer(window.hwnd, 1);
}

TEST_F(Timers, ReArmingReplacesThePeriodAndKillStopsTheMessages) {
  ASSERT_NE(SetTimer(window.hwnd, 1, 40, nullptr), 0u);
  ASSERT_NE(SetTimer(window.hwnd, 1, 100, nullptr), 0u);
  EXPECT_EQ(user::ActiveTimerCount(), 1);
  EXPECT_EQ(user::AdvanceClock(99), 0);
  EXPECT_EQ(user::AdvanceClock(1), 1);
  EXPECT_TRUE(KillTimer(window.hwnd, 1));
  EXPECT_FALSE(KillTimer(window.hwnd, 1));
  EXPECT_EQ(user::AdvanceClock(1000), 0);
  EXPECT_EQ(user::ActiveTimerCount(), 0);
}

TEST_F(Timers, MessagesCarryTheIdAndAPeriodOfZeroTicksOnEveryTurn) {
  std::vector<WPARAM> ids;
  window.answer = [&](UINT m, WPARAM w, LPARAM, LRESULT&) {
    if (m == WM_TIMER) ids.push_back(w);
    return false;
  };
  ASSERT_NE(SetTimer(window.hwnd, 5, 0, nullptr), 0u);
  user::AdvanceClock(0);
  user::AdvanceClock(0);
  EXPECT_EQ(ids, (std::vector<WPARAM>{5, 5}));
  KillTimer(window.hwnd, 5);
}

TEST_F(Timers, ThePeriodIsAnUnsigned16BitCount) {
  const short period = -40;  // as a program hands it over
  ASSERT_NE(SetTimer(window.hwnd, 1, static_cast<WORD>(period), nullptr), 0u);
  EXPECT_EQ(user::AdvanceClock(65495), 0);
  EXPECT_EQ(user::AdvanceClock(1), 1);
  KillTimer(window.hwnd, 1);
}

TEST_F(Timers, ArmingFailsBeyondTheLimitAndForDeadWindows) {
  user::SetTimerLimit(0);
  EXPECT_EQ(SetTimer(window.hwnd, 1, 40, nullptr), 0u);
  EXPECT_EQ(user::ActiveTimerCount(), 0);
  user::SetTimerLimit(1);
  EXPECT_NE(SetTimer(window.hwnd, 1, 40, nullptr), 0u);
  EXPECT_NE(SetTimer(window.hwnd, 1, 20, nullptr), 0u);  // re-arming needs no new timer
  EXPECT_EQ(SetTimer(window.hwnd, 2, 40, nullptr), 0u);
  KillTimer(window.hwnd, 1);
  HWND gone;
  {
    Probe brief;
    gone = brief.hwnd;
  }
  EXPECT_EQ(SetTimer(gone, 1, 40, nullptr), 0u);
}

TEST_F(Timers, ATimerProcedureIsCalledInPlaceOfTheMessage) {
  static int calls = 0;
  const UINT id =
      SetTimer(nullptr, 0, 10, [](HWND, UINT m, UINT, DWORD) { calls += m == WM_TIMER; });
  ASSERT_NE(id, 0u);
  user::AdvanceClock(10);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(window.count(WM_TIMER), 0);
  KillTimer(nullptr, id);
}

}  // namespace
