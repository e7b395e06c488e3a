#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "frame.h"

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
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.ids.size() >= 3; }, 5000));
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
  QMetaObject::invokeMethod(qApp, [&] { postedWork = true; }, Qt::QueuedConnection);
  EXPECT_TRUE(QTest::qWaitFor([&] { return otherTimer && postedWork; }, 5000));
  EXPECT_GT(window.ids.size(), 1u);
  KillTimer(window.HWindow, 1);
}

TEST_F(QtTimers, ReArmingReplacesThePeriod) {
  ASSERT_NE(SetTimer(window.HWindow, 1, 60000, nullptr), 0u);
  ASSERT_NE(SetTimer(window.HWindow, 1, 1, nullptr), 0u);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.ids.empty(); }, 5000));
  KillTimer(window.HWindow, 1);
}

}  // namespace
