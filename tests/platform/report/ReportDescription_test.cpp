// Report descriptions: the program's three reports read as laid out, and
// faults are errors that name the line.

#include <gtest/gtest.h>

#include <string>

#include "platform/report/ReportDescription.h"

namespace quillora {
namespace {

TEST(ReportDescriptionTest, TheProgramsReportsReadWithTheirBandsAndControls) {
  struct Case {
    std::string name;
    int bodyY, bodyHeight, detailHeight, detailControls;
    std::string title;
  };
  const Case cases[] = {
      {"printnote", 1540, 7458, 542, 8, "Quillora"},
      {"printnote1", 1540, 7458, 583, 6, "Quillora: Archived Note"},
      {"MultiNote", 1720, 7281, 531, 8, "Quillora: MultiNote Report"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<ReportDescription> d = LoadReportDescription(c.name);
    ASSERT_TRUE(d.ok()) << d.status().text();
    EXPECT_EQ(d->bodyX, 1000);
    EXPECT_EQ(d->bodyY, c.bodyY);
    EXPECT_EQ(d->bodyWidth, 6000);
    EXPECT_EQ(d->bodyHeight, c.bodyHeight);
    ASSERT_TRUE(d->header && d->footer);
    ASSERT_EQ(d->details.size(), 1u);
    EXPECT_EQ(d->details[0].label, "?DETAIL");
    EXPECT_EQ(d->details[0].height, c.detailHeight);
    EXPECT_EQ(d->details[0].controls.size(), static_cast<std::size_t>(c.detailControls));
    EXPECT_EQ(d->header->controls[0].text, c.title);
    EXPECT_EQ(d->header->controls[0].font.weight, 700);
    const ReportControl& page = d->footer->controls[1];
    EXPECT_EQ(page.label, "?PAGECOUNT");
    EXPECT_TRUE(page.pageNumber);
    EXPECT_EQ(page.picture, "pPage <<<#p");
    EXPECT_EQ(page.font.points, 8);
  }
}

TEST(ReportDescriptionTest, FaultsAreErrorsNamingTheLine) {
  struct Case {
    std::string text;
    std::string says;
  };
  const std::string head = "report\n  body 0 0 100 100\n";
  const Case cases[] = {
      {"band detail\n", "must start with report"},
      {"report\nband detail\n", "no body"},
      {head + "control string\n", "line 3: a control before any band"},
      {head + "band detail\ncontrol dial\n", "line 4: unknown control kind"},
      {head + "band detail\ncontrol varstring\n  picture \"@q\"\n", "line 5: bad picture"},
      {head + "band header\nband header\n", "line 4: a second header band"},
      {head + "band detail\n  at 1 2 3\n", "line 4: at takes"},
      {head + "band detail\ncontrol box\n  fill blue\n", "line 5: bad colour"},
      {head + "  margins 5\n", "line 3: unknown report statement"},
      {head + "band detail\ncontrol string\n  text \"open\n", "line 5: a quoted text is not closed"},
      {head + "band detail\ncontrol string\n  at 1 2 -5 10\n", "line 5: a size cannot be negative"},
  };
  for (const Case& c : cases) {
    Result<ReportDescription> d = ParseReportDescription(c.text, "faulty");
    ASSERT_FALSE(d.ok()) << c.text;
    EXPECT_EQ(d.status().CodeIn<PrintCode>(), PrintCode::ReportDescriptionBad);
    EXPECT_NE(d.status().text().find("Report \"faulty\""), std::string::npos) << d.status().text();
    EXPECT_NE(d.status().text().find(c.says), std::string::npos) << d.status().text();
  }
  EXPECT_FALSE(LoadReportDescription("nosuchreport").ok());
}

}  // namespace
}  // namespace quillora
