// A file manager's set-up and physical open: creation of a missing file,
// one set-up per manager, open counting, key rebuild, creation failure,
// record use before any open.

#include <gtest/gtest.h>

#include <filesystem>

#include "ItemsFile.h"
#include "framework/ErrorReporter.h"
#include "platform/base/LastError.h"
#include "support/CodePrinters.h"
#include "support/doubles/ScriptedDisplay.h"
#include "support/TempDir.h"
#include "support/ScopedServices.h"

namespace quillora {
namespace {

using testing_support::Items;
using testing_support::kByCode;
using testing_support::kByName;

class FileManagerOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services_.Install({.display = &display_});
    ClearLastError();
    ThreadErrorStatus() = ErrorStatus{};
    ASSERT_TRUE(AppErrorReporter().ErrorInit().ok());
    AppErrorReporter().ErrorTrackProcedure("ItemsList");
  }
  void TearDown() override {
    AppErrorReporter().ErrorTrackProcedure();
    services_.Restore();
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (const auto& m : display_.Messages()) out.push_back(m.request.caption);
    return out;
  }

  testing::ScopedWorkingDir dir_;
  ScriptedDisplay display_;
  testing::ScopedServices services_;
};

TEST_F(FileManagerOpenTest, MissingFileIsCreatedOnFirstOpenWithoutAMessage) {
  Items items;
  EXPECT_FALSE(std::filesystem::exists("items.db"));  // creating the managers touches nothing
  EXPECT_EQ(items.relate.RelationOpen(), Severity::None);
  EXPECT_TRUE(std::filesystem::exists("items.db"));
  EXPECT_TRUE(items.file.IsOpen());
  EXPECT_TRUE(items.access.IsOpenInStore());
  EXPECT_EQ(items.file.Mode(), 0x22);
  EXPECT_EQ(items.access.FileName(), "items.db");
  EXPECT_TRUE(display_.Messages().empty());
  EXPECT_EQ(items.relate.RelationClose(), Severity::None);
  EXPECT_FALSE(items.file.IsOpen());
}

TEST_F(FileManagerOpenTest, SetUpRunsOncePerManagerAndDescribesKeysWithTheirLabels) {
  Items items;
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(items.relate.RelationOpen(), Severity::None);
    ASSERT_EQ(items.relate.RelationClose(), Severity::None);
  }
  EXPECT_EQ(items.access.setUps, 1);
  ASSERT_EQ(items.access.Keys().size(), 3u);
  const KeyDescription& byWhen = items.access.Keys()[1];
  EXPECT_EQ(byWhen.description, "itm:bywhen");
  EXPECT_TRUE(byWhen.duplicatesAllowed);
  EXPECT_TRUE(byWhen.caseIgnored);
  ASSERT_EQ(byWhen.components.size(), 2u);
  EXPECT_EQ(byWhen.components[0].label, "ITM:WHEN");          // a date keeps its bare name
  EXPECT_EQ(byWhen.components[1].label, "UPPER(ITM:NAME)");   // text in a case-ignoring key
  EXPECT_FALSE(items.access.Keys()[kByCode].duplicatesAllowed);
}

TEST_F(FileManagerOpenTest, FileStaysOpenUntilTheLastCountedOpenIsClosed) {
  Items items;
  ASSERT_EQ(items.relate.RelationOpen(), Severity::None);
  ASSERT_EQ(items.relate.RelationOpen(), Severity::None);
  EXPECT_EQ(items.access.OpenCount(), 2);
  items.relate.RelationClose();
  EXPECT_TRUE(items.file.IsOpen());
  items.relate.RelationClose();
  EXPECT_FALSE(items.file.IsOpen());
  EXPECT_FALSE(items.access.IsOpenInStore());
  EXPECT_EQ(items.access.OpenCount(), 0);
}

TEST_F(FileManagerOpenTest, ShutdownClosesAFileStillCountedOpen) {
  Items items;
  ASSERT_EQ(items.relate.RelationOpen(), Severity::None);
  items.access.Shutdown();
  EXPECT_FALSE(items.file.IsOpen());
  EXPECT_TRUE(items.access.IsShutDown());
  EXPECT_FALSE(items.access.IsSetUp());
  EXPECT_TRUE(items.access.Keys().empty());
  items.access.Shutdown();  // a second shutdown does nothing
  EXPECT_TRUE(items.access.IsShutDown());
}

TEST_F(FileManagerOpenTest, DamagedKeysAreReportedRebuiltAndTheFileOpened) {
  {
    Items items;
    ASSERT_EQ(items.relate.RelationOpen(), Severity::None);
    ASSERT_EQ(items.Add("Alpha", "A1"), Severity::None);
  }
  ASSERT_TRUE(testing_support::ExecSql("items.db", "DROP INDEX items_BYNAME"));
  Items items;
  display_.AnswerNextMessage(Button::Ok);
  EXPECT_EQ(items.relate.RelationOpen(), Severity::None);
  ASSERT_EQ(Captions(), std::vector<std::string>{"Invalid Key"});
  EXPECT_EQ(display_.Messages()[0].request.text, "items.db key file is invalid. Key must be rebuilt.");
  items.Set(testing_support::kName, "ALPHA");
  EXPECT_EQ(items.access.FileTryFetch(kByName), Severity::None);
  EXPECT_EQ(items.Get(testing_support::kCode), "A1");
}

TEST_F(FileManagerOpenTest, FileThatCannotBeCreatedIsFatal) {
  Items items("no-such-folder/items.db");
  display_.AnswerNextMessage(Button::Ok);
  display_.AnswerNextMessage(Button::Ok);  // the halt box
  // Not on a program thread: the end of the program has nothing to end, so the raise returns.
  EXPECT_EQ(items.relate.RelationOpen(), Severity::Fatal);
  ASSERT_GE(display_.Messages().size(), 1u);
  EXPECT_EQ(display_.Messages()[0].request.caption, "File Creation Error");
  EXPECT_NE(display_.Messages()[0].request.text.find("creating no-such-folder/items.db."), std::string::npos);
  EXPECT_EQ(items.access.LastMessage(), MessageId::FileCreationError);
}

TEST_F(FileManagerOpenTest, RecordUseBeforeAnyOpenIsAUsageError) {
  Items items;
  display_.AnswerNextMessage(Button::Ok);
  display_.AnswerNextMessage(Button::Ok);  // the halt box
  EXPECT_EQ(items.access.FileInsert(), Severity::Fatal);
  ASSERT_GE(display_.Messages().size(), 1u);
  EXPECT_EQ(display_.Messages()[0].request.caption, "File Usage Error");
  EXPECT_EQ(display_.Messages()[0].request.text,
            "Attempt to use file (items.db) before it was opened" + std::string(kFatalMessageSuffix));
  EXPECT_FALSE(std::filesystem::exists("items.db"));
}

TEST_F(FileManagerOpenTest, DuplicateOnAKeyThatRefusesThemNamesTheKey) {
  Items items;
  ASSERT_EQ(items.relate.RelationOpen(), Severity::None);
  ASSERT_EQ(items.Add("Alpha", "A1"), Severity::None);
  display_.AnswerNextMessage(Button::Ok);
  EXPECT_EQ(items.Add("Beta", "a1"), Severity::Notify);  // the code key ignores case
  ASSERT_EQ(Captions(), std::vector<std::string>{"Duplicate Key Error"});
  EXPECT_EQ(display_.Messages()[0].request.text,
            "Adding this record creates a duplicate entry for the key: itm:bycode");
  EXPECT_EQ(items.Get(testing_support::kName), "Beta");  // the buffer is the caller's still
  EXPECT_EQ(testing_support::CountRows("items.db", "items"), 1);
}

}  // namespace
}  // namespace quillora
