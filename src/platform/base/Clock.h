#pragma once
// The clock every layer asks for today's date and the time of day, so that
// tests can fix it: the services' clock slot (platform/base/Services.h).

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

// The installed clock (the system clock when none is installed). Thread-safe.
const Clock& CurrentClock();

}  // namespace quillora
