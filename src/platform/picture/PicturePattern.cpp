// Pattern pictures (@p...p): '#' a digit, '<' a digit left out while it would
// be a leading zero, every other character literal.
#include <cmath>

#include "platform/base/Text.h"
#include "platform/picture/Picture.h"

namespace quillora {

namespace {

bool IsSlot(char c) { return c == '#' || c == '<'; }

std::size_t SlotCount(const std::string& body) {
  std::size_t n = 0;
  for (char c : body) n += IsSlot(c);
  return n;
}

}  // namespace

std::string Picture::FormatPattern(const PatternForm& f, double value) const {
  std::size_t slots = SlotCount(f.body);
  double rounded = std::isfinite(value) ? std::round(value) : -1;
  std::string digits = rounded >= 0 && rounded < 1e18 ? TextOfNumber(rounded) : std::string();
  if (digits.empty() || digits.size() > slots) {
    std::string out = f.body;
    for (char& c : out)
      if (IsSlot(c)) c = '#';
    return out;
  }
  digits.insert(0, slots - digits.size(), '0');
  std::string out;
  std::size_t next = 0;
  bool leading = true;  // every digit so far was a zero
  for (char c : f.body) {
    if (!IsSlot(c)) {
      out += c;
      continue;
    }
    char d = digits[next++];
    if (d != '0') leading = false;
    if (c == '<' && leading) continue;
    out += d;
  }
  return out;
}

Result<double> Picture::ReadPattern(const PatternForm& f, std::string_view entered) const {
  std::string_view text = TrimRight(entered);
  std::size_t optional = 0;
  for (char c : f.body) optional += c == '<';
  // Try every count of left-out leading places; the shown form decides.
  for (std::size_t skip = 0; skip <= optional; ++skip) {
    std::size_t at = 0, skipped = 0;
    double value = 0;
    bool match = true;
    for (char c : f.body) {
      if (c == '<' && skipped < skip) {
        ++skipped;
        continue;
      }
      if (at >= text.size()) { match = false; break; }
      if (IsSlot(c)) {
        if (text[at] < '0' || text[at] > '9') { match = false; break; }
        value = value * 10 + (text[at] - '0');
      } else if (text[at] != c) {
        match = false;
        break;
      }
      ++at;
    }
    if (!match || at != text.size()) continue;
    std::string shown = FormatPattern(f, value);
    if (TrimRight(shown) == text) return value;
  }
  return Refused(entered, "it does not follow the pattern");
}

}  // namespace quillora
