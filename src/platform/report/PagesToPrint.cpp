#include "platform/report/PagesToPrint.h"

#include <charconv>

namespace quillora {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A whole number of digits only; false for anything else (signs, letters, empty).
bool Number(std::string_view s, long long& out) {
  s = Trim(s);
  if (s.empty() || s.size() > 12) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  std::from_chars(s.data(), s.data() + s.size(), out);
  return true;
}

bool ItemLists(std::string_view item, int page) {
  std::size_t dash = item.find('-');
  long long a = 0, b = 0;
  if (dash == std::string_view::npos) return Number(item, a) && a == page;
  if (!Number(item.substr(0, dash), a) || !Number(item.substr(dash + 1), b)) return false;
  return a > 0 && a <= b && a <= page && page <= b;
}

}  // namespace

bool PagesListed(std::string_view pagesToPrint, int page) {
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = pagesToPrint.find(',', start);
    std::string_view item = pagesToPrint.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (ItemLists(item, page)) return true;
    if (comma == std::string_view::npos) return false;
    start = comma + 1;
  }
}

std::string AllPagesText(int pageCount) { return "1-" + std::to_string(pageCount); }

}  // namespace quillora
