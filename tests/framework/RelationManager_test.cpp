// Updates and deletes through a relation manager: records changed by another
// handle, the delete question, refused deletes and their retry, the wait
// cursor; and what a procedure called on top of another leaves behind.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "ItemsFile.h"
#include "framework/ErrorReporter.h"
#include "framework/WaitCursor.h"
#include "platform/base/LastError.h"
#include "support/CodePrinters.h"
#include "support/doubles/ScriptedDisplay.h"
#include "support/TempDir.h"
#include "support/ScopedServices.h"

namespace quillora {
namespace {

using testing_support::CountRows;
using testing_support::ExecSql;
using testing_support::Items;
using testing_support::kByName;
using testing_support::kCode;
using testing_support::kMemo;
using testing_support::kName;

class RelationManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services_.Install({.display = &display_});
    ClearLastError();
    ThreadErrorStatus() = ErrorStatus{};
    ASSERT_TRUE(AppErrorReporter().ErrorInit().ok());
    AppErrorReporter().ErrorTrackProcedure("ItemsList");
    ASSERT_EQ(items_.relate.RelationOpen(), Severity::None);
    ASSERT_EQ(items_.Add("Alpha", "A1"), Severity::None);
    ASSERT_EQ(items_.Add("Beta", "B1"), Severity::None);
  }
  void TearDown() override {
    SetWaitCursorHook(nullptr);
    AppErrorReporter().ErrorTrackProcedure();
    services_.Restore();
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (const auto& m : display_.Messages()) out.push_back(m.request.caption);
    return out;
  }
  // Reads `name` into the buffer by the name key.
  void Fetch(std::string_view name) {
    items_.Set(kName, name);
    ASSERT_EQ(items_.access.FileTryFetch(kByName), Severity::None);
  }

  testing::ScopedWorkingDir dir_;
  ScriptedDisplay display_;
  testing::ScopedServices services_;
  Items items_;
};

TEST_F(RelationManagerTest, UpdateWritesTheBufferAndKeepsTheOpenCount) {
  Fetch("alpha");
  items_.Set(kMemo, "changed");
  EXPECT_EQ(items_.relate.RelationUpdate(false), Severity::None);
  EXPECT_EQ(items_.access.OpenCount(), 1);
  EXPECT_FALSE(items_.file.InTransaction());
  Items other;
  ASSERT_EQ(other.relate.RelationOpen(), Severity::None);
  other.Set(kName, "Alpha");
  ASSERT_EQ(other.access.FileTryFetch(kByName), Severity::None);
  EXPECT_EQ(other.Get(kMemo), "changed");
  EXPECT_TRUE(display_.Messages().empty());
}

struct ChangedCase {
  bool fromForm;
  const char* text;
};

class RecordChangedTest : public RelationManagerTest, public ::testing::WithParamInterface<ChangedCase> {};

TEST_P(RecordChangedTest, ShowsTheMessageAndTheStoredVersion) {
  Fetch("Alpha");
  {
    Items other;  // another station changes the record after this one read it
    ASSERT_EQ(other.relate.RelationOpen(), Severity::None);
    other.Set(kName, "Alpha");
    ASSERT_EQ(other.access.FileTryFetch(kByName), Severity::None);
    other.Set(kMemo, "theirs");
    ASSERT_EQ(other.relate.RelationUpdate(false), Severity::None);
  }
  items_.Set(kMemo, "mine");
  display_.AnswerNextMessage(Button::Ok);
  EXPECT_EQ(items_.relate.RelationUpdate(GetParam().fromForm), Severity::Notify);
  ASSERT_EQ(Captions(), std::vector<std::string>{"Record Was Not Updated"});
  EXPECT_EQ(display_.Messages()[0].request.text, GetParam().text);
  EXPECT_EQ(items_.Get(kMemo), "theirs");
  EXPECT_EQ(items_.access.OpenCount(), 1);
  EXPECT_FALSE(items_.file.InTransaction());
  // The record is watched again: a second try writes.
  items_.Set(kMemo, "mine");
  EXPECT_EQ(items_.relate.RelationUpdate(GetParam().fromForm), Severity::None);
}

INSTANTIATE_TEST_SUITE_P(
    FromFormOrNot, RecordChangedTest,
    ::testing::Values(ChangedCase{false, "This record was changed by another station."},
                      ChangedCase{true, "This record was changed by another station. Those changes will now be "
                                        "displayed. Use the Ditto Button or Ctrl+H to recall your changes."}));

TEST_F(RelationManagerTest, DeleteDeclinedDeletesNothing) {
  Fetch("Alpha");
  display_.AnswerNextMessage(Button::No);
  EXPECT_EQ(items_.relate.RelationDelete(true), Severity::Cancel);
  EXPECT_EQ(Captions(), std::vector<std::string>{"Confirm Delete"});
  EXPECT_EQ(display_.Messages()[0].request.text, "Are you sure you want to delete the highlighted record?");
  EXPECT_EQ(CountRows("items.db", "items"), 2);
}

TEST_F(RelationManagerTest, DeleteConfirmedRemovesTheCurrentRecord) {
  Fetch("Beta");
  display_.AnswerNextMessage(Button::Yes);
  EXPECT_EQ(items_.relate.RelationDelete(true), Severity::None);
  EXPECT_EQ(CountRows("items.db", "items"), 1);
  items_.Set(kName, "Beta");
  EXPECT_EQ(items_.access.FileTryFetch(kByName), Severity::Notify);
  EXPECT_EQ(items_.access.OpenCount(), 1);
}

int gBusyCalls = 0;
int gIdleCalls = 0;

TEST_F(RelationManagerTest, RefusedDeleteReportsAndRetriesWithoutANewConfirmation) {
  ASSERT_TRUE(ExecSql("items.db",
                      "CREATE TRIGGER refuse BEFORE DELETE ON items BEGIN SELECT RAISE(ABORT, 'delete refused'); END"));
  gBusyCalls = gIdleCalls = 0;
  // The wait cursor is shown for each try; the second try finds the file willing again.
  SetWaitCursorHook([](bool busy) {
    if (!busy) {
      ++gIdleCalls;
    } else if (++gBusyCalls == 2) {
      ExecSql("items.db", "DROP TRIGGER refuse");
    }
  });
  Fetch("Alpha");
  display_.AnswerNextMessage(Button::Yes);  // Confirm Delete
  display_.AnswerNextMessage(Button::Ok);   // Record was not deleted
  display_.AnswerNextMessage(Button::Yes);  // try again
  EXPECT_EQ(items_.relate.RelationDelete(true), Severity::None);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Confirm Delete", "Record was not deleted", "Record Delete Error"}));
  EXPECT_EQ(display_.Messages()[1].request.text,
            "An error (delete refused (1811)) was experienced when deleting a record from the items.db file.");
  EXPECT_EQ(CountRows("items.db", "items"), 1);
  EXPECT_EQ(gBusyCalls, 2);
  EXPECT_EQ(gIdleCalls, 2);
  EXPECT_EQ(items_.access.OpenCount(), 1);
}

TEST_F(RelationManagerTest, RefusedDeleteGivenUpLeavesTheRecord) {
  ASSERT_TRUE(ExecSql("items.db",
                      "CREATE TRIGGER refuse BEFORE DELETE ON items BEGIN SELECT RAISE(ABORT, 'delete refused'); END"));
  Fetch("Alpha");
  display_.AnswerNextMessage(Button::Ok);  // Record was not deleted
  display_.AnswerNextMessage(Button::No);  // do not try again
  EXPECT_EQ(items_.relate.RelationDelete(false), Severity::Notify);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Record was not deleted", "Record Delete Error"}));
  EXPECT_EQ(CountRows("items.db", "items"), 2);
  EXPECT_FALSE(items_.file.InTransaction());
}

TEST_F(RelationManagerTest, DeletingARecordAnotherStationDeletedSaysItIsNoLongerThere) {
  Fetch("Alpha");
  ASSERT_TRUE(ExecSql("items.db", "DELETE FROM items WHERE name = 'Alpha'"));
  display_.AnswerNextMessage(Button::Ok);  // Record was not deleted
  display_.AnswerNextMessage(Button::No);  // do not try again
  EXPECT_EQ(items_.relate.RelationDelete(false), Severity::Notify);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Record was not deleted", "Record Delete Error"}));
  EXPECT_EQ(display_.Messages()[0].request.text,
            "An error (Record Not Available (33)) was experienced when deleting a record from the items.db file.");
  EXPECT_EQ(CountRows("items.db", "items"), 1);
  EXPECT_FALSE(items_.file.InTransaction());
}

TEST_F(RelationManagerTest, CalledProcedureLeavesTheCallersBufferAndPosition) {
  Fetch("Alpha");
  const RowId alpha = *items_.file.CurrentRowId();
  const std::vector<char> callers = items_.buffer;

  AppErrorReporter().ErrorTrackProcedure("ItemForm");
  ASSERT_EQ(items_.relate.RelationOpen(), Severity::None);
  ASSERT_EQ(items_.relate.RelationOpen(), Severity::None);  // a second open by the same procedure
  Fetch("Beta");
  items_.Set(kMemo, "edited in the form");
  ASSERT_EQ(items_.relate.RelationUpdate(true), Severity::None);
  ASSERT_EQ(items_.Add("Gamma", "G1"), Severity::None);
  const RowId gamma = *items_.file.CurrentRowId();
  const std::vector<char> formLeft = items_.buffer;
  items_.relate.RelationClose();
  EXPECT_EQ(items_.Get(kName), "Gamma");  // the form still has it open once
  EXPECT_FALSE(items_.access.FileTakeLeftByCalled()) << "nothing put back yet";
  items_.relate.RelationClose();
  AppErrorReporter().ErrorTrackProcedure();

  EXPECT_EQ(items_.buffer, callers);
  EXPECT_EQ(items_.file.CurrentRowId(), alpha);
  // What the form left is kept aside for the caller, once.
  std::optional<FileManager::LeftRecord> left = items_.access.FileTakeLeftByCalled();
  ASSERT_TRUE(left);
  EXPECT_EQ(left->record, formLeft);
  EXPECT_EQ(left->position, gamma);
  EXPECT_FALSE(items_.access.FileTakeLeftByCalled());
  EXPECT_EQ(items_.buffer, callers) << "taking it changes nothing";
  EXPECT_TRUE(items_.file.IsOpen());
  EXPECT_EQ(items_.access.OpenCount(), 1);
  // The caller's record is current again: its own rewrite goes to Alpha.
  items_.Set(kMemo, "edited in the list");
  ASSERT_EQ(items_.relate.RelationUpdate(false), Severity::None);
  Fetch("Alpha");
  EXPECT_EQ(items_.Get(kMemo), "edited in the list");
  EXPECT_TRUE(display_.Messages().empty());
  // A close that puts nothing back (the list's own open and close) keeps nothing aside.
  ASSERT_EQ(items_.relate.RelationOpen(), Severity::None);
  items_.relate.RelationClose();
  EXPECT_FALSE(items_.access.FileTakeLeftByCalled());
}

TEST_F(RelationManagerTest, PrimingAndComparingWithASavedCopy) {
  items_.Set(kName, "leftover");
  EXPECT_EQ(items_.access.FilePrimeRecord(), Severity::None);
  EXPECT_EQ(items_.Get(kName), "");
  EXPECT_EQ(items_.Get(kMemo), "new item");  // the file's default
  items_.Set(kCode, "keep");
  EXPECT_EQ(items_.access.FilePrimeRecord(true), Severity::None);
  EXPECT_EQ(items_.Get(kCode), "keep");

  Fetch("Alpha");
  std::uint16_t copy = items_.access.FileSaveBuffer();
  ASSERT_NE(copy, 0);
  EXPECT_EQ(items_.access.FileEqualsSaved(copy), 1);
  // One blank of the memo changed.
  const FieldDesc& memo = testing_support::ItemsLayout().fields()[kMemo];
  items_.buffer[memo.offset + memo.size - 1] = 'x';
  EXPECT_EQ(items_.access.FileEqualsSaved(copy), 0);
  items_.access.FileRestoreBuffer(copy, true);
  EXPECT_EQ(copy, 0);
  EXPECT_EQ(items_.Get(kMemo), "");
  EXPECT_EQ(items_.access.FileEqualsSaved(1), 0);  // dropped
}

}  // namespace
}  // namespace quillora
