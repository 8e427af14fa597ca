#include "framework/RecordProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/ErrorReporter.h"
#include "framework/ErrorStatus.h"
#include "framework/ItemsFile.h"
#include "framework/KeyScale.h"
#include "framework/RecordNames.h"
#include "platform/base/Date.h"
#include "platform/base/LastError.h"
#include "support/doubles/ScriptedDisplay.h"
#include "platform/expr/NameTable.h"
#include "platform/store/RecordFields.h"
#include "platform/store/RecordView.h"
#include "platform/store/StoreError.h"
#include "platform/ui/WindowBuilder.h"
#include "support/CodePrinters.h"
#include "support/TempDir.h"
#include "support/ScopedServices.h"

namespace quillora {
namespace {

using testing_support::Items;
using testing_support::ItemsLayout;
using testing_support::kByName;
using testing_support::kByWhen;
using testing_support::kCode;
using testing_support::kName;
using testing_support::kWhen;

const DayNumber kDay = DayFromDate(2009, 3, 20);

class RecordProcessorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services_.Install({.display = &display_});
    ClearLastError();
    ThreadErrorStatus() = ErrorStatus{};
    ASSERT_TRUE(AppErrorReporter().ErrorInit().ok());
    AppErrorReporter().ErrorTrackProcedure("ItemsReport");
    ASSERT_EQ(items_.relate.RelationOpen(), Severity::None);
    Add("O'Brien", kDay, "1");
    Add("o'brien   ", kDay, "2");
    Add("O'Brien", kDay + 1, "3");
    Add("O'Briens", kDay, "4");
    Add("Other", kDay, "5");
    AddRecordNames(names_, ItemsLayout(), "ITM", items_.buffer.data());
    Result<std::unique_ptr<Window>> built = BuildWindow("ReportProgress");
    ASSERT_TRUE(built.ok());
    window_ = std::move(built.value());
    step_.KeyScaleInit(KeyScaleUpper | KeyScaleDigits);
    process_.ProcessInit(view_, items_.relate, names_, *window_, 3, kName, &step_, &progress_);
  }
  void TearDown() override {
    process_.ProcessShutdown();
    items_.relate.RelationClose();
    AppErrorReporter().ErrorTrackProcedure();
    services_.Restore();
  }
  void Add(std::string_view name, DayNumber when, std::string_view code) {
    ClearRecord(items_.buffer.data(), ItemsLayout());
    items_.Set(kName, name);
    WriteDate(items_.buffer.data(), ItemsLayout().fields()[kWhen], when);
    items_.Set(kCode, code);
    ASSERT_EQ(items_.access.FileInsert(), Severity::None);
  }
  // The codes of the records the process reads, in order.
  std::vector<std::string> ReadAll() {
    std::vector<std::string> codes;
    while (process_.ProcessNext() == Severity::None) codes.push_back(items_.Get(kCode));
    return codes;
  }

  testing::ScopedWorkingDir dir_;
  ScriptedDisplay display_;
  testing::ScopedServices services_;
  Items items_;
  RecordView view_{items_.file};
  NameTable names_;
  std::unique_ptr<Window> window_;
  KeyScale step_;
  std::int32_t progress_ = 0;
  RecordProcessor process_;
};

TEST_F(RecordProcessorTest, TheRangeOfTheRecordInTheBufferIsWrittenIntoTheFilterAheadOfTheOrdersFilters) {
  process_.ViewDefineOrder(kByWhen);  // WHEN, NAME
  ClearRecord(items_.buffer.data(), ItemsLayout());
  items_.Set(kName, "O'Brien");
  WriteDate(items_.buffer.data(), ItemsLayout().fields()[kWhen], kDay);
  process_.ViewLimitToField(kName);
  EXPECT_EQ(process_.ProcessFilterText(),
            "ITM:WHEN = " + std::to_string(kDay) + " AND UPPER(ITM:NAME) = UPPER('O''Brien')");
  ASSERT_TRUE(process_.ProcessReset().ok());
  EXPECT_EQ(ReadAll(), (std::vector<std::string>{"1", "2"})) << "case and trailing blanks ignored";

  process_.ViewSetFilter("ITM:CODE <> '1'");
  EXPECT_EQ(process_.ProcessFilterText(), "ITM:WHEN = " + std::to_string(kDay) +
                                              " AND UPPER(ITM:NAME) = UPPER('O''Brien') AND (ITM:CODE <> '1')");
  ASSERT_TRUE(process_.ProcessReset().ok());
  EXPECT_EQ(process_.RecordsRead(), 0);
  EXPECT_EQ(ReadAll(), (std::vector<std::string>{"2"}));
  EXPECT_EQ(process_.RecordsRead(), 1);
}

TEST_F(RecordProcessorTest, ARangeIsTakenOnlyOnAFieldOfTheOrdersKey) {
  process_.ViewDefineOrder(kByName);
  items_.Set(kName, "Other");
  process_.ViewLimitToField(kCode);
  EXPECT_EQ(process_.ProcessFilterText(), "");
  ASSERT_TRUE(process_.ProcessReset().ok());
  EXPECT_EQ(ReadAll().size(), 5u);
}

TEST_F(RecordProcessorTest, AnUnusableFilterIsReportedAndTheViewReadsWithoutIt) {
  process_.ViewDefineOrder(kByName);
  process_.ViewSetFilter("ITM:CODE = ");
  EXPECT_EQ(process_.ProcessFilterText(), "(ITM:CODE = )");
  EXPECT_FALSE(process_.ProcessReset().ok());
  EXPECT_EQ(ReadAll().size(), 5u);
}

TEST_F(RecordProcessorTest, ARangeValueTheStoreCannotTakeIsReportedForViewOpenError) {
  process_.ViewDefineOrder(kByWhen);
  ClearRecord(items_.buffer.data(), ItemsLayout());
  items_.Set(kName, "O'Brien");
  // 1 January of the year 10000: no stored record holds such a date.
  unsigned char* when =
      reinterpret_cast<unsigned char*>(items_.buffer.data() + ItemsLayout().fields()[kWhen].offset);
  when[0] = 1;
  when[1] = 1;
  when[2] = 10000 & 0xFF;
  when[3] = 10000 >> 8;
  process_.ViewLimitToField(kName);
  const Status reset = process_.ProcessReset();
  EXPECT_FALSE(reset.ok());
  EXPECT_EQ(reset.CodeIn<StoreCode>(), StoreCode::FileSystemError);
}

TEST_F(RecordProcessorTest, TheViewKeepsNoFilterOrRangeOfAProcessThatShutDown) {
  process_.ViewDefineOrder(kByWhen);
  items_.Set(kName, "Other");
  WriteDate(items_.buffer.data(), ItemsLayout().fields()[kWhen], kDay);
  process_.ViewLimitToField(kName);
  process_.ViewSetFilter("ITM:CODE = '5'");
  ASSERT_TRUE(process_.ProcessReset().ok());
  EXPECT_EQ(ReadAll(), std::vector<std::string>{"5"});
  process_.ProcessShutdown();
  view_.SetToFirst();
  int rows = 0;
  while (view_.Next().ok()) ++rows;
  EXPECT_EQ(rows, 5);
}

}  // namespace
}  // namespace quillora
