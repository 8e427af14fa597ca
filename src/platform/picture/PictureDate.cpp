// Date pictures (@d1, @d2, @d4, @d17, @d18 with optional B).
#include <cmath>

#include "platform/base/Clock.h"
#include "platform/picture/DatePattern.h"
#include "platform/picture/Picture.h"

namespace quillora {

namespace {

// The layout and names of a date form. The locale forms fall back to the
// English layouts when the installed locale's layout does not parse.
std::pair<DatePattern, DateLocale> LayoutOf(int form) {
  static const DateLocale english = DateLocale::English();
  auto parsed = [](const std::string& layout, const char* fallback) {
    auto p = DatePattern::Parse(layout);
    return p.ok() ? p.value() : DatePattern::Parse(fallback).value();
  };
  switch (form) {
    case 1: return {parsed("MM/dd/yy", ""), english};
    case 2: return {parsed("MM/dd/yyyy", ""), english};
    case 4: return {parsed("MMMM d, yyyy", ""), english};
    case 17: {
      const DateLocale& l = CurrentDateLocale();
      return {parsed(l.shortPattern, "MM/dd/yyyy"), l};
    }
    default: {
      const DateLocale& l = CurrentDateLocale();
      return {parsed(l.longPattern, "MMMM d, yyyy"), l};
    }
  }
}

}  // namespace

// Day 0 is "no date" here, not a day that could be written, so both the B and
// the plain forms show it blank; B is kept for the pictures' sake.
std::string Picture::FormatDate(const DateForm& f, double value) const {
  if (!std::isfinite(value) || value < 1 || value > 1e7) return "";
  auto [layout, names] = LayoutOf(f.form);
  return layout.Format(static_cast<DayNumber>(std::llround(value)), names);
}

Result<double> Picture::ReadDate(const DateForm& f, std::string_view entered) const {
  if (entered.find_first_not_of(' ') == std::string_view::npos) return 0.0;
  auto [layout, names] = LayoutOf(f.form);
  int year = DateFromDay(CurrentClock().Today()).year;
  auto day = layout.Read(entered, names, year > 0 ? year : 2000);
  if (!day.ok()) return Refused(entered, day.status().text());
  return static_cast<double>(day.value());
}

}  // namespace quillora
