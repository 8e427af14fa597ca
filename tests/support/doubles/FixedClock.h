#pragma once
// A clock that stays where a test set it.

#include <atomic>

#include "platform/base/Clock.h"

namespace quillora {

class FixedClock : public Clock {
 public:
  explicit FixedClock(DayNumber today, int timeOfDay = 0) : today_(today), time_(timeOfDay) {}
  DayNumber Today() const override { return today_; }
  int TimeOfDay() const override { return time_; }
  void Set(DayNumber today) { today_ = today; }
  // Moves the time of day (hundredths since midnight); any thread.
  void SetTimeOfDay(int hundredths) { time_ = hundredths; }

 private:
  std::atomic<DayNumber> today_;
  std::atomic<int> time_;
};

}  // namespace quillora
