#include "platform/picture/DateLocale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <string_view>

#include "platform/base/Services.h"
#include "platform/base/Text.h"
#include "platform/picture/DatePattern.h"

namespace quillora {

namespace {

// The locale name the C library would use for LC_TIME.
std::string TimeLocaleName() {
  for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return "C";
}

}  // namespace

std::string DateLayoutFromStrftime(std::string_view fmt) {
  std::string out;
  bool inQuote = false;
  auto text = [&](char c) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'';
    if (letter && !inQuote) { out += '\''; inQuote = true; }
    if (!letter && inQuote) { out += '\''; inQuote = false; }
    out += c;
    if (c == '\'') out += '\'';
  };
  auto field = [&](const char* f) {
    if (inQuote) { out += '\''; inQuote = false; }
    out += f;
  };
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%') { text(fmt[i]); continue; }
    if (++i >= fmt.size()) return "";
    switch (fmt[i]) {
      case 'd': field("dd"); break;
      case 'e': field("d"); break;
      case 'm': field("MM"); break;
      case 'y': field("yy"); break;
      case 'Y': field("yyyy"); break;
      case 'b': case 'h': field("MMM"); break;
      case 'B': field("MMMM"); break;
      case 'a': field("ddd"); break;
      case 'A': field("dddd"); break;
      case 'D': field("MM/dd/yy"); break;
      case 'F': field("yyyy-MM-dd"); break;
      case '%': text('%'); break;
      default: return "";
    }
  }
  if (inQuote) out += '\'';
  return out;
}

namespace {

// `name` in Windows-1252, or false when it cannot be held (or is empty).
bool NameFromLocale(const char* name, bool utf8, std::string& out) {
  if (!name || !*name) return false;
  if (utf8) return Utf8ToCp1252(name, out);
  for (const char* p = name; *p; ++p)
    if (static_cast<unsigned char>(*p) >= 0x80) return false;
  out = name;
  return true;
}

DateLocale ReadLocale(locale_t loc) {
  DateLocale english;
  DateLocale out;
  std::string_view codeset = nl_langinfo_l(CODESET, loc);
  bool utf8 = EqualNoCase(codeset, "UTF-8") || EqualNoCase(codeset, "UTF8");
  std::string layout;
  if (!NameFromLocale(DateLayoutFromStrftime(nl_langinfo_l(D_FMT, loc)).c_str(), utf8, layout)) return english;
  auto parsed = DatePattern::Parse(layout);
  if (layout.empty() || !parsed.ok() || !parsed->IsComplete()) return english;
  out.shortPattern = layout;
  std::size_t d = layout.find('d'), m = layout.find('M'), y = layout.find('y');
  if (y < d && y < m) out.longPattern = "yyyy MMMM d";
  else if (d < m) out.longPattern = "d MMMM yyyy";
  else out.longPattern = "MMMM d, yyyy";

  DateLocale names;
  bool ok = true;
  for (int i = 0; i < 12 && ok; ++i) {
    ok = NameFromLocale(nl_langinfo_l(static_cast<nl_item>(MON_1 + i), loc), utf8, names.monthNames[i]) &&
         NameFromLocale(nl_langinfo_l(static_cast<nl_item>(ABMON_1 + i), loc), utf8, names.monthAbbrevs[i]);
  }
  for (int i = 0; i < 7 && ok; ++i) {
    ok = NameFromLocale(nl_langinfo_l(static_cast<nl_item>(DAY_1 + i), loc), utf8, names.dayNames[i]) &&
         NameFromLocale(nl_langinfo_l(static_cast<nl_item>(ABDAY_1 + i), loc), utf8, names.dayAbbrevs[i]);
  }
  if (ok) {
    out.monthNames = names.monthNames;
    out.monthAbbrevs = names.monthAbbrevs;
    out.dayNames = names.dayNames;
    out.dayAbbrevs = names.dayAbbrevs;
  }
  return out;
}

}  // namespace

DateLocale DateLocale::FromEnvironment() {
  std::string name = TimeLocaleName();
  std::string base = name.substr(0, name.find('.'));
  if (base == "C" || base == "POSIX") return English();
  locale_t loc = newlocale(LC_TIME_MASK, name.c_str(), static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return English();
  DateLocale out = ReadLocale(loc);
  freelocale(loc);
  return out;
}

const DateLocale& CurrentDateLocale() {
  if (const DateLocale* installed = InstalledServices().dateLocale) return *installed;
  static const DateLocale fromEnvironment = DateLocale::FromEnvironment();
  return fromEnvironment;
}

}  // namespace quillora
