#include "platform/base/DescriptionLine.h"

#include <charconv>

namespace quillora {

namespace {

bool Separates(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

bool TokenizeDescriptionLine(std::string_view line, std::vector<DescriptionToken>& out) {
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (Separates(c)) {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      DescriptionToken t;
      t.quoted = true;
      ++i;
      for (;;) {
        if (i >= line.size()) return false;
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            t.text.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        t.text.push_back(line[i++]);
      }
      out.push_back(std::move(t));
    } else {
      DescriptionToken t;
      while (i < line.size() && !Separates(line[i]) && line[i] != '#') t.text.push_back(line[i++]);
      out.push_back(std::move(t));
    }
  }
  return true;
}

bool ParseDescriptionInt(std::string_view text, int& value) {
  std::string_view s = text;
  bool negative = false;
  if (!s.empty() && s[0] == '-') {
    negative = true;
    s.remove_prefix(1);
  }
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  // from_chars would take a second minus ("--5", "0x-5") and hand back a
  // negative value for the one above to turn around.
  if (s.empty() || s[0] == '-') return false;
  long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (ec != std::errc() || end != s.data() + s.size() || v > 0x7FFFFFFF) return false;
  value = static_cast<int>(negative ? -v : v);
  return true;
}

}  // namespace quillora
