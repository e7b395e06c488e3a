#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "platform/user/qt/tests/frame.h"

namespace {

class TTicker : public TWindow {
 public:
  TTicker() : TWindow(nullptr, "ticker") { RespondTo(WM_TIMER, &TTicker::WMTimer); }
  void WMTimer(TMessage& msg) { ids.push_back(msg.WParam); }
  std::vector<WPARAM> ids;
};

struct QtTimers : testing::Test {
  QtTimers() { window.Create(); }
  TTicker window;
};

TEST_F(QtTimers, DeliverOneMessagePerPeriodInTheEventLoopUntilKilled) {
  ASSERT_NE(SetTimer(window.HWindow, 1, 5, nullptr), 0u);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.ids.size() >= 3; }, patience));
  EXPECT_EQ(window.ids.front(), 1u);
  KillTimer(window.HWindow, 1);
  const std::size_t seen = window.ids.size();
  QTest::qWait(30);
  EXPECT_EQ(window.ids.size(), seen);
}

TEST_F(QtTimers, APeriodOfZeroTicksAsFastAsItCanAndKeepsTheLoopResponsive) {
  ASSERT_NE(SetTimer(window.HWindow, 1, 0, nullptr), 0u);
  bool otherTimer = false;
  bool postedWork = false;
  QTimer::singleShot(20, [&] { otherTimer = true; });
  QMetaObject::invokeMethod(
      qApp, [&] { postedWork = true; }, Qt::QueuedConnection);
  EXPECT_TRUE(QTest::qWaitFor([&] { return otherTimer && postedWork; }, patience));
  EXPECT_GT(window.ids.size(), 1u);
  KillTimer(window.HWindow, 1);
}

// Ticks of period 0 come in bursts within a turn of the event loop, but a
// message the program posts, and a kill or a new period, end the burst.
class TPoster : public TWindow {
 public:
  TPoster() : TWindow(nullptr, "poster") {
    RespondTo(WM_TIMER, &TPoster::WMTimer);
    RespondTo(WM_USER, &TPoster::WMUser);
  }
  void WMTimer(TMessage&) {
    ++ticks;
    if (ticks == 10) PostMessage(HWindow, WM_USER, 0, 0);
    if (ticks == 1000) SetTimer(HWindow, 1, 60000, nullptr);
  }
  void WMUser(TMessage&) { ticksBeforePosted = ticks; }
  int ticks = 0;
  int ticksBeforePosted = 0;
};

TEST(QtTimersOfPeriodZero, GiveWayToPostedMessagesAndStopWhenReArmed) {
  TPoster window;
  window.Create();
  ASSERT_NE(SetTimer(window.HWindow, 1, 0, nullptr), 0u);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.ticks >= 1000; }, patience));
  EXPECT_GE(window.ticksBeforePosted, 10);
  EXPECT_LE(window.ticksBeforePosted, 12);
  QTest::qWait(20);
  EXPECT_EQ(window.ticks, 1000);  // now once a minute
  KillTimer(window.HWindow, 1);
}

TEST_F(QtTimers, ReArmingReplacesThePeriod) {
  ASSERT_NE(SetTimer(window.HWindow, 1, 60000, nullptr), 0u);
  ASSERT_NE(SetTimer(window.HWindow, 1, 1, nullptr), 0u);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.ids.empty(); }, patience));
  KillTimer(window.HWindow, 1);
}

}  // namespace

namespace {

struct RunningFrame : testing::Test {
  RunningFrame() : app(destroyed) {
    app.InitInstance();
    settle();
    EXPECT_NE(SetTimer(app.frame->HWindow, 1, 0, nullptr), 0u);
  }
  std::vector<std::string> destroyed;
  TTestApp app;
};

TEST_F(RunningFrame, TicksGoOnWhileAModalDialogIsOpen) {
  int ticksWhileOpen = 0;
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(
        QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, patience));
    const int before = app.frame->ticks;
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.frame->ticks > before + 10; }, patience));
    ticksWhileOpen = app.frame->ticks - before;
    QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
  });
  char buffer[20] = "40";
  EXPECT_EQ(app.ExecDialog(new TInputDialog(app.frame->control, "Vuzuze do vo Viz", "Takt in ms",
                                            buffer, sizeof buffer)),
            IDCANCEL);
  EXPECT_GT(ticksWhileOpen, 10);
  KillTimer(app.frame->HWindow, 1);
}

TEST_F(RunningFrame, ClosingTheFrameWhileItTicksEndsInOrder) {
  QTimer::singleShot(20, [] { mainWidget()->close(); });
  app.MessageLoop();
  EXPECT_GT(app.frame->ticks, 0);
  EXPECT_EQ(destroyed.back(), "Vazuzo ro Redi");
  EXPECT_EQ(destroyed.size(), 4u);
  EXPECT_EQ(user::ActiveTimerCount(), 0);
}

}  // namespace
