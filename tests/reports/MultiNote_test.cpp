#include "reports/MultiNote.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "frame/SavedQueryFilter.h"
#include "framework/SettingsStore.h"
#include "platform/display/MessageBox.h"
#include "reports/ReportScenario.h"
#include "support/CodePrinters.h"
#include "support/SmallFilesystem.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace quillora {
namespace {

using testing::TestNote;

const DayNumber kMarch18 = DayFromDate(2009, 3, 18);
const DayNumber kMarch25 = DayFromDate(2009, 3, 25);

// The Done Items tab's filter as the main list saves it.
constexpr const char* kDoneItems = "((sno:done='Y'))";

const std::vector<TestNote> kNotes = {
    {"zebra done", "N", kMarch18, "memo zebra", "Y"},
    {"Apple done", "N", kMarch25, "memo apple late", "Y"},
    {"apple done", "N", kMarch18, "memo apple early", "Y"},
    {"Archived done", "Y", kNoDate, "memo archived", "Y"},
    {"Open note", "N", kNoDate, "memo open", "N"},
    {"Mango done", "N", kNoDate, "memo mango", "Y"},
    {"Reminder open", "N", kMarch18, "memo reminder", "N"},
};

class MultiNoteTest : public testing::ReportScenario {
 protected:
  void TearDown() override {
    ReportScenario::TearDown();
    SetSavedQueryFilter("");
  }

  // Runs the Done Items report of `count` notes with long memos while the
  // temporary folder is a file system of `diskBytes` of which all but
  // `roomLeft` is taken; expects the run to fail on a page it cannot write.
  void RunWithTheTemporaryFolderFull(int count, std::size_t diskBytes, std::size_t roomLeft) {
    testing::SmallFilesystem disk(diskBytes);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    testing::ScopedTempFolder temp(disk.path());
    std::ofstream(disk.path() / "filler", std::ios::binary) << std::string(diskBytes - roomLeft, 'x');
    std::vector<TestNote> notes;
    for (int i = 0; i < count; ++i) {
      std::string memo;
      for (int w = 0; w < 250; ++w) memo += "m" + std::to_string((i * 7919 + w * 104729) % 99991) + " ";
      notes.push_back({"note " + std::to_string(i), "N", kNoDate, memo, "Y"});
    }
    SetSavedQueryFilter(kDoneItems);
    display.AnswerNextMessage(Button::Ok);
    StartReport(&MultiNoteCore, notes);
    EXPECT_EQ(TickUntilPreview(), 0) << "no preview of a run that lost a page";
    ASSERT_TRUE(Ended());
    EXPECT_EQ(response, Response::Cancelled);
    ASSERT_EQ(display.Messages().size(), 1u) << ::testing::PrintToString(Captions());
    const std::string text = display.Messages()[0].request.text;  // Messages() gives a copy
    EXPECT_NE(text.find(disk.path().string() + "/quillora-pages-"), std::string::npos) << text;
    EXPECT_NE(text.find(std::strerror(ENOSPC)), std::string::npos) << text;
    EXPECT_FALSE(EverShown("Report Preview"));
    EXPECT_FALSE(Printed());
    // The pages written before the failure are gone with their folder (they
    // are deleted on a thread of their own: waited for, a minute at most).
    std::vector<std::string> left;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    do {
      left.clear();
      for (const auto& entry : std::filesystem::directory_iterator(disk.path()))
        if (entry.path().filename() != "filler") left.push_back(entry.path().filename().string());
      if (!left.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (!left.empty() && std::chrono::steady_clock::now() < until);
    EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);
  }
};

TEST_F(MultiNoteTest, TheDoneItemsFilterPrintsOnlyDoneNotesInArchiveFlagReminderDateTopicOrder) {
  SetSavedQueryFilter(kDoneItems);
  StartReport(&MultiNoteCore, kNotes);
  EXPECT_NE(display.WindowTitled("Progress..."), 0) << "shown from the start";
  int preview = TickUntilPreview();
  ASSERT_NE(preview, 0) << ::testing::PrintToString(Captions());
  ASSERT_TRUE(display.Press(preview, "?PRINT"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_TRUE(Captions().empty()) << ::testing::PrintToString(Captions());
  std::string text = PrintedText();
  testing::SaveScreenshots(pdf, "MultiNote");
  // SNO:SNOT: flag "N" before "Y"; no date first; then by date; then topic, case ignored.
  const char* order[] = {"memo mango", "memo apple early", "memo zebra", "memo apple late", "memo archived"};
  std::size_t at = 0;
  for (const char* memo : order) {
    std::size_t found = text.find(memo, at);
    ASSERT_NE(found, std::string::npos) << memo << " missing or out of order\n" << text;
    at = found;
  }
  for (const char* left : {"memo open", "memo reminder"}) EXPECT_EQ(text.find(left), std::string::npos) << left;
  EXPECT_NE(text.find("Quillora: MultiNote Report"), std::string::npos);
  EXPECT_NE(text.find("Page 1"), std::string::npos);
  WindowPlacement placement;
  EXPECT_TRUE(AppSettings().SettingsRestoreWindow("MultiNote", placement)) << "geometry kept under MultiNote";
}

TEST_F(MultiNoteTest, CancelInTheProgressWindowShowsNoPreviewAndPrintsNothing) {
  SetSavedQueryFilter(kDoneItems);
  StartReport(&MultiNoteCore, kNotes);
  int progress = display.WindowTitled("Progress...");
  ASSERT_NE(progress, 0);
  EXPECT_EQ(display.Text(progress, "?PROGRESS:PCTTEXT"), "1% Complete") << "the first note is read as the run opens";
  ASSERT_TRUE(display.Press(progress, "?PROGRESS:CANCEL"));
  for (int i = 0; i < 5; ++i) timers.Advance(10);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_FALSE(EverShown("Report Preview"));
  EXPECT_FALSE(Printed());
  EXPECT_TRUE(printer.Jobs().empty());
}

TEST_F(MultiNoteTest, APageThatCannotBeWrittenDuringTheRunEndsItWithTheFolderAndTheReason) {
  RunWithTheTemporaryFolderFull(120, 32 * 1024, 16 * 1024);
}

TEST_F(MultiNoteTest, ALastPageThatCannotBeWrittenEndsTheRunWithoutAPreview) {
  // One short note: its only page is written as the run ends.
  RunWithTheTemporaryFolderFull(1, 16 * 1024, 0);
}

TEST_F(MultiNoteTest, TheProgressWindowOffersNoCloseBoxAndTheRunGoesOnToItsPreview) {
  SetSavedQueryFilter(kDoneItems);
  StartReport(&MultiNoteCore, kNotes);
  int progress = display.WindowTitled("Progress...");
  ASSERT_NE(progress, 0);
  std::optional<WindowView> view = display.View(progress);
  ASSERT_TRUE(view.has_value());
  EXPECT_FALSE(view->window.systemMenu);
  EXPECT_FALSE(view->window.maximizeBox);
  EXPECT_FALSE(display.PressCloseBox(progress)) << "there is no close box to press";
  int preview = TickUntilPreview();
  ASSERT_NE(preview, 0) << ::testing::PrintToString(Captions());
  ASSERT_TRUE(display.Press(preview, "?EXIT"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
}

TEST_F(MultiNoteTest, AFilterNoNotePassesGivesNoRecordsAndNoPreview) {
  SetSavedQueryFilter("((sno:done='Y')) AND (UPPER(sno:topic)='NOTHING')");
  display.AnswerNextMessage(Button::Ok);
  StartReport(&MultiNoteCore, kNotes);
  EXPECT_EQ(TickUntilPreview(), 0);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Captions(), std::vector<std::string>{"No Records"});
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_FALSE(EverShown("Report Preview"));
  EXPECT_FALSE(Printed());
}

TEST_F(MultiNoteTest, AFilterTheViewCannotUseIsReportedAndTheNotesPrintWithoutIt) {
  SetSavedQueryFilter("((sno:done='Y'");
  display.AnswerNextMessage(Button::Ok);
  StartReport(&MultiNoteCore, kNotes);
  int preview = TickUntilPreview();
  ASSERT_NE(preview, 0) << ::testing::PrintToString(Captions());
  EXPECT_EQ(Captions(), std::vector<std::string>{"View Open Error"});
  ASSERT_TRUE(display.Press(preview, "?PRINT"));
  ASSERT_TRUE(Ended());
  std::string text = PrintedText();
  for (const TestNote& n : kNotes) EXPECT_NE(text.find(n.memo), std::string::npos) << n.memo;
}

}  // namespace
}  // namespace quillora
