#include "platform/picture/DatePattern.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillora {
namespace {

DatePattern Layout(const char* text) {
  auto p = DatePattern::Parse(text);
  EXPECT_TRUE(p.ok()) << text << ": " << p.status().text();
  return p.ok() ? p.value() : DatePattern::Parse("").value();
}

TEST(DatePatternTest, WeekdaysAndQuotedTextRoundTrip) {
  DateLocale english;
  DayNumber day = DayFromDate(2026, 10, 31);
  struct Case { const char* layout; const char* shown; } cases[] = {
      {"dddd, MMMM d, yyyy", "Saturday, October 31, 2026"},
      {"ddd dd MMM yyyy", "Sat 31 Oct 2026"},
      {"d 'de' MMMM 'de' yyyy", "31 de October de 2026"},
      {"yyyy-MM-dd", "2026-10-31"},
      {"'It''s' d/M/yy", "It's 31/10/26"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    DatePattern p = Layout(c.layout);
    EXPECT_EQ(p.Format(day, english), c.shown);
    auto back = p.Read(c.shown, english, 2026);
    ASSERT_TRUE(back.ok()) << back.status().text();
    EXPECT_EQ(back.value(), day);
  }
}

TEST(DatePatternTest, AWrongWeekdayOrBlankIsRefused) {
  DateLocale english;
  DatePattern p = Layout("dddd, MMMM d, yyyy");
  EXPECT_FALSE(p.Read("Friday, October 31, 2026", english, 2026).ok());
  EXPECT_FALSE(p.Read("", english, 2026).ok());
}

TEST(DatePatternTest, UnknownLettersAndOpenQuotesAreBadLayouts) {
  for (const char* text : {"MM/dd/yyy", "hh:mm", "dddddd", "MM/dd/yyyy 'at", "y"})
    EXPECT_FALSE(DatePattern::Parse(text).ok()) << text;
  EXPECT_TRUE(Layout("MM/dd/yyyy").IsComplete());
  EXPECT_FALSE(Layout("MM/yyyy").IsComplete());
}

TEST(DateLocaleTest, StrftimeFormatsBecomeLayouts) {
  EXPECT_EQ(DateLayoutFromStrftime("%m/%d/%y"), "MM/dd/yy");
  EXPECT_EQ(DateLayoutFromStrftime("%d.%m.%Y"), "dd.MM.yyyy");
  EXPECT_EQ(DateLayoutFromStrftime("%e %B %Y"), "d MMMM yyyy");
  EXPECT_EQ(DateLayoutFromStrftime("%F"), "yyyy-MM-dd");
  EXPECT_EQ(DateLayoutFromStrftime("%Y. %m. %d."), "yyyy. MM. dd.");
  EXPECT_EQ(DateLayoutFromStrftime("%d de %B"), "dd 'de' MMMM");
  EXPECT_EQ(DateLayoutFromStrftime("%H:%M"), "");
  EXPECT_EQ(DateLayoutFromStrftime("%d/%m/%"), "");
}

// The C locale, and a locale that is not installed, both give the English
// fallback rather than a half-read locale.
TEST(DateLocaleTest, UnusableEnvironmentsFallBackToEnglish) {
  const char* saved = std::getenv("LC_ALL");
  std::string keep = saved ? saved : "";
  for (const char* name : {"C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"}) {
    setenv("LC_ALL", name, 1);
    DateLocale l = DateLocale::FromEnvironment();
    EXPECT_EQ(l.shortPattern, "MM/dd/yyyy") << name;
    EXPECT_EQ(l.longPattern, "MMMM d, yyyy") << name;
    EXPECT_EQ(l.monthNames[9], "October") << name;
  }
  if (saved) {
    setenv("LC_ALL", keep.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

}  // namespace
}  // namespace quillora
