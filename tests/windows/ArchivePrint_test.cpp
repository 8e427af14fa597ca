// Printing from the archive list and from the archived-note form: the
// archived-note report runs on the list's thread and hands the list and the
// form back as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/ProcedureThreadEnds.h"
#include "reports/ReportScenario.h"
#include "reports/printnote1.h"
#include "support/CodePrinters.h"
#include "windows/BrowseARC.h"

namespace quillora {
namespace {

using testing::TestNote;

constexpr const char* kList = "?BROWSE:1";

const std::vector<TestNote> kThree = {
    {"Boat", "Y", kNoDate, "boat memo"},
    {"Car", "Y", DayFromDate(2009, 2, 1), "car memo"},
    {"Dog", "Y", DayFromDate(2009, 3, 1), "dog memo"},
};

class ArchivePrintTest : public testing::ReportScenario {
 protected:
  void SetUp() override {
    ReportScenario::SetUp();
    AddProcedureModuleThreadEnd(&BrowseARCProcedureModuleThreadEnd);
  }
  // Thread 1 stores the archived notes and runs the archive list.
  int OpenList(const std::vector<TestNote>& archived) {
    Start([=] {
      CreateFileManagers();
      RelateArchive()->RelationOpen();
      for (const TestNote& n : archived) {
        testing::FillNote(Archive().record(), n);
        ASSERT_EQ(AccessArchive()->FileInsert(), Severity::None);
      }
      RelateArchive()->RelationClose();
      BrowseARC();
    });
    return display.WindowTitled("Quillora  ARCHIVE FILE");
  }
  void PrintFromPreview() {
    int preview = TickUntilPreview();
    ASSERT_NE(preview, 0) << ::testing::PrintToString(Captions());
    ASSERT_TRUE(display.Press(preview, "?PRINT"));
    Idle();
  }
  static bool Has(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }
};

TEST_F(ArchivePrintTest, PrintOneNotePrintsTheHighlightedArchivedNoteOnly) {
  int list = OpenList(kThree);
  ASSERT_NE(list, 0);
  display.ChooseRow(list, kList, 2);
  ASSERT_TRUE(display.Press(list, "?PRINT"));
  Idle();
  PrintFromPreview();
  std::string text = PrintedText();
  EXPECT_TRUE(Has(text, "car memo")) << text;
  EXPECT_FALSE(Has(text, "boat memo")) << text;
  EXPECT_FALSE(Has(text, "dog memo")) << text;
  // The list is back, its highlight where it was.
  EXPECT_EQ(FindControl(*display.View(list), 2)->selected, 2);
  ASSERT_TRUE(display.Press(list, "?CLOSE"));
  ASSERT_TRUE(Ended());
}

// The form's Print runs the report with no request: every archived note. The
// form keeps its own (edited) note, and OK then writes that note, not the
// last one the report read.
TEST_F(ArchivePrintTest, FormPrintPrintsTheWholeArchiveAndTheFormKeepsItsNote) {
  int list = OpenList(kThree);
  ASSERT_NE(list, 0);
  display.ChooseRow(list, kList, 2);
  ASSERT_TRUE(display.Press(list, "?CHANGE:3"));
  Idle();
  int form = display.WindowTitled("Changing a Notes Record");
  ASSERT_NE(form, 0);
  ASSERT_TRUE(display.Type(form, "?ARC:MAINMEMO", "car memo, edited"));
  ASSERT_TRUE(display.Press(form, "?PRINT"));
  Idle();
  PrintFromPreview();
  std::string text = PrintedText();
  std::size_t at = 0;
  for (const char* memo : {"boat memo", "car memo", "dog memo"}) {
    std::size_t found = text.find(memo, at);
    ASSERT_NE(found, std::string::npos) << memo << "\n" << text;
    at = found;
  }
  ASSERT_TRUE(display.IsOpen(form));
  EXPECT_EQ(display.Text(form, "?ARC:TOPIC"), "Car");
  EXPECT_EQ(display.Text(form, "?ARC:MAINMEMO"), "car memo, edited");
  ASSERT_TRUE(display.Press(form, "?OK"));
  Idle();
  EXPECT_FALSE(display.IsOpen(form));
  // The list, refilled from the file: the edit went to the note the form showed.
  std::vector<std::string> topics, memos;
  for (const auto& row : display.Rows(list, kList)) {
    topics.push_back(row[2]);
    memos.push_back(row[3]);
  }
  EXPECT_EQ(topics, (std::vector<std::string>{"Boat", "Car", "Dog"}));
  EXPECT_EQ(memos, (std::vector<std::string>{"boat memo", "car memo, edited", "dog memo"}));
  ASSERT_TRUE(display.Press(list, "?CLOSE"));
  ASSERT_TRUE(Ended());
}

}  // namespace
}  // namespace quillora
