// Raising, asking and showing numbered messages on one thread.

#include "framework/ErrorReporter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ErrorReporterTestBlock.h"
#include "platform/base/LastError.h"
#include "support/CodePrinters.h"
#include "support/doubles/ScriptedDisplay.h"
#include "support/ScopedServices.h"

namespace quillora {
namespace {

using testing_support::PackMessages;
using testing_support::TestId;
using testing_support::TestMessage;

class ErrorReporterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services_.Install({.display = &display_});
    ClearLastError();
    ThreadErrorStatus() = ErrorStatus{};
    ASSERT_TRUE(reporter_.ErrorInit().ok());
  }
  void TearDown() override { services_.Restore(); }

  std::vector<ScriptedDisplay::ShownMessage> Shown() const { return display_.Messages(); }

  ScriptedDisplay display_;
  testing::ScopedServices services_;
  ErrorReporter reporter_;  // the built-in table
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(MessageLines(text));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(ErrorReporterTest, DeniedOpenShowsAccessDeniedWithTheFileName) {
  SetLastError(5, "Access Denied", "5", "file is locked");
  display_.AnswerNextMessage(Button::Ok);

  EXPECT_EQ(reporter_.FileRaise(MessageId::AccessDenied, "QVX\\!notes   "), Severity::Notify);

  auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].request.caption, "Access Denied");
  EXPECT_EQ(shown[0].request.text, "Could not get write access to QVX\\!notes so trying read-only.");
  EXPECT_EQ(shown[0].request.buttons, Button::Ok);
  EXPECT_EQ(shown[0].request.defaultButton, Button::Ok);
  EXPECT_EQ(shown[0].request.icon, MessageIcon::Exclamation);
  EXPECT_EQ(ThreadErrorStatus().savedErrorCode, 5);
  EXPECT_EQ(ThreadErrorStatus().savedFileError, "file is locked");
}

TEST_F(ErrorReporterTest, InsertErrorShowsThreeLines) {
  reporter_.ErrorSetFile("arcnotes.tps");
  SetLastError(40, "Creates Duplicate Key", "19", "UNIQUE constraint failed");
  display_.AnswerNextMessage(Button::Ok);

  EXPECT_EQ(reporter_.ErrorRaise(MessageId::RecordInsertError), Severity::Notify);

  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Lines(Shown()[0].request.text),
            (std::vector<std::string>{"An error was experienced during the creation of a record.",
                                      "File: arcnotes.tps", "Error: Creates Duplicate Key (40)."}));
}

TEST_F(ErrorReporterTest, FileSystemErrorShowsTheStoresOwnTextThenHaltsWithTheTitle) {
  SetLastError(90, "File System Error", "14", "unable to open database file");
  display_.AnswerNextMessage(Button::Ok);
  display_.AnswerNextMessage(Button::Ok);

  // Not on a program thread: the end of the program has nothing to end, so the raise returns.
  EXPECT_EQ(reporter_.FileRaise(MessageId::FileOpenError, "arcnotes.tps"), Severity::Fatal);

  auto shown = Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].request.caption, "File Access Error");
  EXPECT_EQ(shown[0].request.text,
            "File arcnotes.tps could not be opened.  Error: unable to open database file (14)."
            "  Press OK to end this application");
  EXPECT_EQ(shown[0].request.buttons, Button::Ok);
  EXPECT_EQ(shown[0].request.icon, MessageIcon::Exclamation);
  EXPECT_EQ(shown[1].request.caption, "Halt");
  EXPECT_EQ(shown[1].request.text, "File Access Error");
  EXPECT_EQ(shown[1].request.buttons, Button::Ok);
  EXPECT_EQ(shown[1].request.icon, MessageIcon::Stop);
}

TEST_F(ErrorReporterTest, UnknownIdShowsNothingButAskingShowsAnEmptyBox) {
  const MessageId unknown = TestId(99);  // no message of the table has this number
  EXPECT_EQ(reporter_.ErrorRaise(unknown), Severity::None);
  EXPECT_TRUE(Shown().empty());

  display_.AnswerNextMessage(Button::No);
  EXPECT_EQ(reporter_.ErrorAsk(unknown, Button::Yes | Button::No | Button::Cancel, Button::Cancel), Button::No);
  auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].request.caption, "");
  EXPECT_EQ(shown[0].request.text, "");
  EXPECT_EQ(shown[0].request.buttons, Button::Yes | Button::No | Button::Cancel);
  EXPECT_EQ(shown[0].request.defaultButton, Button::Cancel);
  EXPECT_EQ(shown[0].request.icon, MessageIcon::Question);
}

TEST_F(ErrorReporterTest, BeforeErrorInitEveryIdIsUnknown) {
  ErrorReporter fresh;
  EXPECT_EQ(fresh.ErrorRaise(MessageId::AccessDenied), Severity::None);
  EXPECT_TRUE(Shown().empty());
  ASSERT_TRUE(fresh.ErrorInit().ok());
  display_.AnswerNextMessage(Button::Ok);
  EXPECT_EQ(fresh.ErrorRaise(MessageId::AccessDenied), Severity::Notify);
}

TEST_F(ErrorReporterTest, ErrorInitRefusesABrokenTable) {
  std::vector<std::uint8_t> broken = PackMessages({{1, 5, "T", "text"}});
  broken.pop_back();
  ErrorReporter reporter(broken);
  EXPECT_FALSE(reporter.ErrorInit().ok());
  EXPECT_EQ(reporter.ErrorRaise(TestId(1)), Severity::None);
}

TEST_F(ErrorReporterTest, AskingUsesTheCallersButtonsAndReturnsTheButtonPressed) {
  const int buttons = Button::Yes | Button::No | Button::Cancel;
  const int answers[] = {Button::Yes, Button::No, Button::Cancel, 0};
  for (int answer : answers) {
    display_.ClearMessages();
    display_.AnswerNextMessage(answer);
    EXPECT_EQ(reporter_.ErrorAsk(MessageId::SaveRecord, buttons, Button::Cancel), answer);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].request.caption, "Save Record");
    EXPECT_EQ(Shown()[0].request.text, "Do you want to save the changes to this record?");
    EXPECT_EQ(Shown()[0].request.buttons, buttons);
    EXPECT_EQ(Shown()[0].request.defaultButton, Button::Cancel);
    EXPECT_EQ(Shown()[0].request.icon, MessageIcon::Question);
  }
}

TEST_F(ErrorReporterTest, ConfirmDeleteIsAYesNoQuestion) {
  struct Case {
    int answer;
    Severity result;
  };
  for (Case c : {Case{Button::Yes, Severity::None}, Case{Button::No, Severity::Cancel}, Case{0, Severity::Cancel}}) {
    display_.ClearMessages();
    display_.AnswerNextMessage(c.answer);
    EXPECT_EQ(reporter_.ErrorRaise(MessageId::ConfirmDelete), c.result) << c.answer;
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].request.caption, "Confirm Delete");
    EXPECT_EQ(Shown()[0].request.buttons, Button::Yes | Button::No);
    EXPECT_EQ(Shown()[0].request.defaultButton, Button::Yes);
    EXPECT_EQ(Shown()[0].request.icon, MessageIcon::Question);
  }
}

// A reporter over a table of test messages, one per severity and placeholder case.
class ErrorReporterTableTest : public ErrorReporterTest {
 protected:
  void SetUp() override {
    ErrorReporterTest::SetUp();
    ASSERT_TRUE(reporter.ErrorInit().ok());
  }
  ErrorReporter reporter{PackMessages({
      {100, 0, "None", "n"},
      {101, 1, "User", "u %File"},
      {102, 2, "Program", "p %File"},
      {103, 3, "Fatal", "f %File"},
      {104, 4, "Cancel", "c %File"},
      {105, 5, "Notify", "o %File"},
      {106, 6, "Six", "s"},
      {107, 255, "Max", "m"},
      {7, 5, "Older", "first of two"},
      {7, 5, "Newer", "second of two"},
      {20, 5, "Before", "before %File"},
      {21, 5, "After", "after [%Previous] %File"},
      {30, 5, "Codes", "%ErrorCode %Error|%FileErrorCode %FileError|%Message|%Procedure"},
  })};
};

TEST_F(ErrorReporterTableTest, EachSeverityShowsItsButtonsIconAndResult) {
  struct Case {
    std::int32_t id;
    int answer;
    Severity result;
    int buttons;  // 0: no box
    int defaultButton;
    MessageIcon icon;
    bool halts;
  };
  const int yesNo = Button::Yes | Button::No;
  const Case cases[] = {
      {100, 0, Severity::None, 0, 0, MessageIcon::None, false},
      {101, Button::Yes, Severity::None, yesNo, Button::Yes, MessageIcon::Question, false},
      {101, Button::No, Severity::Cancel, yesNo, Button::Yes, MessageIcon::Question, false},
      {101, 0, Severity::Cancel, yesNo, Button::Yes, MessageIcon::Question, false},
      {104, Button::Yes, Severity::None, yesNo, Button::Yes, MessageIcon::Question, false},
      {104, Button::No, Severity::Cancel, yesNo, Button::Yes, MessageIcon::Question, false},
      {105, Button::Ok, Severity::Notify, Button::Ok, Button::Ok, MessageIcon::Exclamation, false},
      {105, 0, Severity::Notify, Button::Ok, Button::Ok, MessageIcon::Exclamation, false},
      {102, Button::Ok, Severity::Fatal, Button::Ok, Button::Ok, MessageIcon::Exclamation, true},
      {103, Button::Ok, Severity::Fatal, Button::Ok, Button::Ok, MessageIcon::Exclamation, true},
      {106, Button::Ok, Severity::Fatal, Button::Ok, Button::Ok, MessageIcon::Exclamation, true},
      {107, Button::Ok, Severity::Fatal, Button::Ok, Button::Ok, MessageIcon::Exclamation, true},
  };
  reporter.ErrorSetFile("F");
  for (const Case& c : cases) {
    display_.ClearMessages();
    display_.AnswerNextMessage(c.answer);
    display_.AnswerNextMessage(Button::Ok);  // the halt box, when one follows
    EXPECT_EQ(reporter.ErrorRaise(TestId(c.id)), c.result) << c.id;
    auto shown = Shown();
    if (c.buttons == 0) {
      EXPECT_TRUE(shown.empty()) << c.id;
      continue;
    }
    ASSERT_EQ(shown.size(), c.halts ? 2u : 1u) << c.id;
    EXPECT_EQ(shown[0].request.buttons, c.buttons) << c.id;
    EXPECT_EQ(shown[0].request.defaultButton, c.defaultButton) << c.id;
    EXPECT_EQ(shown[0].request.icon, c.icon) << c.id;
    const std::string suffix = c.halts ? "  Press OK to end this application" : "";
    const std::string filled = shown[0].request.text;
    EXPECT_EQ(filled.substr(filled.size() - suffix.size()), suffix) << c.id;
    if (c.halts) {
      EXPECT_EQ(shown[1].request.caption, "Halt") << c.id;
      EXPECT_EQ(shown[1].request.text, shown[0].request.caption) << c.id;
      EXPECT_EQ(shown[1].request.icon, MessageIcon::Stop) << c.id;
    }
  }
}

TEST_F(ErrorReporterTableTest, TheLastEntryWithAnIdWins) {
  display_.AnswerNextMessage(Button::Ok);
  reporter.ErrorRaise(TestId(7));
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].request.caption, "Newer");
  EXPECT_EQ(Shown()[0].request.text, "second of two");
}

TEST_F(ErrorReporterTableTest, PreviousIsThePreviousMessagesUnfilledText) {
  display_.AnswerNextMessage(Button::Ok);
  display_.AnswerNextMessage(Button::Ok);
  display_.AnswerNextMessage(Button::Ok);
  reporter.ErrorSetFile("notes");
  reporter.ErrorRaise(TestId(21));  // nothing raised before on this thread
  reporter.ErrorRaise(TestId(20));
  reporter.ErrorRaise(TestId(21));
  auto shown = Shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].request.text, "after [] notes");
  EXPECT_EQ(shown[2].request.text, "after [before %File] notes");
  EXPECT_EQ(ThreadErrorStatus().previousId, TestId(20));
}

TEST_F(ErrorReporterTableTest, SavedValuesAreTrimmedAndCutTo254) {
  const std::string longText(300, 'e');
  SetLastError(7, longText, std::string(300, '9'), longText + "s");
  reporter.ErrorSetFile(std::string(300, 'f') + "   ");
  reporter.ErrorSetKey("SNO:MAINKEY   ");
  reporter.ErrorSetField(std::string(260, 'd'));
  display_.AnswerNextMessage(Button::Ok);
  reporter.ErrorRaiseWithMessage(TestId(30), "message   ");

  const ErrorStatus& s = ThreadErrorStatus();
  EXPECT_EQ(s.fileName, std::string(254, 'f'));
  EXPECT_EQ(s.keyName, "SNO:MAINKEY");
  EXPECT_EQ(s.fieldName, std::string(254, 'd'));
  EXPECT_EQ(s.messageText, "message");
  EXPECT_EQ(s.savedError, std::string(254, 'e'));
  EXPECT_EQ(s.savedFileErrorCode, std::string(254, '9'));
  EXPECT_EQ(s.savedFileError, std::string(254, 'e'));
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].request.text, "7 " + std::string(254, 'e') + "|" + std::string(254, '9') + " " +
                                         std::string(254, 'e') + "|message|");
}

TEST_F(ErrorReporterTableTest, AskingDoesNotSaveTheErrorStateButRaisingDoes) {
  SetLastError(5, "Access Denied", "0", "");
  display_.AnswerNextMessage(Button::Ok);
  reporter.ErrorRaise(TestId(30));
  SetLastError(89, "Record Changed By Another Station", "0", "");
  display_.AnswerNextMessage(Button::Ok);
  reporter.ErrorAsk(TestId(30), Button::Ok, Button::Ok);
  display_.AnswerNextMessage(Button::Ok);
  reporter.ErrorRaise(TestId(30));
  auto shown = Shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1].request.text.substr(0, 15), "5 Access Denied");
  EXPECT_EQ(shown[2].request.text.substr(0, 36), "89 Record Changed By Another Station");
}

TEST_F(ErrorReporterTableTest, ProcedureNamesStackPerThread) {
  reporter.ErrorTrackProcedure("Main   ");
  reporter.ErrorTrackProcedure("UpdateSNotes");
  EXPECT_EQ(reporter.CurrentProcedure(), "UpdateSNotes");
  reporter.ErrorTrackProcedure();
  EXPECT_EQ(reporter.CurrentProcedure(), "Main");
  display_.AnswerNextMessage(Button::Ok);
  reporter.ErrorRaise(TestId(30));
  EXPECT_EQ(Lines(Shown()[0].request.text).back(), "Main");
  reporter.ErrorTrackProcedure();
  reporter.ErrorTrackProcedure();  // nothing left: no harm
  EXPECT_EQ(reporter.CurrentProcedure(), "");
}

TEST_F(ErrorReporterTableTest, ErrorInitAgainOnlyRebindsTheStatus) {
  static ErrorStatus other;
  other = ErrorStatus{};
  ASSERT_TRUE(reporter.ErrorInit([]() -> ErrorStatus& { return other; }).ok());
  reporter.ErrorSetFile("rebound");
  EXPECT_EQ(other.fileName, "rebound");
  EXPECT_EQ(ThreadErrorStatus().fileName, "");
  display_.AnswerNextMessage(Button::Ok);
  EXPECT_EQ(reporter.ErrorRaise(TestId(7)), Severity::Notify);  // the table is still the one loaded first
  EXPECT_EQ(Shown()[0].request.text, "second of two");
}

}  // namespace
}  // namespace quillora
