#include "platform/picture/Picture.h"

#include "platform/base/Clock.h"
#include "platform/base/Text.h"

namespace quillora {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of decimal digits at `at` into `value` (at most 6 digits, so no
// overflow); false when there is none.
bool ReadCount(std::string_view s, std::size_t& at, int& value) {
  std::size_t start = at;
  value = 0;
  while (at < s.size() && IsDigit(s[at]) && at - start < 6) value = value * 10 + (s[at++] - '0');
  return at > start && !(at < s.size() && IsDigit(s[at]));
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

Result<Picture> Picture::Parse(std::string_view text) {
  Picture p;
  p.text_ = std::string(text);
  std::string_view s = text;
  if (!s.empty() && s.front() == '@') s.remove_prefix(1);
  auto bad = [&](const std::string& why) {
    return Status::Error(PictureCode::Bad, "bad picture '" + std::string(text) + "': " + why);
  };
  if (s.empty()) return bad("it is empty");
  std::size_t at = 1;
  switch (Lower(s.front())) {
    case 's': {
      TextForm f{};
      if (!ReadCount(s, at, f.length) || at != s.size() || f.length < 1 || f.length > 65535)
        return bad("a text picture is 's' followed by its length, 1 to 65535");
      p.form_ = f;
      return p;
    }
    case 'n': {
      NumberForm f{};
      f.grouping = true;
      if (at < s.size() && s[at] == '-') { f.negative = true; ++at; }
      if (at < s.size() && s[at] == '0') { f.zeroFill = true; f.grouping = false; ++at; }
      else if (at < s.size() && s[at] == '_') { f.grouping = false; ++at; }
      if (at < s.size() && IsDigit(s[at]) && !ReadCount(s, at, f.width)) return bad("width too large");
      if (at < s.size() && s[at] == '.') {
        ++at;
        if (!ReadCount(s, at, f.places) || f.places > 15) return bad("'.' must be followed by 0 to 15 places");
      }
      if (at < s.size() && Lower(s[at]) == 'b') { f.blankZero = true; ++at; }
      if (at != s.size()) return bad("unexpected '" + std::string(s.substr(at)) + "'");
      if (f.zeroFill && f.width == 0) return bad("zero fill needs a width");
      if (f.width > 0 && f.width <= f.places + (f.places > 0 ? 1 : 0))
        return bad("the width leaves no room for the whole part");
      p.form_ = f;
      return p;
    }
    case 'd': {
      DateForm f{};
      if (!ReadCount(s, at, f.form)) return bad("a date picture is 'd' followed by its form number");
      if (at < s.size() && Lower(s[at]) == 'b') { f.blankZero = true; ++at; }
      if (at != s.size()) return bad("unexpected '" + std::string(s.substr(at)) + "'");
      if (f.form != 1 && f.form != 2 && f.form != 4 && f.form != 17 && f.form != 18)
        return bad("date form " + std::to_string(f.form) + " is not supported (1, 2, 4, 17, 18 are)");
      p.form_ = f;
      return p;
    }
    case 'p': {
      if (s.size() < 2 || s.back() != s.front())
        return bad("a pattern picture ends with the letter it begins with");
      PatternForm f{std::string(s.substr(1, s.size() - 2))};
      if (f.body.find_first_of("#<") == std::string::npos) return bad("the pattern has no digit place");
      p.form_ = f;
      return p;
    }
    default:
      return bad("unknown kind '" + std::string(1, s.front()) + "'");
  }
}

Picture::Kind Picture::kind() const {
  switch (form_.index()) {
    case 0: return Kind::Text;
    case 1: return Kind::Number;
    case 2: return Kind::Date;
    default: return Kind::Pattern;
  }
}

int Picture::textLength() const {
  const TextForm* f = std::get_if<TextForm>(&form_);
  return f ? f->length : 0;
}

std::string Picture::Format(std::string_view value) const {
  if (const TextForm* f = std::get_if<TextForm>(&form_))
    return std::string(TrimRight(value.substr(0, std::min<std::size_t>(value.size(), f->length))));
  return Format(NumberOfText(value));
}

std::string Picture::Format(double value) const {
  if (const NumberForm* f = std::get_if<NumberForm>(&form_)) return FormatNumber(*f, value);
  if (const DateForm* f = std::get_if<DateForm>(&form_)) return FormatDate(*f, value);
  if (const PatternForm* f = std::get_if<PatternForm>(&form_)) return FormatPattern(*f, value);
  return Format(std::string_view(TextOfNumber(value)));
}

Result<std::string> Picture::DeformatText(std::string_view entered) const {
  const TextForm* f = std::get_if<TextForm>(&form_);
  if (!f) return Refused(entered, "a text picture was expected");
  std::string_view kept = TrimRight(entered);
  if (kept.size() > static_cast<std::size_t>(f->length))
    return Refused(entered, "longer than " + std::to_string(f->length) + " characters");
  return std::string(kept);
}

Result<double> Picture::DeformatNumber(std::string_view entered) const {
  if (const NumberForm* f = std::get_if<NumberForm>(&form_)) return ReadNumber(*f, entered);
  if (const DateForm* f = std::get_if<DateForm>(&form_)) return ReadDate(*f, entered);
  if (const PatternForm* f = std::get_if<PatternForm>(&form_)) return ReadPattern(*f, entered);
  return Refused(entered, "a text picture gives no number");
}

std::string Picture::Expected() const {
  if (const TextForm* f = std::get_if<TextForm>(&form_))
    return "text of at most " + std::to_string(f->length) + " characters";
  if (const NumberForm* f = std::get_if<NumberForm>(&form_)) {
    std::string what = f->negative ? "a number" : "a number not below 0";
    if (f->places > 0) what += " with at most " + std::to_string(f->places) + " decimal places";
    return what;
  }
  if (const PatternForm* f = std::get_if<PatternForm>(&form_)) {
    std::string shape;
    for (char c : f->body) shape += (c == '#' || c == '<') ? '9' : c;
    return "the form " + shape + " (9 a digit)";
  }
  int year = DateFromDay(CurrentClock().Today()).year;
  if (year < 1801 || year > 2099) year = 2000;
  return "a date such as " + Format(static_cast<double>(DayFromDate(year, 12, 31)));
}

Status Picture::Refused(std::string_view entered, const std::string& why) const {
  return Status::Error(PictureCode::Refused, "'" + std::string(entered) + "' does not fit " + text_ + ": " + why);
}

}  // namespace quillora
