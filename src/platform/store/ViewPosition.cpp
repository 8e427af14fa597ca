#include "platform/store/ViewPosition.h"

#include <charconv>

#include "platform/base/Text.h"

namespace quillora {

// Form: "P" id ";" length ":" order then per value "N" or "T" length ":" text.
std::string ViewPosition::ToText() const {
  std::string out = "P" + std::to_string(id) + ";" + std::to_string(order.size()) + ":" + order;
  for (const auto& v : values) {
    if (!v) {
      out += "N";
    } else {
      out += "T" + std::to_string(v->size()) + ":" + *v;
    }
  }
  return out;
}

namespace {
bool ReadNumber(std::string_view& text, long long& n, char end) {
  const auto* first = text.data();
  const auto* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(first, last, n);
  if (ec != std::errc() || ptr == last || *ptr != end || n < 0) return false;
  text.remove_prefix(static_cast<std::size_t>(ptr - first) + 1);
  return true;
}

bool ReadCounted(std::string_view& text, std::string& out) {
  long long len = 0;
  if (!ReadNumber(text, len, ':') || static_cast<std::size_t>(len) > text.size()) return false;
  out.assign(text.substr(0, static_cast<std::size_t>(len)));
  text.remove_prefix(static_cast<std::size_t>(len));
  return true;
}
}  // namespace

std::optional<ViewPosition> ViewPosition::FromText(std::string_view text) {
  text = TrimRight(text);  // a position kept in a blank-padded field
  if (text.empty() || text[0] != 'P') return std::nullopt;
  text.remove_prefix(1);
  ViewPosition pos;
  long long id = 0;
  if (!ReadNumber(text, id, ';') || id == 0 || !ReadCounted(text, pos.order)) return std::nullopt;
  pos.id = id;
  while (!text.empty()) {
    const char tag = text[0];
    text.remove_prefix(1);
    if (tag == 'N') {
      pos.values.emplace_back();
    } else if (tag == 'T') {
      std::string v;
      if (!ReadCounted(text, v)) return std::nullopt;
      pos.values.emplace_back(std::move(v));
    } else {
      return std::nullopt;
    }
  }
  return pos;
}

}  // namespace quillora
