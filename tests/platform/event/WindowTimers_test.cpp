#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/event/EventQueue.h"
#include "platform/event/WindowTimers.h"

namespace quillora {
namespace {

// Takes every queued event; the timer events' windows, each acknowledged.
std::vector<int> TakeTimerEvents(EventQueue& queue, WindowTimers& timers) {
  std::vector<int> windows;
  Event e;
  while (queue.TryTake(e)) {
    if (e.code != EventCode::Timer) continue;
    windows.push_back(e.window);
    timers.Taken(e.window);
  }
  return windows;
}

struct TickCase {
  const char* name;
  int period;
  std::vector<int> steps;  // hundredths advanced before each take
  std::vector<int> events;  // timer events found after each step
};

class WindowTimersTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(WindowTimersTicks, PostOneEventPerElapsedPeriodWhenEachIsTaken) {
  const TickCase& c = GetParam();
  WindowTimers timers(WindowTimers::TickSource::Manual);
  auto queue = std::make_shared<EventQueue>();
  timers.Set(7, queue, c.period);
  ASSERT_EQ(c.steps.size(), c.events.size());
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    timers.Advance(c.steps[i]);
    EXPECT_EQ(TakeTimerEvents(*queue, timers).size(), static_cast<std::size_t>(c.events[i])) << "step " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowTimersTicks,
    ::testing::Values(
        TickCase{"NothingBeforeTheFirstPeriod", 10, {9, 1}, {0, 1}},
        TickCase{"EveryHundredth", 1, {1, 1, 1}, {1, 1, 1}},
        TickCase{"ExactlyOnPeriodBoundaries", 10, {10, 10, 5, 5}, {1, 1, 0, 1}},
        // A late thread finds one event, not one per missed period.
        TickCase{"MissedTicksAreNotMadeUp", 10, {35, 4, 1}, {1, 0, 1}}),
    [](const ::testing::TestParamInfo<TickCase>& info) { return info.param.name; });

TEST(WindowTimers, AnUntakenEventIsNotFollowedByAnother) {
  WindowTimers timers(WindowTimers::TickSource::Manual);
  auto queue = std::make_shared<EventQueue>();
  timers.Set(1, queue, 10);
  timers.Advance(10);
  timers.Advance(10);
  timers.Advance(10);
  Event e;
  ASSERT_TRUE(queue->TryTake(e));
  EXPECT_EQ(e.code, EventCode::Timer);
  EXPECT_EQ(e.window, 1);
  EXPECT_EQ(e.control, 0);
  EXPECT_FALSE(queue->TryTake(e));  // the thread has not taken the first yet
  timers.Taken(1);
  timers.Advance(10);
  EXPECT_TRUE(queue->TryTake(e));
}

TEST(WindowTimers, StoppedOrZeroPeriodPostsNothing) {
  WindowTimers timers(WindowTimers::TickSource::Manual);
  auto queue = std::make_shared<EventQueue>();
  timers.Set(1, queue, 10);
  timers.Set(2, queue, 10);
  timers.Stop(1);
  timers.Set(2, queue, 0);
  EXPECT_EQ(timers.Period(1), 0);
  EXPECT_EQ(timers.Period(2), 0);
  timers.Advance(100);
  EXPECT_TRUE(queue->Empty());
}

TEST(WindowTimers, ANewPeriodCountsFromWhenItWasSet) {
  WindowTimers timers(WindowTimers::TickSource::Manual);
  auto queue = std::make_shared<EventQueue>();
  timers.Set(3, queue, 1);
  timers.Advance(1);
  EXPECT_EQ(TakeTimerEvents(*queue, timers).size(), 1u);
  timers.Set(3, queue, 10);  // what a report does after its first tick
  EXPECT_EQ(timers.Period(3), 10);
  timers.Advance(9);
  EXPECT_TRUE(TakeTimerEvents(*queue, timers).empty());
  timers.Advance(1);
  EXPECT_EQ(TakeTimerEvents(*queue, timers).size(), 1u);
}

TEST(WindowTimers, WindowsTickIndependentlyIntoTheirOwnQueues) {
  WindowTimers timers(WindowTimers::TickSource::Manual);
  auto first = std::make_shared<EventQueue>();
  auto second = std::make_shared<EventQueue>();
  timers.Set(1, first, 5);
  timers.Set(2, second, 20);
  timers.Advance(20);
  EXPECT_EQ(TakeTimerEvents(*first, timers), std::vector<int>{1});
  EXPECT_EQ(TakeTimerEvents(*second, timers), std::vector<int>{2});
  timers.Advance(5);
  EXPECT_EQ(TakeTimerEvents(*first, timers), std::vector<int>{1});
  EXPECT_TRUE(second->Empty());
}

TEST(WindowTimers, AQueueThatIsGoneEndsItsTimer) {
  WindowTimers timers(WindowTimers::TickSource::Manual);
  auto queue = std::make_shared<EventQueue>();
  timers.Set(4, queue, 1);
  queue.reset();
  timers.Advance(1);
  EXPECT_EQ(timers.Period(4), 0);
}

// The clock source: events arrive without anyone advancing time. Only that
// they arrive is checked, never when.
TEST(WindowTimers, TheClockSourceDeliversEvents) {
  WindowTimers timers(WindowTimers::TickSource::Clock);
  auto queue = std::make_shared<EventQueue>();
  timers.Set(9, queue, 1);
  Event e;
  int seen = 0;
  while (seen < 3) {
    if (!queue->TryTake(e)) {
      std::this_thread::yield();
      continue;
    }
    EXPECT_EQ(e.code, EventCode::Timer);
    EXPECT_EQ(e.window, 9);
    timers.Taken(9);
    ++seen;
  }
  timers.Stop(9);
}

}  // namespace
}  // namespace quillora
