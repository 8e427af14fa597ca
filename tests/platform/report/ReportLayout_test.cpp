// Band layout: a band as tall as its lowest control (never less than
// declared), page breaks, the header and the footer with the page number on
// every page, and growing texts that continue over pages without losing text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "ReportTestSupport.h"
#include "platform/report/PageQueue.h"
#include "platform/report/Printer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDescription.h"
#include "platform/report/internal/BandLayout.h"
#include "support/TempDir.h"

namespace quillora {
namespace {

using testing::PdfPages;
using testing::PdfText;
using testing::TempDir;
using testing::TextSource;

// A body 3000 high; each detail band is declared 1000 high, with a line whose
// top lies at `lowest` to make the band taller than declared.
std::string SmallReport(int lowest) {
  return R"(report
  body 1000 1000 6000 3000
  font "Arial" 10
band header
  at 1000 500 6000 300
control string
  at 0 0 6000 200
  text "Small Report Header"
band detail "?DETAIL"
  at 0 0 6000 1000
control varstring
  at 0 0 3000 200
  use ROW
control line
  at 0 )" + std::to_string(lowest) + R"( 100 0
band footer
  at 1000 4200 6000 200
control varstring "?PAGECOUNT"
  at 0 0 2000 200
  pagenumber
  picture "pPage <<<#p"
)";
}

ReportDescription Parsed(const std::string& text) {
  Result<ReportDescription> d = ParseReportDescription(text, "test");
  EXPECT_TRUE(d.ok()) << d.status().text();
  return d.ok() ? d.value() : ReportDescription{};
}

// Which page (1-based) each "row N" text stands on, from the printed PDF.
std::vector<int> PageOfEachRow(const std::string& pdf, int pages, int rows) {
  std::vector<int> pageOf(static_cast<std::size_t>(rows), 0);
  for (int p = 1; p <= pages; ++p) {
    std::string text = PdfText(pdf, p);
    for (int r = 1; r <= rows; ++r) {
      std::string needle = "row " + std::to_string(r) + "\n";
      std::string needle2 = "row " + std::to_string(r) + " ";
      if (text.find(needle) != std::string::npos || text.find(needle2) != std::string::npos)
        pageOf[static_cast<std::size_t>(r - 1)] = p;
    }
  }
  return pageOf;
}

class ReportLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::ReportTestApplication(); }
  TempDir dir_;
};

TEST_F(ReportLayoutTest, BandsStackAsTallAsTheirLowestControlAndBreakPagesWhenTheyDoNotFit) {
  struct Case {
    int lowest;     // where the band's lowest control is
    int bands;
    std::vector<int> pageOfRow;
  };
  const Case cases[] = {
      {500, 7, {1, 1, 1, 2, 2, 2, 3}},  // declared height 1000 rules: three a page
      {1500, 5, {1, 1, 2, 2, 3}},       // the line at 1500 makes each band 1500 high
      {2999, 3, {1, 2, 3}},             // one a page
      {3000, 2, {1, 2}},                // exactly a page body fits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("lowest control at " + std::to_string(c.lowest));
    Report report(Parsed(SmallReport(c.lowest)));
    TextSource row;
    report.Bind("row", row.Binding());
    PageQueue queue;
    report.Open(queue);
    for (int i = 1; i <= c.bands; ++i) {
      row.value = "row " + std::to_string(i);
      ASSERT_TRUE(report.PrintBand(1).ok());
    }
    ASSERT_TRUE(report.Close().ok());
    int pages = *std::max_element(c.pageOfRow.begin(), c.pageOfRow.end());
    ASSERT_EQ(queue.Count(), pages);
    std::string pdf = dir_.File("layout-" + std::to_string(c.lowest) + ".pdf");
    ASSERT_TRUE(PrintPagesToPdf(queue, pdf, "layout").ok());
    ASSERT_EQ(PdfPages(pdf), pages);
    EXPECT_EQ(PageOfEachRow(pdf, pages, c.bands), c.pageOfRow);
  }
}

TEST_F(ReportLayoutTest, EveryPageHasTheHeaderAndItsOwnPageNumberInTheFooter) {
  Report report(Parsed(SmallReport(500)));
  TextSource row;
  report.Bind("ROW", row.Binding());
  PageQueue queue;
  report.Open(queue);
  for (int i = 1; i <= 8; ++i) {
    row.value = "row " + std::to_string(i);
    ASSERT_TRUE(report.PrintBand("?detail").ok());
  }
  ASSERT_TRUE(report.Close().ok());
  ASSERT_EQ(queue.Count(), 3);
  std::string pdf = dir_.File("numbers.pdf");
  ASSERT_TRUE(PrintPagesToPdf(queue, pdf, "numbers").ok());
  for (int p = 1; p <= 3; ++p) {
    std::string text = PdfText(pdf, p);
    EXPECT_NE(text.find("Small Report Header"), std::string::npos) << "page " << p;
    EXPECT_NE(text.find("Page " + std::to_string(p)), std::string::npos) << "page " << p;
    for (int other = 1; other <= 3; ++other) {
      if (other == p) continue;
      EXPECT_EQ(text.find("Page " + std::to_string(other)), std::string::npos) << "page " << p;
    }
  }
}

TEST_F(ReportLayoutTest, NothingPrintedMakesNoPageAndUnknownBandsAreErrors) {
  Report report(Parsed(SmallReport(500)));
  PageQueue queue;
  EXPECT_FALSE(report.PrintBand(1).ok()) << "not open yet";
  report.Open(queue);
  EXPECT_FALSE(report.PrintBand(2).ok());
  EXPECT_FALSE(report.PrintBand("?NOSUCH").ok());
  ASSERT_TRUE(report.Close().ok());
  EXPECT_EQ(queue.Count(), 0);
  EXPECT_EQ(report.PageCount(), 0);
}

// A memo of 5050 characters in words that can each be found again.
std::string NumberedMemo() {
  std::string memo;
  for (int i = 1; memo.size() < 5050; ++i) {
    char word[16];
    std::snprintf(word, sizeof word, "w%04d ", i);
    memo += word;
  }
  memo.resize(5050);
  return memo;
}

std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '\f') out.push_back(c);
  return out;
}

struct Memo {
  std::string name;
  std::string text;
};

TEST_F(ReportLayoutTest, AMemoTallerThanAPageContinuesOnTheNextPagesWithEveryCharacterPrinted) {
  Result<ReportDescription> description = LoadReportDescription("printnote");
  ASSERT_TRUE(description.ok()) << description.status().text();
  std::string memoWithLines;
  for (int i = 1; i <= 120; ++i) memoWithLines += "line " + std::to_string(i) + "\r\n";
  const Memo memos[] = {
      {"words", NumberedMemo()},
      {"one-long-word", std::string(5050, 'x')},
      {"short-lines", memoWithLines},
  };
  for (const Memo& m : memos) {
    SCOPED_TRACE(m.name);
    Report report(description.value());
    TextSource topic{"A long memo"}, memo{m.text}, noteDate{"82000"}, reminder{"0"};
    report.Bind("SNO:TOPIC", topic.Binding());
    report.Bind("SNO:MAINMEMO", memo.Binding());
    report.Bind("SNO:NOTEDATE", noteDate.Binding());
    report.Bind("SNO:REMINDERDATE", reminder.Binding());
    PageQueue queue;
    report.Open(queue);
    ASSERT_TRUE(report.PrintBand(1).ok());
    ASSERT_TRUE(report.Close().ok());
    EXPECT_GE(queue.Count(), 2) << "the memo does not fit one page";
    std::string pdf = dir_.File("memo-" + m.name + ".pdf");
    ASSERT_TRUE(PrintPagesToPdf(queue, pdf, "memo").ok());
    testing::SaveScreenshots(pdf, "report-memo-" + m.name);
    std::string printed = WithoutBlanks(PdfText(pdf));
    std::string expected = WithoutBlanks(m.text);
    // Every character of the memo, in order (header and footer texts between pages).
    std::size_t at = 0, matched = 0;
    for (char c : expected) {
      std::size_t found = printed.find(c, at);
      if (found == std::string::npos) break;
      at = found + 1;
      ++matched;
    }
    EXPECT_EQ(matched, expected.size());
    if (m.name == "words") {
      std::size_t last = 0;
      for (std::size_t w = 0; w + 5 <= m.text.size(); w += 6) {
        std::string word = m.text.substr(w, 5);
        std::size_t found = printed.find(word, last);
        ASSERT_NE(found, std::string::npos) << "lost word " << word;
        last = found;
      }
    }
    if (m.name == "one-long-word") {
      EXPECT_EQ(std::count(printed.begin(), printed.end(), 'x'), 5050);
    }
    for (int p = 1; p <= queue.Count(); ++p)
      EXPECT_NE(PdfText(pdf, p).find("Page " + std::to_string(p)), std::string::npos);
  }
}

TEST_F(ReportLayoutTest, ABandAfterAPartlyFilledPageKeepsItsShortFirstPartsTogether) {
  // Notes with short memos, then one long one: the long one starts on the
  // page the short ones left room on only when its first lines fit there.
  Result<ReportDescription> description = LoadReportDescription("printnote");
  ASSERT_TRUE(description.ok());
  Report report(description.value());
  TextSource topic, memo;
  report.Bind("SNO:TOPIC", topic.Binding());
  report.Bind("SNO:MAINMEMO", memo.Binding());
  PageQueue queue;
  report.Open(queue);
  for (int i = 1; i <= 3; ++i) {
    topic.value = "short " + std::to_string(i);
    memo.value = "A short memo.";
    ASSERT_TRUE(report.PrintBand(1).ok());
  }
  topic.value = "long";
  memo.value = NumberedMemo();
  ASSERT_TRUE(report.PrintBand(1).ok());
  ASSERT_TRUE(report.Close().ok());
  std::string pdf = dir_.File("mixed.pdf");
  ASSERT_TRUE(PrintPagesToPdf(queue, pdf, "mixed").ok());
  testing::SaveScreenshots(pdf, "report-mixed");
  std::string first = PdfText(pdf, 1);
  EXPECT_NE(first.find("short 3"), std::string::npos);
  EXPECT_NE(first.find("long"), std::string::npos) << "the long memo starts under the short ones";
  EXPECT_NE(first.find("w0001"), std::string::npos);
  std::string all = WithoutBlanks(PdfText(pdf));
  EXPECT_NE(all.find("w0841"), std::string::npos) << "the memo's last word";
}

}  // namespace
}  // namespace quillora

namespace quillora {
namespace {

using report_internal::BandLayout;
using report_internal::LayOutBand;
using report_internal::PlacedItem;

// The multi-note block: the rule under each note stays at 1260 for a short
// memo, and moves down below the last memo line when the memo reaches it.
TEST(BandLayoutTest, ControlsBelowAGrowingMemoMoveDownOnlyWhenTheMemoReachesThem) {
  testing::ReportTestApplication();
  Result<ReportDescription> d = LoadReportDescription("MultiNote");
  ASSERT_TRUE(d.ok());
  const ReportBand& band = d->details[0];
  struct Case {
    std::string memo;
    bool moved;
  };
  std::string longMemo;
  for (int i = 0; i < 30; ++i) longMemo += "memo line " + std::to_string(i) + "\n";
  const Case cases[] = {{"short", false}, {"", false}, {longMemo, true}};
  for (const Case& c : cases) {
    BandLayout layout = LayOutBand(band, d->font, [&](const ReportControl& control) {
      return control.use == "SNO:MAINMEMO" ? c.memo : std::string();
    });
    double rule = -1, lastMemoLine = 0;
    for (const PlacedItem& item : layout.items) {
      if (item.kind == PlacedItem::Kind::Line && item.height == 0 && item.width > 5000) rule = item.y;
      if (item.splittable) lastMemoLine = std::max(lastMemoLine, item.y + item.height);
    }
    if (!c.moved) {
      EXPECT_EQ(rule, 1260);
      EXPECT_GE(layout.height, 1260) << "the block reaches down to its rule";
    } else {
      EXPECT_GT(rule, lastMemoLine) << "the rule stays below the memo";
      EXPECT_GE(layout.height, rule);
    }
  }
}

}  // namespace
}  // namespace quillora
