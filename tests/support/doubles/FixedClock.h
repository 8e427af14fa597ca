#pragma once
// A clock that stays where a test set it.

#include "platform/base/Clock.h"

namespace quillora {

class FixedClock : public Clock {
 public:
  explicit FixedClock(DayNumber today, int timeOfDay = 0) : today_(today), time_(timeOfDay) {}
  DayNumber Today() const override { return today_; }
  int TimeOfDay() const override { return time_; }
  void Set(DayNumber today) { today_ = today; }

 private:
  DayNumber today_;
  int time_;
};

}  // namespace quillora
