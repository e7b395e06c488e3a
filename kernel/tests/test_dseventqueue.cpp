#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/dspendingevents.h"
#include "kernel/dssimwld.h"
#include "kernel/tests/test_support.h"

namespace {

// Records the clock and its own tag at each delivery; can schedule a
// follow-up event from inside `receive`.
class Recorder : public DSSimulatedObject {
 public:
  explicit Recorder(DSSimulationWorld* w) : DSSimulatedObject("recorder", w) {}
  void receive(DSEvent* event) override {
    deliveries.push_back({world->eventQueue->currentTime, event->time, event->kind});
    if (scheduleOnReceive) {
      scheduleOnReceive = false;
      world->eventQueue->schedule(new DSEvent(UNDEF, this, nullptr, nullptr), 0.0);
    }
  }
  struct Delivery {
    double clock;
    double due;
    std::int16_t kind;
  };
  std::vector<Delivery> deliveries;
  bool scheduleOnReceive = false;
};

struct QueueTest : testing::Test {
  DSSimulationWorld world;
  DSEventQueue& queue = *world.eventQueue;
  Recorder* recorder = new Recorder(&world);
  int notifications = 0;

  QueueTest() {
    world.add(recorder);
    queue.observerContext = &notifications;
    queue.observer = [](void* context, DSEventQueue&) { ++*static_cast<int*>(context); };
  }
  void scheduleAt(double deltaT, std::int16_t kind) {
    queue.schedule(new DSEvent(kind, recorder, nullptr, nullptr), deltaT);
  }
  std::vector<std::int16_t> deliveredKinds() const {
    std::vector<std::int16_t> kinds;
    for (const auto& d : recorder->deliveries) kinds.push_back(d.kind);
    return kinds;
  }
};

TEST_F(QueueTest, DeliversInTimeOrderWithTheClockAtEachEvent) {
  scheduleAt(2.0, IN);
  scheduleAt(1.0, ANI);
  scheduleAt(3.0, OUT);
  queue.running = true;
  queue.run();
  ASSERT_EQ(recorder->deliveries.size(), 3u);
  for (const auto& d : recorder->deliveries) EXPECT_EQ(d.clock, d.due);
  EXPECT_EQ(deliveredKinds(), (std::vector<std::int16_t>{ANI, IN, OUT}));
  EXPECT_EQ(notifications, 3);
  EXPECT_EQ(queue.currentTime, 3.0);
}

TEST_F(QueueTest, TheObserverHearsOfEachEventAfterItsReceiverHandledIt) {
  struct Seen {
    Recorder* recorder;
    std::vector<std::size_t> deliveriesAtNotice;
  } seen{recorder, {}};
  queue.observerContext = &seen;
  queue.observer = [](void* context, DSEventQueue&) {
    auto& s = *static_cast<Seen*>(context);
    s.deliveriesAtNotice.push_back(s.recorder->deliveries.size());
  };
  scheduleAt(1.0, IN);
  scheduleAt(2.0, IN);
  queue.running = true;
  queue.run();
  EXPECT_EQ(seen.deliveriesAtNotice, (std::vector<std::size_t>{1, 2}));
}

TEST_F(QueueTest, AmongEqualTimesTheEventScheduledLastComesFirst) {
  scheduleAt(1.0, ANI);  // the step ...
  scheduleAt(1.0, AMC);  // ... then the re-activation, which must come first
  scheduleAt(0.5, IN);
  scheduleAt(1.0, OUT);
  std::vector<std::int16_t> kinds;
  while (!queue.pendingEvents->isEmpty()) {
    DSEvent* event = queue.nextEvent();
    kinds.push_back(event->kind);
    delete event;
  }
  EXPECT_EQ(kinds, (std::vector<std::int16_t>{IN, OUT, AMC, ANI}));
}

TEST_F(QueueTest, AnEventScheduledNowFromInsideReceiveIsDeliveredNext) {
  scheduleAt(1.0, ANI);
  scheduleAt(1.0, IN);  // delivered first; schedules UNDEF at 1.0
  recorder->scheduleOnReceive = true;
  queue.running = true;
  queue.run();
  EXPECT_EQ(deliveredKinds(), (std::vector<std::int16_t>{IN, UNDEF, ANI}));
}

TEST_F(QueueTest, HoldsFarMoreThanAHundredAndOneEventsInOrder) {
  // Times in a scrambled but repeating pattern, with many ties.
  const int count = 5000;
  for (int i = 0; i < count; ++i)
    scheduleAt(static_cast<double>((i * 7919) % 97), static_cast<std::int16_t>(i % 5));
  EXPECT_EQ(queue.pendingEvents->size(), static_cast<std::size_t>(count));
  queue.running = true;
  queue.run();
  ASSERT_EQ(recorder->deliveries.size(), static_cast<std::size_t>(count));
  for (std::size_t i = 1; i < recorder->deliveries.size(); ++i)
    ASSERT_LE(recorder->deliveries[i - 1].due, recorder->deliveries[i].due);
}

TEST_F(QueueTest, StepDispatchesAtMostOneAndStops) {
  queue.running = true;
  queue.step();
  EXPECT_FALSE(queue.running);
  EXPECT_TRUE(recorder->deliveries.empty());
  scheduleAt(1.0, IN);
  scheduleAt(2.0, IN);
  queue.step();
  EXPECT_EQ(recorder->deliveries.size(), 1u);
  queue.run();  // not running: returns at once
  EXPECT_EQ(recorder->deliveries.size(), 1u);
}

TEST_F(QueueTest, ResetEmptiesStopsRewindsAndNotifiesOnce) {
  scheduleAt(1.0, IN);
  queue.step();
  scheduleAt(5.0, IN);
  queue.running = true;
  notifications = 0;
  queue.reset();
  EXPECT_TRUE(queue.pendingEvents->isEmpty());
  EXPECT_FALSE(queue.running);
  EXPECT_EQ(queue.currentTime, 0.0);
  EXPECT_EQ(notifications, 1);
  EXPECT_EXIT((void)queue.nextEvent(), testing::ExitedWithCode(3),
              "Precondition violated: !pendingEvents->isEmpty\\(\\), file DSEQUEUE, line 70");
}

TEST_F(QueueTest, ActionsOfUndeliveredEventsAreDestroyedWithThem) {
  std::vector<const DSEvent*> evaluations;
  int destroyed = 0;
  queue.schedule(
      new DSEvent(AMC, recorder, nullptr, new kerneltest::RecordingAction(evaluations, destroyed)),
      1.0);
  queue.reset();
  EXPECT_EQ(destroyed, 1);
  {
    DSPendingEvents pending;
    pending.add(new DSEvent(AMC, recorder, nullptr,
                            new kerneltest::RecordingAction(evaluations, destroyed)));
  }
  EXPECT_EQ(destroyed, 2);
  EXPECT_TRUE(evaluations.empty());
}

TEST_F(QueueTest, StartPopulatesTheWorldThenRuns) {
  scheduleAt(1.0, IN);
  queue.start();
  EXPECT_TRUE(queue.running);
  EXPECT_EQ(recorder->deliveries.size(), 1u);
}

TEST(QueueDeathTest, ChecksItsArguments) {
  DSSimulationWorld world;
  DSEventQueue& queue = *world.eventQueue;
  EXPECT_EXIT(queue.schedule(nullptr, 1.0), testing::ExitedWithCode(3),
              "Precondition violated: event && deltaT >= 0.0, file DSEQUEUE, line 58");
  EXPECT_EXIT(queue.schedule(new DSEvent(ANI, nullptr, nullptr, nullptr), -0.5),
              testing::ExitedWithCode(3), "file DSEQUEUE, line 58");
  EXPECT_EXIT(queue.dispatch(new DSEvent(ANI, nullptr, nullptr, nullptr)),
              testing::ExitedWithCode(3),
              "Precondition violated: current && current->receiver, file DSEQUEUE, line 84");
  EXPECT_EXIT((void)queue.equals(queue), testing::ExitedWithCode(3),
              "Assertion failed: 0, file DSEQUEUE, line 44");
  DSEventQueue orphan(nullptr);
  EXPECT_EXIT(orphan.start(), testing::ExitedWithCode(3), "world, file DSEQUEUE, line 110");
  EXPECT_EXIT(orphan.step(), testing::ExitedWithCode(3), "world, file DSEQUEUE, line 122");
  EXPECT_EXIT(orphan.reset(), testing::ExitedWithCode(3), "world, file DSEQUEUE, line 134");
}

}  // namespace
