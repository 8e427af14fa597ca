#include "platform/base/Clock.h"

#include <ctime>

#include "platform/base/Services.h"

namespace quillora {

DayNumber SystemClock::Today() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DayFromDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

int SystemClock::TimeOfDay() const {
  std::timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  localtime_r(&ts.tv_sec, &local);
  return ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 + static_cast<int>(ts.tv_nsec / 10000000);
}

namespace {
const SystemClock kSystemClock;
}  // namespace

const Clock& CurrentClock() {
  const Clock* c = InstalledServices().clock;
  return c ? *c : kSystemClock;
}

}  // namespace quillora
