#pragma once
// The desktop's date conventions for the locale date pictures (@d17 short,
// @d18 long): two date patterns and the month and weekday names, all in the
// single-byte text of records (Windows-1252).
//
// Pattern letters (see DatePattern.h): d dd ddd dddd, M MM MMM MMMM, yy yyyy;
// text between single quotes is literal, any other character too.

#include <array>
#include <string>
#include <string_view>

namespace quillora {

struct DateLocale {
  std::string shortPattern = "MM/dd/yyyy";
  std::string longPattern = "MMMM d, yyyy";
  std::array<std::string, 12> monthNames = {"January", "February", "March",     "April",
                                             "May",     "June",     "July",      "August",
                                             "September", "October", "November", "December"};
  std::array<std::string, 12> monthAbbrevs = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 7> dayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
  std::array<std::string, 7> dayAbbrevs = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

  // English names with the patterns above (the default-constructed value):
  // the fallback, and the names @d4 always uses.
  static DateLocale English() { return DateLocale{}; }

  // The locale named by LC_ALL, LC_TIME or LANG (first one set), read through
  // the C library: its short date format becomes `shortPattern`; the long
  // pattern follows the short one's field order (month first "MMMM d, yyyy",
  // day first "d MMMM yyyy", year first "yyyy MMMM d"); names are taken when
  // Windows-1252 can hold them. C/POSIX, a locale that cannot be loaded or a
  // date format we cannot follow give English().
  static DateLocale FromEnvironment();
};

// A C library (strftime) date format such as "%d.%m.%Y" as a date layout
// ("dd.MM.yyyy"); "" when it uses a conversion a date layout cannot follow
// (times, week numbers, alternative era forms ...).
std::string DateLayoutFromStrftime(std::string_view format);

// The locale the date pictures use: the services' dateLocale slot
// (platform/base/Services.h) when set, else FromEnvironment() read once on
// first use. Any thread may call.
const DateLocale& CurrentDateLocale();

}  // namespace quillora
