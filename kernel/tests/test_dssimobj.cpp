#include <gtest/gtest.h>

#include <sstream>

#include "kernel/dssimwld.h"
#include "kernel/tests/test_support.h"

namespace {

using kerneltest::recordAspect;

TEST(SimulatedObject, AnnouncesOnlyWhenObserverAndContextAreBothSet) {
  DSSimulatedObject object("o", nullptr);
  std::vector<std::string> seen;
  object.observer = recordAspect;
  object.changed("x", nullptr);
  object.observer = nullptr;
  object.observerContext = &seen;
  object.changed("y", nullptr);
  EXPECT_TRUE(seen.empty());
  object.observer = recordAspect;
  EXPECT_EQ(&object.changed("z", nullptr), &object);
  EXPECT_EQ(seen, std::vector<std::string>{"z"});
}

TEST(SimulatedObject, SetWorldStoresItAndAnnouncesOneChangeWithoutAspect) {
  DSSimulationWorld world;
  DSSimulatedObject object("o", nullptr);
  std::vector<std::string> seen;
  object.observer = recordAspect;
  object.observerContext = &seen;
  object.setWorld(&world);
  EXPECT_EQ(object.world, &world);
  EXPECT_EQ(seen, std::vector<std::string>{"-"});
}

TEST(SimulatedObject, IdentityAndPrintForm) {
  DSSimulatedObject object("worker", nullptr);
  EXPECT_EQ(object.isA(), 272);
  EXPECT_STREQ(object.className(), "DSSimulatedObject");
  EXPECT_FALSE(object.equals(object));
  std::ostringstream out;
  out << object;
  EXPECT_EQ(out.str(), "worker");
}

TEST(SimulatedObject, AnAmcEventEvaluatesItsActionWithTheEventAndDestroysIt) {
  DSSimulatedObject object("o", nullptr);
  std::vector<const DSEvent*> evaluations;
  int destroyed = 0;
  DSEvent event(AMC, &object, nullptr, new kerneltest::RecordingAction(evaluations, destroyed));
  object.receive(&event);
  EXPECT_EQ(evaluations, std::vector<const DSEvent*>{&event});
  EXPECT_EQ(destroyed, 1);

  DSEvent empty(AMC, &object, nullptr, nullptr);
  object.receive(&empty);  // nothing to evaluate, nothing reported
}

TEST(SimulatedObject, OtherKindsAreReportedAsNotUnderstood) {
  DSSimulatedObject receiver("ant", nullptr);
  DSEvent event(ANI, &receiver, &receiver, nullptr);
  event.time = 1.5;
  testing::internal::CaptureStderr();
  receiver.receive(&event);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ant does not understand:  0: 0: 1.500 ANI ant ant  0: 0: 0.  0 nil \n");
}

TEST(SimulatedObjectDeathTest, ChecksItsEventAndExactClass) {
  DSSimulatedObject object("o", nullptr);
  EXPECT_EXIT(object.receive(nullptr), testing::ExitedWithCode(3),
              "^Precondition violated: event, file DSSIMOBJ, line 68\n");
  DSSimulationWorld world;
  EXPECT_EXIT(
      asSimulatedObject(&world), testing::ExitedWithCode(3),
      "Precondition violated: o->isA\\(\\) == classDSSimulatedObject, file DSSIMOBJ, line 39");
  EXPECT_EQ(&asSimulatedObject(&object), &object);
}

}  // namespace
