#include "platform/picture/DatePattern.h"


#include "platform/base/Text.h"
#include "platform/picture/PictureErrors.h"

namespace quillora {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}

void AppendTwoDigits(std::string& out, int n) {
  n %= 100;
  out += static_cast<char>('0' + n / 10);
  out += static_cast<char>('0' + n % 10);
}

Status Refused(std::string_view text, const std::string& why) {
  return Status::Error(PictureCode::Refused, "'" + std::string(text) + "' is not a date: " + why);
}

// Index (0-based) of the name `word` matches among `full` or `abbrev`, or -1.
template <std::size_t N>
int FindName(std::string_view word, const std::array<std::string, N>& full,
             const std::array<std::string, N>& abbrev) {
  for (std::size_t i = 0; i < N; ++i)
    if (EqualNoCase(word, full[i]) || EqualNoCase(word, abbrev[i])) return static_cast<int>(i);
  return -1;
}

}  // namespace

int ResolveTwoDigitYear(int yy, int currentYear) {
  int first = currentYear - 80;
  int year = first - first % 100 + yy;  // same century as the window's start
  if (year < first) year += 100;
  return year;
}

Result<DatePattern> DatePattern::Parse(std::string_view pattern) {
  DatePattern out;
  auto literal = [&out](char c) {
    if (out.pieces_.empty() || out.pieces_.back().field != Field::Literal) out.pieces_.push_back({});
    out.pieces_.back().literal += c;
  };
  for (std::size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    if (c == '\'') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {  // '' is one quote
        literal('\'');
        i += 2;
        continue;
      }
      std::size_t j = i + 1;
      for (;;) {
        if (j >= pattern.size())
          return Status::Error(PictureCode::Bad, "unterminated quote in date layout '" + std::string(pattern) + "'");
        if (pattern[j] == '\'') {
          if (j + 1 < pattern.size() && pattern[j + 1] == '\'') {
            literal('\'');
            j += 2;
            continue;
          }
          break;
        }
        literal(pattern[j++]);
      }
      i = j + 1;
      continue;
    }
    if (!IsLetter(c)) {
      literal(c);
      ++i;
      continue;
    }
    std::size_t n = 1;
    while (i + n < pattern.size() && pattern[i + n] == c) ++n;
    Field f = Field::Literal;
    if (c == 'd' && n <= 4) f = n == 1 ? Field::Day : n == 2 ? Field::Day2 : n == 3 ? Field::WeekdayShort : Field::WeekdayLong;
    if (c == 'M' && n <= 4) f = n == 1 ? Field::Month : n == 2 ? Field::Month2 : n == 3 ? Field::MonthShort : Field::MonthLong;
    if (c == 'y' && (n == 2 || n == 4)) f = n == 2 ? Field::Year2 : Field::Year4;
    if (f == Field::Literal)
      return Status::Error(PictureCode::Bad, "unknown field '" + std::string(pattern.substr(i, n)) +
                                            "' in date layout '" + std::string(pattern) + "'");
    out.pieces_.push_back({f, {}});
    i += n;
  }
  return out;
}

bool DatePattern::IsComplete() const {
  bool day = false, month = false, year = false;
  for (const Piece& p : pieces_) {
    day |= p.field == Field::Day || p.field == Field::Day2;
    month |= p.field == Field::Month || p.field == Field::Month2 || p.field == Field::MonthShort ||
             p.field == Field::MonthLong;
    year |= p.field == Field::Year2 || p.field == Field::Year4;
  }
  return day && month && year;
}

std::string DatePattern::Format(DayNumber day, const DateLocale& names) const {
  CivilDate d = DateFromDay(day);
  if (d.year == 0) return "";
  std::string out;
  out.reserve(24);
  for (const Piece& p : pieces_) {
    switch (p.field) {
      case Field::Literal: out += p.literal; break;
      case Field::Day: out += std::to_string(d.day); break;
      case Field::Day2: AppendTwoDigits(out, d.day); break;
      case Field::WeekdayShort: out += names.dayAbbrevs[WeekdayOf(day)]; break;
      case Field::WeekdayLong: out += names.dayNames[WeekdayOf(day)]; break;
      case Field::Month: out += std::to_string(d.month); break;
      case Field::Month2: AppendTwoDigits(out, d.month); break;
      case Field::MonthShort: out += names.monthAbbrevs[d.month - 1]; break;
      case Field::MonthLong: out += names.monthNames[d.month - 1]; break;
      case Field::Year2: AppendTwoDigits(out, d.year); break;
      case Field::Year4: out += std::to_string(d.year); break;
    }
  }
  return out;
}

Result<DayNumber> DatePattern::Read(std::string_view text, const DateLocale& names, int currentYear) const {
  std::string_view s = TrimRight(text);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  std::size_t at = 0;
  int year = -1, month = -1, day = -1, weekday = -1;

  auto digits = [&](std::size_t max) {
    std::size_t n = 0;
    while (at + n < s.size() && n < max && IsDigit(s[at + n])) ++n;
    int value = 0;
    for (std::size_t k = 0; k < n; ++k) value = value * 10 + (s[at + k] - '0');
    at += n;
    return std::pair<std::size_t, int>(n, value);
  };
  auto word = [&]() {
    std::size_t n = 0;
    while (at + n < s.size() && IsLetter(s[at + n])) ++n;
    std::string_view w = s.substr(at, n);
    at += n;
    return w;
  };

  for (const Piece& p : pieces_) {
    switch (p.field) {
      case Field::Literal:
        for (char c : p.literal) {
          if (c == ' ') {
            while (at < s.size() && s[at] == ' ') ++at;
          } else if (at < s.size() && (s[at] == c || EqualNoCase(s.substr(at, 1), std::string_view(&c, 1)))) {
            ++at;
          } else {
            return Refused(text, std::string("expected '") + c + "' at position " + std::to_string(at + 1));
          }
        }
        break;
      case Field::Day:
      case Field::Day2: {
        auto [n, v] = digits(2);
        if (n == 0) return Refused(text, "expected the day at position " + std::to_string(at + 1));
        day = v;
        break;
      }
      case Field::Month:
      case Field::Month2: {
        auto [n, v] = digits(2);
        if (n == 0) return Refused(text, "expected the month at position " + std::to_string(at + 1));
        month = v;
        break;
      }
      case Field::Year2:
      case Field::Year4: {
        std::size_t start = at;
        auto [n, v] = digits(4);
        if (n == 2) v = ResolveTwoDigitYear(v, currentYear);
        else if (n != 4) return Refused(text, "expected a year of 2 or 4 digits at position " + std::to_string(start + 1));
        year = v;
        break;
      }
      case Field::MonthShort:
      case Field::MonthLong: {
        std::size_t start = at;
        int m = FindName(word(), names.monthNames, names.monthAbbrevs);
        if (m < 0) return Refused(text, "expected a month name at position " + std::to_string(start + 1));
        month = m + 1;
        break;
      }
      case Field::WeekdayShort:
      case Field::WeekdayLong: {
        std::size_t start = at;
        weekday = FindName(word(), names.dayNames, names.dayAbbrevs);
        if (weekday < 0) return Refused(text, "expected a weekday name at position " + std::to_string(start + 1));
        break;
      }
    }
  }
  if (at != s.size()) return Refused(text, "unexpected text at position " + std::to_string(at + 1));
  if (year < 0 || month < 0 || day < 0) return Refused(text, "the layout lacks a day, month or year");
  DayNumber result = DayFromDate(year, month, day);
  if (result == kNoDate) return Refused(text, "no such day (dates run from 1801 to 9999)");
  if (weekday >= 0 && WeekdayOf(result) != weekday) return Refused(text, "the weekday does not match the date");
  return result;
}

}  // namespace quillora
