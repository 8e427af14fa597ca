#include "platform/base/Date.h"

namespace quillora {

namespace {
// Days from 1970-01-01 to the civil date (proleptic Gregorian), and back.
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CivilDate CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return CivilDate{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr std::int64_t kEpoch = DaysFromCivil(1801, 1, 1) - 1;  // day 1 = 1801-01-01
constexpr DayNumber kLastDay = static_cast<DayNumber>(DaysFromCivil(9999, 12, 31) - kEpoch);
}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DayNumber DayFromDate(int year, int month, int day) {
  if (year < 1801 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return kNoDate;
  return static_cast<DayNumber>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpoch);
}

CivilDate DateFromDay(DayNumber day) {
  if (day < 1 || day > kLastDay) return CivilDate{};
  return CivilFromDays(static_cast<std::int64_t>(day) + kEpoch);
}

int WeekdayOf(DayNumber day) {
  if (day < 1) return -1;
  // 1801-01-01 was a Thursday (4).
  return static_cast<int>((static_cast<std::int64_t>(day) - 1 + 4) % 7);
}

}  // namespace quillora
