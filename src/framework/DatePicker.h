#pragma once
// The calendar a form asks for a date: a window that shows one month at a
// time (weeks start on Sunday) with buttons to move by a week, a month or a
// year, a Today button and a Close button. It runs on the calling program
// thread, on top of the caller's window, until the user chooses a date or
// closes it. Dates run from 1 January 1801 to 31 December 2099. Belongs to the
// thread that uses it.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Date.h"
#include "platform/thread/ProcedureRequest.h"

namespace quillora {

// The first and last date the picker shows.
inline constexpr CivilDate kPickerFirstDate{1801, 1, 1};
inline constexpr CivilDate kPickerLastDate{2099, 12, 31};

// True when `day` is a date from kPickerFirstDate to kPickerLastDate.
bool InPickerRange(DayNumber day);

// The ways the current date moves: the navigation buttons and the arrow keys.
enum class PickerMove { PreviousYear, PreviousMonth, PreviousWeek, NextWeek, NextMonth, NextYear, PreviousDay, NextDay };

// `current` moved by `move`. A month or a year keeps the day number; when that
// day does not exist in the new month the result is the 1st of the new month.
// A move that would leave the picker's range returns `current` unchanged.
// Requires: InPickerRange(current).
DayNumber MovePickerDate(DayNumber current, PickerMove move);

// "March 2009": the month's English name, a blank and the year.
std::string PickerMonthTitle(DayNumber day);

class DatePicker {
 public:
  struct Answer {
    Response response = Response::None;  // Response::Completed when a date was chosen, else Response::Cancelled
    DayNumber date = kNoDate;   // the chosen date; kNoDate when cancelled
  };

  // Close chooses the current date when on; when off it closes choosing nothing.
  void SetSelectOnClose(bool on) { selectOnClose_ = on; }
  bool SelectOnClose() const { return selectOnClose_; }

  // Shows the picker captioned `title` (Windows-1252), starting on `date`, or on
  // today when `date` is blank or out of range, and waits for the user. A
  // pressed day button, or Close with select-on-close on, answers completed
  // with the date; the close box answers cancelled. A description that cannot
  // be built answers cancelled. Requires: a program thread with a display.
  Answer Ask(std::string_view title, DayNumber date);

 private:
  bool selectOnClose_ = false;
};

}  // namespace quillora
