#include "platform/help/HelpContents.h"

#include "platform/base/Text.h"

namespace quillora {

namespace {

// The value of attribute `name` inside one tag's text, or empty.
std::string Attribute(std::string_view tag, std::string_view name) {
  const std::string upper = UpperAscii(tag);
  const std::string key = UpperAscii(name) + "=\"";
  std::size_t at = 0;
  while ((at = upper.find(key, at)) != std::string::npos) {
    if (at == 0 || upper[at - 1] == ' ' || upper[at - 1] == '\t' || upper[at - 1] == '\n') break;
    ++at;
  }
  if (at == std::string::npos) return {};
  const std::size_t start = at + key.size();
  const std::size_t end = tag.find('"', start);
  if (end == std::string_view::npos) return {};
  return std::string(tag.substr(start, end - start));
}

std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

}  // namespace

std::string ContentsPage(std::string_view sitemap, std::string_view title) {
  std::string out = "<html><head><title>" + Escape(title) + "</title></head><body><h1>" +
                    Escape(title) + "</h1>\n";
  const std::string upper = UpperAscii(sitemap);
  int depth = 0;
  std::string name, local;
  bool inObject = false;
  std::size_t at = 0;
  while ((at = upper.find('<', at)) != std::string::npos) {
    const std::size_t close = upper.find('>', at);
    if (close == std::string::npos) break;
    const std::string_view tag = sitemap.substr(at, close - at + 1);
    const std::string_view utag = std::string_view(upper).substr(at, close - at + 1);
    if (utag.starts_with("<UL")) {
      out += "<ul>\n";
      ++depth;
    } else if (utag.starts_with("</UL") && depth > 0) {
      out += "</ul>\n";
      --depth;
    } else if (utag.starts_with("<OBJECT")) {
      inObject = true;
      name.clear();
      local.clear();
    } else if (utag.starts_with("<PARAM") && inObject) {
      const std::string which = UpperAscii(Attribute(tag, "name"));
      if (which == "NAME") name = Attribute(tag, "value");
      if (which == "LOCAL") local = Attribute(tag, "value");
    } else if (utag.starts_with("</OBJECT") && inObject) {
      inObject = false;
      // Names in a sitemap are already written as HTML text.
      if (!local.empty()) {
        out += "<li><a href=\"" + Escape(local) + "\">" + (name.empty() ? Escape(local) : name) + "</a></li>\n";
      } else if (!name.empty()) {
        out += "<li>" + name + "</li>\n";
      }
    }
    at = close + 1;
  }
  for (; depth > 0; --depth) out += "</ul>\n";
  out += "</body></html>\n";
  return out;
}

}  // namespace quillora
