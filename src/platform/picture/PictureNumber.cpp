// Number pictures (@n...) and the plain number <-> text conversions.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/picture/Picture.h"

namespace quillora {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// Digits of a whole part with ',' between groups of three.
std::string Grouped(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// How many digits of a decimal text matter: from its first non-zero digit to
// its last ("0.0500" has 1, "1200" has 2).
std::size_t SignificantDigits(std::string_view text) {
  const std::size_t first = text.find_first_of("123456789");
  if (first == std::string_view::npos) return 0;
  const std::size_t last = text.find_last_of("123456789");
  std::size_t n = 0;
  for (std::size_t i = first; i <= last; ++i) n += IsDigit(text[i]) ? 1 : 0;
  return n;
}

// A number holds 15 decimal digits that can be trusted; deformat takes no more.
constexpr std::size_t kNumberDigits = 15;

// |value| with `places` decimals, as "%.*f" gives it but with no more than
// 15 digits that matter: a digit beyond those is the binary fraction's noise
// ("1.1" at 20 places would end in "...0888"), which no entry can give back,
// so it shows as a zero after the rounded 15 digits.
std::string FixedDigits(double value, int places) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", places, std::fabs(value));
  if (SignificantDigits(buf) <= kNumberDigits) return buf;
  char sci[64];
  std::snprintf(sci, sizeof sci, "%.*e", static_cast<int>(kNumberDigits) - 1, std::fabs(value));
  std::string digits;  // the 15 digits, the first one not zero
  const char* at = sci;
  for (; *at && *at != 'e'; ++at)
    if (IsDigit(*at)) digits += *at;
  const int exponent = *at == 'e' ? std::atoi(at + 1) : 0;  // the power of ten of digits[0]
  auto digit = [&](int power) {
    const int index = exponent - power;
    return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(index)] : '0';
  };
  std::string out;
  for (int power = exponent > 0 ? exponent : 0; power >= 0; --power) out += digit(power);
  if (places > 0) {
    out += '.';
    for (int power = -1; power >= -places; --power) out += digit(power);
  }
  return out;
}

}  // namespace

std::string TextOfNumber(double value) {
  if (value == 0 || std::isnan(value)) return "0";
  char buf[64];
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
    std::snprintf(buf, sizeof buf, "%.0f", value);
  } else {
    std::snprintf(buf, sizeof buf, "%.15g", value);
  }
  return buf;
}

double NumberOfText(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  std::size_t start = at;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  std::size_t digits = 0;
  while (at < text.size() && IsDigit(text[at])) ++at, ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && IsDigit(text[at])) ++at, ++digits;
  }
  if (digits == 0) return 0;
  std::string number(text.substr(start, at - start));
  return std::strtod(number.c_str(), nullptr);
}

std::string Picture::FormatNumber(const NumberForm& f, double value) const {
  std::size_t width = static_cast<std::size_t>(f.width);
  if (!std::isfinite(value) || std::fabs(value) >= 1e300) return std::string(width > 0 ? width : 1, '#');
  const std::string plain = FixedDigits(value, f.places);
  bool zero = plain.find_first_not_of("0.") == std::string::npos;
  if (zero && f.blankZero) return "";
  bool negative = value < 0 && !zero;
  std::string whole = plain.substr(0, plain.find('.'));
  std::string fraction = f.places > 0 ? plain.substr(plain.find('.')) : "";
  std::string out = (f.grouping ? Grouped(whole) : whole) + fraction;
  bool fits = (!negative || f.negative) &&
              (width == 0 || out.size() + (negative ? 1 : 0) <= width);
  if (!fits) return std::string(width > 0 ? width : 1, '#');
  if (f.zeroFill) out.insert(0, width - out.size() - (negative ? 1 : 0), '0');
  return negative ? "-" + out : out;
}

Result<double> Picture::ReadNumber(const NumberForm& f, std::string_view entered) const {
  std::string s = Trimmed(entered);
  if (s.empty()) return 0.0;
  std::size_t at = 0;
  bool negative = false;
  if (s[at] == '-') {
    if (!f.negative) return Refused(entered, "negative numbers are not allowed");
    negative = true;
    ++at;
  }
  std::string digits;
  std::size_t groupStart = at, groups = 0;
  while (at < s.size() && (IsDigit(s[at]) || s[at] == ',')) {
    if (s[at] == ',') {
      std::size_t len = at - groupStart;
      if (!f.grouping || len == 0 || len > 3 || (groups > 0 && len != 3))
        return Refused(entered, "misplaced ','");
      ++groups;
      groupStart = at + 1;
    } else {
      digits += s[at];
    }
    ++at;
  }
  if (groups > 0 && at - groupStart != 3) return Refused(entered, "misplaced ','");
  std::size_t places = 0;
  if (at < s.size() && s[at] == '.') {
    digits += s[at++];
    while (at < s.size() && IsDigit(s[at])) digits += s[at++], ++places;
  }
  if (at != s.size() || digits.find_first_of("0123456789") == std::string::npos)
    return Refused(entered, "not a number");
  if (places > static_cast<std::size_t>(f.places))
    return Refused(entered, "at most " + std::to_string(f.places) + " decimal places");
  if (SignificantDigits(digits) > kNumberDigits) return Refused(entered, "more than 15 digits");
  double value = std::strtod(digits.c_str(), nullptr);
  if (negative) value = -value;
  if (FormatNumber(f, value).find('#') != std::string::npos)
    return Refused(entered, "too wide for the picture");
  return value;
}

}  // namespace quillora
