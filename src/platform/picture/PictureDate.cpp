// Date pictures (@d1, @d2, @d4, @d17, @d18 with optional B).
#include <cmath>
#include <string>

#include "platform/base/Clock.h"
#include "platform/picture/DatePattern.h"
#include "platform/picture/Picture.h"

namespace quillora {

namespace {

// A locale layout parsed once and kept while the locale in use has the same
// layout text. One per thread, so no lock: the locale may be swapped (tests
// install their own), and a text compare per call notices that.
struct LocaleLayout {
  std::string text;
  DatePattern pattern;
  bool parsed = false;
};

const DatePattern& ParsedLocaleLayout(LocaleLayout& cache, const std::string& layout, const char* fallback) {
  if (!cache.parsed || cache.text != layout) {
    auto p = DatePattern::Parse(layout);
    cache.pattern = p.ok() ? p.value() : DatePattern::Parse(fallback).value();
    cache.text = layout;
    cache.parsed = true;
  }
  return cache.pattern;
}

struct DateLayout {
  const DatePattern& pattern;
  const DateLocale& names;
};

// The layout and names of a date form, without copying either. The locale
// forms fall back to the English layouts when the installed locale's layout
// does not parse.
DateLayout LayoutOf(int form) {
  static const DateLocale english = DateLocale::English();
  static const DatePattern shortYear = DatePattern::Parse("MM/dd/yy").value();
  static const DatePattern longYear = DatePattern::Parse("MM/dd/yyyy").value();
  static const DatePattern written = DatePattern::Parse("MMMM d, yyyy").value();
  thread_local LocaleLayout shortLocale, longLocale;
  switch (form) {
    case 1: return {shortYear, english};
    case 2: return {longYear, english};
    case 4: return {written, english};
    case 17: {
      const DateLocale& l = CurrentDateLocale();
      return {ParsedLocaleLayout(shortLocale, l.shortPattern, "MM/dd/yyyy"), l};
    }
    default: {
      const DateLocale& l = CurrentDateLocale();
      return {ParsedLocaleLayout(longLocale, l.longPattern, "MMMM d, yyyy"), l};
    }
  }
}

}  // namespace

// Day 0 is "no date" here, not a day that could be written, so both the B and
// the plain forms show it blank; B is kept for the pictures' sake.
std::string Picture::FormatDate(const DateForm& f, double value) const {
  if (!std::isfinite(value) || value < 1 || value > 1e7) return "";
  DateLayout layout = LayoutOf(f.form);
  return layout.pattern.Format(static_cast<DayNumber>(std::llround(value)), layout.names);
}

Result<double> Picture::ReadDate(const DateForm& f, std::string_view entered) const {
  if (entered.find_first_not_of(' ') == std::string_view::npos) return 0.0;
  DateLayout layout = LayoutOf(f.form);
  int year = DateFromDay(CurrentClock().Today()).year;
  auto day = layout.pattern.Read(entered, layout.names, year > 0 ? year : 2000);
  if (!day.ok()) return Refused(entered, day.status().text());
  return static_cast<double>(day.value());
}

}  // namespace quillora
