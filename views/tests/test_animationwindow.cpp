#include <gtest/gtest.h>

#include "platform/user/headless.h"
#include "views/colonywindow.h"
#include "views/tests/view_fixture.h"

namespace {

using viewtest::black;
using viewtest::ProbeAnimation;
using viewtest::ViewTest;
using viewtest::white;

using AnimationWindowTest = ViewTest;

TEST_F(AnimationWindowTest, AnAnimationAddedOutsideABatchIsPaintedAtOnce) {
  window->addAnimation(new ProbeAnimation(*window, 50, 50));
  EXPECT_EQ(pixel(50, 50), black);
  EXPECT_EQ(window->paints, 2);  // the construction's damage, then addAnimation's
}

TEST_F(AnimationWindowTest, ABatchPaintsOnceWhenTheOutermostEndCloses) {
  auto* a = new ProbeAnimation(*window, 50, 50);
  auto* b = new ProbeAnimation(*window, 150, 50);
  window->addAnimation(a);
  window->addAnimation(b);
  window->paints = 0;
  window->beginUpdate();
  window->beginUpdate();
  for (int i = 0; i < 10; ++i) {
    a->setPosition(static_cast<std::int16_t>(60 + i), 60);
    b->setPosition(static_cast<std::int16_t>(160 + i), 60);
  }
  window->endUpdate();
  EXPECT_EQ(window->paints, 0);
  EXPECT_EQ(pixel(69, 60), white);
  window->endUpdate();
  EXPECT_EQ(window->paints, 1);
  EXPECT_EQ(pixel(69, 60), black);
  EXPECT_EQ(pixel(50, 50), white);  // the old place was repainted too
}

TEST_F(AnimationWindowTest, OnlyAnimationsMeetingTheDamageAreDrawn) {
  auto* moved = new ProbeAnimation(*window, 50, 50);
  auto* touching = new ProbeAnimation(*window, 65, 50);  // box (60, 45) - (70, 55)
  auto* far = new ProbeAnimation(*window, 300, 300);
  auto* edge = new ProbeAnimation(*window, 60, 50);  // box (55, 45) - (65, 55)
  for (TDSAnimation* a : {static_cast<TDSAnimation*>(moved), static_cast<TDSAnimation*>(touching),
                          static_cast<TDSAnimation*>(far), static_cast<TDSAnimation*>(edge)})
    window->addAnimation(a);
  moved->draws = touching->draws = far->draws = edge->draws = 0;
  moved->invalidate();  // box (45, 45) - (55, 55)
  EXPECT_EQ(moved->draws, 1);
  EXPECT_EQ(far->draws, 0);
  EXPECT_EQ(touching->draws, 0);
  EXPECT_EQ(edge->draws, 0);  // meets the damage along an edge only
  edge->invalidate();         // box (55, 45) - (65, 55)
  EXPECT_EQ(moved->draws, 1);
  EXPECT_EQ(touching->draws, 1);
}

TEST_F(AnimationWindowTest, TheAnimationAddedLaterIsOnTop) {
  window->addAnimation(new TDSFoodAnimation(*window, false, 100, 100));
  window->addAnimation(new TDSFoodAnimation(*window, true, 102, 100));
  window->repaintInvalidArea();
  InvalidateRect(window->HWindow, nullptr, TRUE);
  user::RunPending();
  EXPECT_EQ(pixel(102, 100), RGB(100, 20, 20));
}

TEST_F(AnimationWindowTest, AfterRemovingAllAnimationsARepaintLeavesTheWindowWhite) {
  window->addAnimation(new TDSHoleAnimation(*window, 300, 300));
  window->addAnimation(new TDSAntAnimation(*window, 0, 100, 100));
  window->paints = 0;
  window->removeAllAnimations();
  EXPECT_EQ(window->paints, 0);
  EXPECT_EQ(window->getAnimations().itemsInContainer(), 0u);
  EXPECT_FALSE(allWhite());
  InvalidateRect(window->HWindow, nullptr, TRUE);
  user::RunPending();
  EXPECT_TRUE(allWhite());
}

TEST_F(AnimationWindowTest, ASurplusEndUpdateKeepsCollectingUntilTheDepthIsBack) {
  window->endUpdate();  // depth -1
  window->addAnimation(new ProbeAnimation(*window, 50, 50));
  EXPECT_EQ(window->paints, 0);
  window->beginUpdate();
  EXPECT_EQ(window->getUpdateDepth(), 0);
  window->invalidateArea(RECT{0, 0, 1, 1});
  EXPECT_EQ(window->paints, 1);
  EXPECT_EQ(pixel(50, 50), black);
}

struct ColonyWindowTest : testing::Test {
  TDSColonyWindow* window = new TDSColonyWindow(nullptr);
  ~ColonyWindowTest() override { delete window; }
};

TEST_F(ColonyWindowTest, StartsAt200By0With500By500AndCannotShrinkOrClose) {
  EXPECT_EQ(window->Attr.X, 200);
  EXPECT_EQ(window->Attr.Y, 0);
  EXPECT_EQ(window->Attr.W, 500);
  EXPECT_EQ(window->Attr.H, 500);
  EXPECT_STREQ(window->Title.c_str(), "Ameisenstaat");
  ASSERT_TRUE(window->Create());
  const POINT minimum = user::MinTrackSize(window->HWindow);
  EXPECT_EQ(minimum.x, 500);
  EXPECT_EQ(minimum.y, 500);
  EXPECT_NE(GetMenuState(GetSystemMenu(window->HWindow, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED,
            0u);
  SendMessage(window->HWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
  user::RunPending();
  EXPECT_TRUE(IsWindow(window->HWindow));
  DestroyWindow(window->HWindow);
}

TEST_F(ColonyWindowTest, DestroyingItStopsTheRun) {
  int stops = 0;
  window->stopRun = [&stops] { ++stops; };
  ASSERT_TRUE(window->Create());
  DestroyWindow(window->HWindow);
  EXPECT_EQ(stops, 1);
}

}  // namespace
