#pragma once
// The clock every layer asks for today's date and the time of day, so that
// tests can fix it. Install one at start-up; the default is the system clock.

#include "platform/base/Date.h"

namespace quillora {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DayNumber Today() const = 0;
  // Hundredths of a second since midnight, local time.
  virtual int TimeOfDay() const = 0;
};

// The desktop's local date and time.
class SystemClock : public Clock {
 public:
  DayNumber Today() const override;
  int TimeOfDay() const override;
};

// A clock that stays where a test set it.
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

// The installed clock (the system clock when none was installed). Thread-safe.
const Clock& CurrentClock();
// Installs `clock` (not owned; null restores the system clock).
void InstallClock(const Clock* clock);

}  // namespace quillora
