// The period dialog "Vuzuze do vo Viz" and how its entry is read.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kernel/dseventqueue.h"
#include "platform/owl/dialog.h"
#include "platform/user/window.h"
#include "shell/periodscan.h"
#include "shell/tests/formix_fixture.h"
#include "views/sim.h"

namespace {

using shelltest::FormixTest;
using shelltest::itemText;
using shelltest::press;

struct ScanCase {
  const char* text;
  std::int16_t expected;
};

TEST(PeriodScan, ReadsLikePercentDIntoSixteenBits) {
  const ScanCase cases[] = {
      {"40", 40},
      {"  25ms", 25},
      {"\t 0", 0},
      {"+7", 7},
      {"-40", -40},
      {"12 34", 12},
      {"abc", 77},
      {"", 77},
      {"-", 77},
      {" ms25", 77},
      {"32767", 32767},
      {"65496", -40},
      {"70000", 4464},
      {"-32768", -32768},
      {"99999999999999999999", static_cast<std::int16_t>(0xFFFF)},
  };
  for (const ScanCase& c : cases)
    EXPECT_EQ(scanPeriod(c.text, 77), c.expected) << '"' << c.text << '"';
}

struct PeriodDialogTest : FormixTest {
  std::string caption, prompt, shown;
  int limit = -1;
  int timersWhileOpen = -1;

  // Opens the dialog from button 104; `answer` types into it and presses a button.
  void openDialog(const std::function<void(HWND)>& answer) {
    user::SetModalDialogHandler([&](HWND dialog) {
      caption = user::Find(dialog)->text;
      prompt = itemText(dialog, TInputDialog::ID_PROMPT);
      shown = itemText(dialog, TInputDialog::ID_INPUT);
      limit = user::Find(GetDlgItem(dialog, TInputDialog::ID_INPUT))->textLimit;
      timersWhileOpen = user::ActiveTimerCount();
      answer(dialog);
    });
    press(control(), 104);
  }
  static std::function<void(HWND)> enter(const char* text) {
    return [text](HWND dialog) {
      SetDlgItemText(dialog, TInputDialog::ID_INPUT, text);
      press(dialog, IDOK);
    };
  }
};

TEST_F(PeriodDialogTest, OpensWithTheCurrentPeriodAndCancelChangesNothing) {
  openDialog([](HWND dialog) {
    SetDlgItemText(dialog, TInputDialog::ID_INPUT, "99");
    press(dialog, IDCANCEL);
  });
  EXPECT_EQ(caption, "Vuzuze do vo Viz");
  EXPECT_EQ(prompt, "Takt in ms");
  EXPECT_EQ(shown, "40");
  EXPECT_EQ(limit, 19);
  EXPECT_EQ(formix.clockPeriodMs(), 40);
}

TEST_F(PeriodDialogTest, LeadingBlanksAndTrailingLettersGiveTheNumber) {
  openDialog(enter("  25ms"));
  EXPECT_EQ(formix.clockPeriodMs(), 25);
  openDialog(enter("abc"));  // not a number: the period stays
  EXPECT_EQ(shown, "25");
  EXPECT_EQ(formix.clockPeriodMs(), 25);
}

TEST_F(PeriodDialogTest, APeriodEnteredWhileStoppedIsUsedByTheNextStart) {
  openDialog(enter("100"));
  EXPECT_EQ(user::ActiveTimerCount(), 0);
  command(201);
  EXPECT_EQ(user::AdvanceClock(99), 0);
  EXPECT_EQ(user::AdvanceClock(1), 1);
}

TEST_F(PeriodDialogTest, WhileRunningTheTimerIsReArmedAndANegativeEntryIsUnsigned) {
  command(201);
  openDialog(enter("-40"));
  EXPECT_EQ(timersWhileOpen, 1);  // the open dialog does not disarm the run
  EXPECT_EQ(formix.clockPeriodMs(), -40);
  EXPECT_EQ(formix.runState(), running);
  EXPECT_EQ(user::AdvanceClock(65495), 0);
  EXPECT_EQ(user::AdvanceClock(1), 1);  // -40 reaches the timer as 65496 ms
  openDialog(enter("x"));               // the unchanged period is armed again
  EXPECT_EQ(shown, "-40");
  EXPECT_EQ(user::AdvanceClock(65495), 0);
  EXPECT_EQ(user::AdvanceClock(1), 1);
}

TEST_F(PeriodDialogTest, ZeroMillisecondsTicksAtEveryTurnOfTheLoop) {
  command(201);
  openDialog(enter("0"));
  EXPECT_EQ(formix.clockPeriodMs(), 0);
  EXPECT_EQ(user::ActiveTimerCount(), 1);
  const double before = TheAntColony->eventQueue->currentTime;
  for (int i = 0; i < 50; ++i) ASSERT_EQ(user::AdvanceClock(0), 1);
  EXPECT_GT(TheAntColony->eventQueue->currentTime, before);
}

}  // namespace
