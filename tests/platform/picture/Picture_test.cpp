#include "platform/picture/Picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/picture/DateLocale.h"
#include "platform/picture/DatePattern.h"
#include "support/ScopedServices.h"
#include "support/doubles/FixedClock.h"

namespace quillora {
namespace {

double Day(int y, int m, int d) { return DayFromDate(y, m, d); }

// A fixed clock (mid 2026) and the English locale, so that two-digit years and
// the locale forms do not depend on the machine.
class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override { services_.Install({.clock = &clock_, .dateLocale = &locale_}); }
  void TearDown() override { services_.Restore(); }
  static Picture Make(const std::string& text) {
    auto p = Picture::Parse(text);
    EXPECT_TRUE(p.ok()) << text << ": " << p.status().text();
    return p.ok() ? p.value() : Picture::Parse("@s1").value();
  }
  FixedClock clock_{DayFromDate(2026, 6, 15)};
  DateLocale locale_ = DateLocale::English();
  testing::ScopedServices services_;
};

struct NumberCase {
  const char* picture;
  double value;
  const char* shown;
};

// Pictures that give numbers: shown text and value map onto each other both ways.
TEST_F(PictureTest, NumbersDatesAndPatternsFormatAndDeformatBothWays) {
  const NumberCase cases[] = {
      {"@n9", 1234567, "1,234,567"},
      {"@n9", 0, "0"},
      {"@n-9", -1234, "-1,234"},
      {"@n_9", 1234567, "1234567"},
      {"@n05", 42, "00042"},
      {"@n-06", -42, "-00042"},
      {"@n9.2", 1234.5, "1,234.50"},
      {"@n-12.2", -0.25, "-0.25"},
      {"@n9B", 0, ""},
      {"N9", 5, "5"},
      {"@n", 123456789012345.0, "123,456,789,012,345"},
      {"@d1", Day(2026, 10, 31), "10/31/26"},
      {"@d1", Day(1999, 1, 5), "01/05/99"},
      {"@d2", Day(2026, 10, 31), "10/31/2026"},
      {"@D2", Day(1801, 1, 1), "01/01/1801"},
      {"@d4", Day(2026, 10, 31), "October 31, 2026"},
      {"@d4", Day(2024, 2, 29), "February 29, 2024"},
      {"@d17", Day(2026, 10, 31), "10/31/2026"},
      {"@D17B", Day(2026, 3, 1), "03/01/2026"},
      {"@d18", Day(2026, 10, 31), "October 31, 2026"},
      {"@d17B", 0, ""},
      {"D1B", 0, ""},
      {"@d17", 0, ""},
      {"pPage <<<#p", 1, "Page 1"},
      {"pPage <<<#p", 0, "Page 0"},
      {"pPage <<<#p", 105, "Page 105"},
      {"pPage <<<#p", 1234, "Page 1234"},
      {"@p###-##p", 1234, "012-34"},
      {"@P<#:##P", 905, "9:05"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " " + c.shown);
    Picture p = Make(c.picture);
    EXPECT_EQ(p.Format(c.value), c.shown);
    auto back = p.DeformatNumber(c.shown);
    ASSERT_TRUE(back.ok()) << back.status().text();
    EXPECT_EQ(back.value(), c.value);
  }
}

TEST_F(PictureTest, TextPicturesCutToTheirLengthAndRefuseLongerEntries) {
  Picture topic = Make("@s60");
  EXPECT_EQ(topic.kind(), Picture::Kind::Text);
  EXPECT_EQ(topic.textLength(), 60);
  std::string padded = "Lunch with Ann" + std::string(46, ' ');
  EXPECT_EQ(topic.Format(padded), "Lunch with Ann");
  EXPECT_EQ(topic.DeformatText("  Lunch with Ann   ").value(), "  Lunch with Ann");

  Picture five = Make("S5");
  EXPECT_EQ(five.Format("abcdefgh"), "abcde");
  EXPECT_EQ(five.DeformatText("abcde").value(), "abcde");
  EXPECT_EQ(five.DeformatText("abcde   ").value(), "abcde");  // trailing blanks are padding
  auto tooLong = five.DeformatText("abcdef");
  ASSERT_FALSE(tooLong.ok());
  EXPECT_EQ(tooLong.status().CodeIn<PictureCode>(), PictureCode::Refused);
  EXPECT_NE(tooLong.status().text().find("5 characters"), std::string::npos);

  // A number through a text picture is its plain text, and the other way round.
  EXPECT_EQ(five.Format(82000.0), "82000");
  EXPECT_EQ(Make("@n9").Format("1234abc"), "1,234");
  EXPECT_FALSE(five.DeformatNumber("12").ok());
  EXPECT_FALSE(Make("@n9").DeformatText("12").ok());
}

// What a user may type that is not the shown form but means one value only.
TEST_F(PictureTest, DeformatAcceptsUnambiguousVariants) {
  const NumberCase cases[] = {
      {"@n9", 1234, " 1234 "},
      {"@n9.2", 1234.5, "1234.5"},
      {"@n9", 0, ""},
      {"@d2", Day(2026, 1, 5), "1/5/2026"},
      {"@d1", Day(2026, 10, 31), "10/31/2026"},
      {"@d2", Day(2026, 10, 31), "10/31/26"},
      {"@d4", Day(2026, 10, 31), "oct 31, 2026"},
      {"@d4", Day(2026, 10, 31), "OCTOBER 31,   2026"},
      {"@d17B", 0, "   "},
      {"@d17", 0, ""},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " '" + c.shown + "'");
    auto v = Make(c.picture).DeformatNumber(c.shown);
    ASSERT_TRUE(v.ok()) << v.status().text();
    EXPECT_EQ(v.value(), c.value);
  }
}

TEST_F(PictureTest, DeformatRefusesWhatDoesNotFit) {
  const std::pair<const char*, const char*> cases[] = {
      {"@d2", "02/30/2026"},  {"@d2", "02/29/2027"},   {"@d1", "13/01/26"},
      {"@d2", "10/31"},       {"@d2", "10-31-2026"},   {"@d2", "10/31/2026x"},
      {"@d2", "10/31/202"},   {"@d2", "01/01/1800"},   {"@d4", "Octember 31, 2026"},
      {"@d4", "October 31 2026"}, {"@d17", "tomorrow"},
      {"@n9", "12a"},         {"@n9", "abc"},          {"@n9", "-5"},
      {"@n9", "1,23"},        {"@n9", "12,345,67"},    {"@n_9", "1,234"},
      {"@n9.2", "1.234"},     {"@n3", "1234"},         {"@n-3", "-123"},
      {"@n", "1234567890123456"}, {"@n9", "."},         {"@n9", "--5"},
      {"pPage <<<#p", "Page 12345"}, {"pPage <<<#p", "Page 0012"},
      {"pPage <<<#p", "Pg 1"},       {"pPage <<<#p", "Page "},
      {"pPage <<<#p", "Page 1x"},
  };
  for (const auto& [picture, entered] : cases) {
    SCOPED_TRACE(std::string(picture) + " '" + entered + "'");
    auto v = Make(picture).DeformatNumber(entered);
    ASSERT_FALSE(v.ok()) << "took it as " << v.value();
    EXPECT_EQ(v.status().CodeIn<PictureCode>(), PictureCode::Refused);
    EXPECT_NE(v.status().text().find(entered), std::string::npos) << v.status().text();
  }
}

// Whatever random entry a picture accepts, the value it gives shows as a text
// that gives the same value back.
TEST_F(PictureTest, EveryAcceptedEntryRoundTrips) {
  const char* pictures[] = {"@n9", "@n-9.2", "@n05", "@n_6B", "@d1", "@d2", "@d4", "@d17B", "@d18",
                            "pPage <<<#p", "@p<#:##p"};
  const char alphabet[] = "0123456789/,.-: abcJjunePage";
  std::uint32_t seed = 7;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  int accepted = 0;
  for (const char* text : pictures) {
    Picture p = Make(text);
    for (int round = 0; round < 20000; ++round) {
      std::string entered;
      int n = next() % 12;
      for (int i = 0; i < n; ++i) entered += alphabet[next() % (sizeof alphabet - 1)];
      auto v = p.DeformatNumber(entered);
      if (!v.ok()) continue;
      ++accepted;
      std::string shown = p.Format(v.value());
      auto again = p.DeformatNumber(shown);
      ASSERT_TRUE(again.ok()) << text << " '" << entered << "' shown as '" << shown << "'";
      EXPECT_EQ(again.value(), v.value()) << text << " '" << entered << "'";
    }
  }
  EXPECT_GT(accepted, 1000);
}

// Whatever a number picture shows, its deformat takes back, as the same
// value that shows the same way: for every form of picture the parser
// accepts, places up to the last, and values from tiny to huge.
TEST_F(PictureTest, EveryNumberPictureReadsBackWhatItShows) {
  std::vector<double> values = {0, 0.5, 1, 12.5, 0.1, 1.1, 123.456, 9.995, 99999.99999, 1e15, 1e20, 1e299,
                                123456789012345678.0, 999999999999999.9, 0.30000000000000004, 2.0 / 3};
  std::uint32_t seed = 11;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int exponent = -17; exponent <= 24; ++exponent) {
    values.push_back((1 + next() / 32768.0) * std::pow(10.0, exponent));
  }
  for (std::size_t i = 0, n = values.size(); i < n; ++i) values.push_back(-values[i]);
  int checked = 0;
  for (const char* sign : {"", "-"}) {
    for (const char* fill : {"", "0", "_"}) {
      for (int width : {0, 1, 3, 5, 9, 17, 20, 25, 40}) {
        for (int places = 0; places <= 15; ++places) {
          for (const char* blank : {"", "B"}) {
            std::string text = std::string("@n") + sign + fill + (width ? std::to_string(width) : "") +
                               (places ? "." + std::to_string(places) : "") + blank;
            auto parsed = Picture::Parse(text);
            if (!parsed.ok()) continue;
            const Picture& p = parsed.value();
            for (double value : values) {
              const std::string shown = p.Format(value);
              if (shown.find('#') != std::string::npos) continue;
              ++checked;
              auto back = p.DeformatNumber(shown);
              ASSERT_TRUE(back.ok()) << text << " " << value << " shown as '" << shown << "': " << back.status().text();
              ASSERT_EQ(p.Format(back.value()), shown) << text << " " << value;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 50000);
}

TEST_F(PictureTest, ManyPlacesShowNoMoreDigitsThanANumberHolds) {
  const NumberCase cases[] = {
      {"@n20.14", 12.5, "12.50000000000000"},
      {"@n25.15", 123.456, "123.456000000000000"},
      {"@n_25", 123456789012345678.0, "123456789012346000"},
      {"@n25.15", 1.0 / 3, "0.333333333333333"},
      {"@n25.15", 10.0 / 3, "3.333333333333330"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " " + c.shown);
    Picture p = Make(c.picture);
    EXPECT_EQ(p.Format(c.value), c.shown);
    auto back = p.DeformatNumber(c.shown);
    ASSERT_TRUE(back.ok()) << back.status().text();
    EXPECT_EQ(p.Format(back.value()), c.shown);
  }
  // An entry still holds at most 15 digits that matter; zeros after them do not count.
  EXPECT_FALSE(Make("@n_25").DeformatNumber("1234567890123456").ok());
  EXPECT_TRUE(Make("@n_25").DeformatNumber("1234567890123450").ok());
  EXPECT_TRUE(Make("@n25.15").DeformatNumber("1.500000000000000").ok());
  EXPECT_FALSE(Make("@n25.15").DeformatNumber("1.500000000000001").ok());
}

TEST_F(PictureTest, ValuesAPictureCannotHoldShowAsHashes) {
  EXPECT_EQ(Make("@n3").Format(12345.0), "###");
  EXPECT_EQ(Make("@n5").Format(-3.0), "#####");  // no sign allowed
  EXPECT_EQ(Make("@n9.2").Format(1e300), "#########");
  EXPECT_EQ(Make("pPage <<<#p").Format(12345.0), "Page ####");
  EXPECT_EQ(Make("pPage <<<#p").Format(-1.0), "Page ####");
}

TEST_F(PictureTest, TwoDigitYearsFallInAWindowAroundTheCurrentYear) {
  EXPECT_EQ(ResolveTwoDigitYear(26, 2026), 2026);
  EXPECT_EQ(ResolveTwoDigitYear(45, 2026), 2045);  // up to 19 years ahead
  EXPECT_EQ(ResolveTwoDigitYear(46, 2026), 1946);  // up to 80 years back
  EXPECT_EQ(ResolveTwoDigitYear(0, 2026), 2000);
  EXPECT_EQ(ResolveTwoDigitYear(99, 2026), 1999);
  EXPECT_EQ(ResolveTwoDigitYear(5, 2090), 2105);

  Picture d1 = Make("@d1");
  EXPECT_EQ(d1.DeformatNumber("12/31/45").value(), Day(2045, 12, 31));
  EXPECT_EQ(d1.DeformatNumber("01/01/46").value(), Day(1946, 1, 1));
  clock_.Set(DayFromDate(2090, 1, 1));
  EXPECT_EQ(d1.DeformatNumber("01/01/05").value(), Day(2105, 1, 1));
}

// The locale forms keep their parsed layout between calls; a locale swapped in
// between, or the installed one changed in place, must show at the next call.
TEST_F(PictureTest, LocaleFormsNoticeALocaleChangedBetweenCalls) {
  Picture shortDate = Make("@d17");
  Picture longDate = Make("@d18");
  EXPECT_EQ(shortDate.Format(Day(2026, 10, 31)), "10/31/2026");
  EXPECT_EQ(longDate.Format(Day(2026, 10, 31)), "October 31, 2026");

  DateLocale dayFirst;
  dayFirst.shortPattern = "dd.MM.yyyy";
  dayFirst.longPattern = "d MMMM yyyy";
  testing::ScopedServices dayFirstInstalled({.dateLocale = &dayFirst});
  EXPECT_EQ(shortDate.Format(Day(2026, 10, 31)), "31.10.2026");
  EXPECT_EQ(longDate.Format(Day(2026, 10, 31)), "31 October 2026");
  EXPECT_EQ(shortDate.DeformatNumber("01.02.2026").value(), Day(2026, 2, 1));

  dayFirst.shortPattern = "yyyy-MM-dd";
  dayFirst.monthNames[9] = "Oktober";
  EXPECT_EQ(shortDate.Format(Day(2026, 10, 31)), "2026-10-31");
  EXPECT_EQ(longDate.Format(Day(2026, 10, 31)), "31 Oktober 2026");

  dayFirst.shortPattern = "dd.MM.yyyy q";  // does not parse: English layout
  EXPECT_EQ(shortDate.Format(Day(2026, 10, 31)), "10/31/2026");

  dayFirstInstalled.Restore();
  EXPECT_EQ(shortDate.Format(Day(2026, 10, 31)), "10/31/2026");
  EXPECT_EQ(longDate.Format(Day(2026, 10, 31)), "October 31, 2026");
}

TEST_F(PictureTest, LocaleFormsFollowTheInstalledLocale) {
  DateLocale german;
  german.shortPattern = "dd.MM.yyyy";
  german.longPattern = "d. MMMM yyyy";
  german.monthNames[2] = "M\xE4rz";  // Windows-1252
  german.monthNames[9] = "Oktober";
  german.monthAbbrevs[9] = "Okt";
  testing::ScopedServices germanInstalled({.dateLocale = &german});
  Picture shortDate = Make("@d17");
  Picture longDate = Make("@d18");
  EXPECT_EQ(shortDate.Format(Day(2026, 10, 31)), "31.10.2026");
  EXPECT_EQ(longDate.Format(Day(2026, 10, 31)), "31. Oktober 2026");
  EXPECT_EQ(shortDate.DeformatNumber("31.10.2026").value(), Day(2026, 10, 31));
  EXPECT_EQ(longDate.DeformatNumber("3. m\xE4rz 2026").value(), Day(2026, 3, 3));
  EXPECT_FALSE(shortDate.DeformatNumber("10/31/2026").ok());
  // @d4 stays English whatever the desktop says.
  EXPECT_EQ(Make("@d4").Format(Day(2026, 10, 31)), "October 31, 2026");
}

TEST_F(PictureTest, BadPicturesAreErrorsNotCrashes) {
  const char* cases[] = {"",     "@",       "@s",     "@s0",     "@s70000", "@s5x",   "@x5",
                         "@d",   "@d3",     "@d17C",  "@d99999999", "@n0",  "@n5.",   "@n2.2",
                         "@n9.16", "@n-9.2Bx", "@pPage", "pPage p", "@pPage <<<#P", "@n$9"};
  for (const char* text : cases) {
    auto p = Picture::Parse(text);
    EXPECT_FALSE(p.ok()) << "'" << text << "' parsed";
    if (!p.ok()) {
      EXPECT_EQ(p.status().CodeIn<PictureCode>(), PictureCode::Bad) << text;
    }
  }
}

TEST(NumberTextTest, PlainTextAndNumericPrefix) {
  EXPECT_EQ(TextOfNumber(82000), "82000");
  EXPECT_EQ(TextOfNumber(-3.5), "-3.5");
  EXPECT_EQ(TextOfNumber(0.25), "0.25");
  EXPECT_EQ(TextOfNumber(-0.0), "0");
  EXPECT_EQ(NumberOfText(""), 0);
  EXPECT_EQ(NumberOfText("abc"), 0);
  EXPECT_EQ(NumberOfText("  12abc"), 12);
  EXPECT_EQ(NumberOfText("-3.5 "), -3.5);
  EXPECT_EQ(NumberOfText("+7"), 7);
  EXPECT_EQ(NumberOfText("-"), 0);
}

}  // namespace
}  // namespace quillora
