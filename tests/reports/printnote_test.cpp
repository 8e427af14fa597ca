#include "reports/printnote.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "framework/SettingsStore.h"
#include "platform/display/MessageBox.h"
#include "platform/report/DesktopPrinter.h"
#include "platform/report/PrintServer.h"
#include "platform/report/Printer.h"
#include "support/CodePrinters.h"
#include "support/PrivatePrintServer.h"

#include "reports/ReportScenario.h"
#include "support/ScopedEnv.h"
#include "support/ScopedServices.h"

namespace quillora {
namespace {

using testing::TestNote;

const DayNumber kMarch20 = DayFromDate(2009, 3, 20);
const DayNumber kMarch21 = DayFromDate(2009, 3, 21);
constexpr std::size_t kMemoLength = sizeof(NoteRecord::MAINMEMO);

class PrintnoteTest : public testing::ReportScenario {};

TEST_F(PrintnoteTest, TheHighlightedNotePrintsWithItsTwinsAndNoOtherWithoutAProgressWindow) {
  const std::vector<TestNote> notes = {
      {"Dentist", "N", kMarch20, "memo of the highlighted note"},
      {"DENTIST", "N", kMarch20, "twin in upper case", "Y", DayFromDate(2008, 5, 5)},
      {"dentist   ", "N", kMarch20, "twin with trailing blanks"},
      {"Dentist", "N", kMarch21, "other reminder date"},
      {"Dentist", "Y", kMarch20, "other archive flag"},
      {"Dentists", "N", kMarch20, "longer topic"},
      {"Garden", "N", kNoDate, "unrelated note"},
  };
  StartReport(&printnoteCore, notes, Request::Process, /*highlighted=*/0);
  int preview = TickUntilPreview();
  ASSERT_NE(preview, 0) << ::testing::PrintToString(Captions());
  EXPECT_FALSE(EverShown("Progress..."));
  EXPECT_EQ(CursorChanges(), (std::vector<bool>{true, false}));
  ASSERT_TRUE(display.Press(preview, "?PRINT"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_TRUE(Captions().empty()) << ::testing::PrintToString(Captions());
  std::string text = PrintedText();
  testing::SaveScreenshots(pdf, "printnote");
  for (const char* printed : {"memo of the highlighted note", "twin in upper case", "twin with trailing blanks"})
    EXPECT_NE(text.find(printed), std::string::npos) << printed << "\n" << text;
  for (const char* left : {"other reminder date", "other archive flag", "longer topic", "unrelated note"})
    EXPECT_EQ(text.find(left), std::string::npos) << left << "\n" << text;
}

TEST_F(PrintnoteTest, ANoteDeletedSinceTheListWasReadGivesNoRecordsAndNoPreview) {
  const std::vector<TestNote> notes = {{"Garden", "N", kNoDate, "still here"}};
  // The list read "Dentist" before another station deleted it.
  beforeRun = [] { testing::FillNote(Snotes().record(), TestNote{"Dentist", "N", kMarch20, "deleted"}); };
  display.AnswerNextMessage(Button::Ok);
  StartReport(&printnoteCore, notes, Request::Process);
  EXPECT_EQ(TickUntilPreview(), 0);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Captions(), std::vector<std::string>{"No Records"});
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_FALSE(EverShown("Report Preview"));
  EXPECT_FALSE(EverShown("Progress..."));
  EXPECT_FALSE(Printed());
  EXPECT_EQ(CursorChanges(), (std::vector<bool>{true, false}));
}

TEST_F(PrintnoteTest, ExitInThePreviewPrintsNothingAndTheRunStillCompletes) {
  StartReport(&printnoteCore, {{"Dentist", "N", kMarch20, "a memo"}}, Request::Process, 0);
  int preview = TickUntilPreview();
  ASSERT_NE(preview, 0);
  ASSERT_TRUE(display.Press(preview, "?EXIT"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_TRUE(printer.Jobs().empty());
  EXPECT_FALSE(Printed());
  WindowPlacement placement;
  EXPECT_TRUE(AppSettings().SettingsRestoreWindow("printnote", placement)) << "geometry kept under printnote";
}

TEST_F(PrintnoteTest, APrinterThatRefusesThePagesIsReported) {
  printer.ChooseOnSetup(PrinterChoice{"", dir.File("no-such-folder/printout.pdf")});
  printer.Setup({});
  display.AnswerNextMessage(Button::Ok);
  StartReport(&printnoteCore, {{"Dentist", "N", kMarch20, "a memo"}}, Request::Process, 0);
  int preview = TickUntilPreview();
  ASSERT_NE(preview, 0);
  ASSERT_TRUE(display.Press(preview, "?PRINT"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Captions(), std::vector<std::string>{"Print Error"});
  EXPECT_EQ(response, Response::Completed);
}

// A printer that has the job but cannot print it now: the user learns that
// the job waits there, at which printer and why; no file is kept.
TEST_F(PrintnoteTest, AJobAtAStoppedPrinterIsToldAsWaitingThere) {
  testing::ScopedEnv home("HOME", dir.path().c_str());
  testing::PrivatePrintServer server;
  ASSERT_TRUE(server.Running()) << server.Problem();
  ASSERT_FALSE(server.AddFileQueue("office", "A4").empty());
  ASSERT_TRUE(server.SetDefault("office"));
  ASSERT_TRUE(server.Disable("office", "paper jam"));
  DesktopPrinter desktop;
  testing::ScopedServices desktopInstalled({.printer = &desktop});
  display.AnswerNextMessage(Button::Ok);
  StartReport(&printnoteCore, {{"Dentist", "N", kMarch20, "a memo"}}, Request::Process, 0);
  int preview = TickUntilPreview();
  ASSERT_NE(preview, 0);
  ASSERT_TRUE(display.Press(preview, "?PRINT"));
  ASSERT_TRUE(Ended());
  ASSERT_EQ(Captions(), std::vector<std::string>{"Printout Waiting"});
  const std::string text = display.Messages().back().request.text;
  EXPECT_NE(text.find("The printer \"office\" has the printout"), std::string::npos) << text;
  EXPECT_NE(text.find("paper jam"), std::string::npos) << text;
  EXPECT_EQ(text.find(".."), std::string::npos) << text;
  EXPECT_FALSE(std::filesystem::exists(PrintoutFolder())) << "the job is at the printer: no file is kept";
  desktopInstalled.Restore();
}

// With no printer on the desktop the pages go to a printout file, and the
// user is told where it is: a printout is never dropped silently.
TEST_F(PrintnoteTest, WithoutAPrinterThePrintoutFileIsNamedToTheUser) {
  testing::ScopedEnv home("HOME", dir.path().c_str());
  printer.ChooseOnSetup(PrinterChoice{});
  printer.Setup({});
  printer.HaveNoPrinter();
  display.AnswerNextMessage(Button::Ok);
  StartReport(&printnoteCore, {{"Dentist", "N", kMarch20, "a memo"}}, Request::Process, 0);
  int preview = TickUntilPreview();
  ASSERT_NE(preview, 0);
  ASSERT_TRUE(display.Press(preview, "?PRINT"));
  ASSERT_TRUE(Ended());
  ASSERT_EQ(printer.Outcomes().size(), 1u);
  const std::string file = printer.Outcomes()[0].pdfFile;
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
  EXPECT_EQ(file.rfind(PrintoutFolder(), 0), 0u) << file;
  ASSERT_EQ(Captions(), std::vector<std::string>{"Printed to File"});
  EXPECT_NE(display.Messages().back().request.text.find(file), std::string::npos);
  EXPECT_EQ(response, Response::Completed);
}

// Through a real print server: a printout the printer does not take is
// never passed off as printed. The user sees why, and where the pages were
// kept; the wait cursor is up while the server is being talked to.
TEST_F(PrintnoteTest, APrintoutThePrinterDoesNotTakeIsReportedWithTheReasonAndTheFileKeepingIt) {
  struct Case {
    const char* name;
    bool hang;
    const char* reason;
  };
  testing::ScopedEnv home("HOME", dir.path().c_str());
  testing::PrivatePrintServer server;
  ASSERT_TRUE(server.Running()) << server.Problem();
  ASSERT_FALSE(server.AddFileQueue("office", "A4").empty());
  ASSERT_TRUE(server.SetDefault("office"));
  DesktopPrinter desktop;
  testing::ScopedServices desktopInstalled({.printer = &desktop});
  for (const Case& c : {Case{"refused", false, "did not take the printout"},
                        Case{"hanging", true, "The print server did not answer"}}) {
    SCOPED_TRACE(c.name);
    if (c.hang) {
      SetPrintServerTimeout(1);
      server.Pause();
    } else {
      ASSERT_TRUE(server.Refuse("office", "out of paper"));
    }
    display.AnswerNextMessage(Button::Ok);
    const std::size_t messages = display.Messages().size();
    StartReport(&printnoteCore, {{"Dentist", "N", kMarch20, "a memo"}}, Request::Process, 0);
    int preview = TickUntilPreview();
    ASSERT_NE(preview, 0);
    const std::size_t cursorBefore = CursorChanges().size();
    ASSERT_TRUE(display.Press(preview, "?PRINT"));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(response, Response::Completed);
    ASSERT_EQ(display.Messages().size(), messages + 1);
    const MessageBoxRequest box = display.Messages().back().request;
    EXPECT_EQ(box.caption, "Print Error");
    EXPECT_NE(box.text.find(c.reason), std::string::npos) << box.text;
    EXPECT_EQ(box.text.find(".."), std::string::npos) << box.text;
    // A print that waits on the server shows so: the progress window stands
    // over the window that asked, saying what it waits for.
    if (c.hang) {
      EXPECT_TRUE(EverShown("Progress..."));
    }
    std::vector<std::filesystem::path> kept;
    for (const auto& e : std::filesystem::directory_iterator(PrintoutFolder())) kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(box.text.find("The printout was saved as|" + kept[0].string()), std::string::npos) << box.text;
    EXPECT_NE(testing::PdfText(kept[0].string()).find("a memo"), std::string::npos);
    std::filesystem::remove(kept[0]);
    const std::vector<bool> cursor = CursorChanges();
    EXPECT_EQ(std::vector<bool>(cursor.begin() + static_cast<long>(cursorBefore), cursor.end()),
              (std::vector<bool>{true, false}));
    if (c.hang) server.Resume();
  }
  SetPrintServerTimeout(20);
  desktopInstalled.Restore();
}

TEST_F(PrintnoteTest, ASecondRunOnTheThreadKeepsNothingOfTheFirstsRange) {
  const std::vector<TestNote> notes = {{"Dentist", "N", kMarch20, "first memo"}, {"Garden", "N", kNoDate, "second memo"}};
  StartReport(
      [](Request request) {
        printnoteCore(request);
        return printnoteCore(Request::None);
      },
      notes, Request::Process, 0);
  int preview = TickUntilPreview();
  ASSERT_NE(preview, 0);
  ASSERT_TRUE(display.Press(preview, "?EXIT"));
  Idle();
  EXPECT_NE(display.WindowTitled("Progress..."), 0) << "no request: the window is shown from the start";
  preview = TickUntilPreview();
  ASSERT_NE(preview, 0);
  ASSERT_TRUE(display.Press(preview, "?PRINT"));
  ASSERT_TRUE(Ended());
  std::string text = PrintedText();
  EXPECT_NE(text.find("first memo"), std::string::npos);
  EXPECT_NE(text.find("second memo"), std::string::npos);
}

TEST_F(PrintnoteTest, AMemoOfFullLengthPrintsEveryCharacter) {
  std::string memo;
  std::vector<std::string> words;
  for (int i = 0; memo.size() + 6 <= kMemoLength; ++i) {
    char word[16];
    std::snprintf(word, sizeof word, "w%04d", i);
    words.push_back(word);
    memo += word;
    memo += ' ';
  }
  memo += std::string(kMemoLength - memo.size(), 'z');
  ASSERT_EQ(memo.size(), kMemoLength);
  StartReport(&printnoteCore, {{"Long memo", "N", kMarch20, memo}}, Request::Process, 0);
  int preview = TickUntilPreview();
  ASSERT_NE(preview, 0);
  ASSERT_TRUE(display.Press(preview, "?PRINT"));
  ASSERT_TRUE(Ended());
  std::string text = PrintedText();
  testing::SaveScreenshots(pdf, "printnote-long-memo");
  std::size_t at = 0;
  for (const std::string& word : words) {
    std::size_t found = text.find(word, at);
    ASSERT_NE(found, std::string::npos) << word << " missing or out of order";
    at = found + word.size();
  }
  EXPECT_NE(text.find(std::string(kMemoLength - 6 * words.size(), 'z'), at), std::string::npos)
      << "the memo's last characters";
}

}  // namespace
}  // namespace quillora
