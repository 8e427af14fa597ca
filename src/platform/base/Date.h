#pragma once
// Dates as day numbers: a count of days, 0 meaning no date. Day 1 is
// 1 January 1801; day numbers run to 31 December 9999.

#include <cstdint>

namespace quillora {

using DayNumber = std::int32_t;

inline constexpr DayNumber kNoDate = 0;

struct CivilDate {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// The day number of a valid date from 1801-01-01 to 9999-12-31; kNoDate for
// any other (including an invalid day of a month).
DayNumber DayFromDate(int year, int month, int day);
inline DayNumber DayFromDate(const CivilDate& d) { return DayFromDate(d.year, d.month, d.day); }

// The date of day number `day`; a zeroed CivilDate for kNoDate or a day
// outside the range.
CivilDate DateFromDay(DayNumber day);

// 0 = Sunday ... 6 = Saturday; -1 for kNoDate.
int WeekdayOf(DayNumber day);

}  // namespace quillora
