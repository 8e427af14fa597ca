#include "reports/printnote1.h"

#include <gtest/gtest.h>

#include "framework/SettingsStore.h"
#include "reports/ReportScenario.h"
#include "support/CodePrinters.h"

namespace quillora {
namespace {

using testing::TestNote;

const DayNumber kMay1 = DayFromDate(2008, 5, 1);
const DayNumber kMay2 = DayFromDate(2008, 5, 2);

// Archived notes carry the archive flag "Y", as the note form's archiving leaves them.
const std::vector<TestNote> kArchived = {
    {"Tax return", "Y", kMay2, "archived tax memo"},
    {"tax RETURN", "Y", kMay2, "archived twin memo"},
    {"Tax return", "Y", kMay1, "archived earlier memo"},
    {"Boat", "Y", kNoDate, "archived boat memo"},
};

class Printnote1Test : public testing::ReportScenario {
 protected:
  int ThermometerValue(int window) const {
    auto view = display.View(window);
    if (!view) return -1;
    const ControlView* c = FindControl(*view, 1);
    return c ? c->value : -1;
  }
};

TEST_F(Printnote1Test, FromTheArchiveListTheHighlightedArchivedNoteAndItsTwinPrintWithoutAProgressWindow) {
  StartReport(&printnote1Core, {}, Request::Process, /*highlighted=*/0, /*archive=*/true, kArchived);
  int preview = TickUntilPreview();
  ASSERT_NE(preview, 0) << ::testing::PrintToString(Captions());
  EXPECT_FALSE(EverShown("Progress..."));
  EXPECT_TRUE(CursorChanges().empty()) << "the archived-note report keeps the normal cursor";
  ASSERT_TRUE(display.Press(preview, "?PRINT"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  std::string text = PrintedText();
  for (const char* printed : {"archived tax memo", "archived twin memo", "Quillora: Archived Note", "Page 1"})
    EXPECT_NE(text.find(printed), std::string::npos) << printed << "\n" << text;
  for (const char* left : {"archived earlier memo", "archived boat memo", "05/02/2008" /* no reminder date */})
    EXPECT_EQ(text.find(left), std::string::npos) << left << "\n" << text;
}

TEST_F(Printnote1Test, FromTheFormEveryArchivedNotePrintsInOrderWithTheProgressWindowStayingAtOne) {
  StartReport(&printnote1Core, {}, Request::None, /*highlighted=*/3, /*archive=*/true, kArchived);
  int progress = display.WindowTitled("Progress...");
  ASSERT_NE(progress, 0) << "shown from the start";
  EXPECT_EQ(display.Text(progress, "?PROGRESS:PCTTEXT"), "1% Complete");
  EXPECT_EQ(ThermometerValue(progress), 1);
  int preview = TickUntilPreview();
  ASSERT_NE(preview, 0) << ::testing::PrintToString(Captions());
  EXPECT_FALSE(display.IsOpen(progress)) << "hidden before the preview opens";
  EXPECT_EQ(display.Text(progress, "?PROGRESS:PCTTEXT"), "1% Complete");
  EXPECT_EQ(ThermometerValue(progress), 1);
  ASSERT_TRUE(display.Press(preview, "?PRINT"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  std::string text = PrintedText();
  testing::SaveScreenshots(pdf, "printnote1");
  std::size_t at = 0;
  for (const char* memo : {"archived boat memo", "archived earlier memo", "archived tax memo", "archived twin memo"}) {
    std::size_t found = text.find(memo, at);
    ASSERT_NE(found, std::string::npos) << memo << " missing or out of order\n" << text;
    at = found;
  }
  WindowPlacement placement;
  EXPECT_TRUE(AppSettings().SettingsRestoreWindow("printnote1", placement)) << "geometry kept under printnote1";
}

}  // namespace
}  // namespace quillora
