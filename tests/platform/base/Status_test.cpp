#include "platform/base/Status.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "framework/DefaultMessages.h"
#include "platform/base/LastError.h"
#include "platform/expr/ExprErrors.h"
#include "platform/help/HelpFile.h"
#include "platform/picture/PictureErrors.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/report/PrintCode.h"
#include "platform/store/StoreError.h"
#include "platform/ui/DescriptionParser.h"

namespace quillora {
namespace {

// A code is asked for within its family only: a bare number neither makes nor
// matches a Status.
template <class T>
concept CanMakeWith = requires(T code) { Status::Error(code, std::string()); };
template <class T>
concept CanAskWith = requires(const Status& s, T code) { s.Is(code); };
static_assert(CanMakeWith<StoreCode> && CanAskWith<StoreCode> && CanAskWith<OsCode>);
static_assert(!CanMakeWith<int> && !CanAskWith<int>);

// Asks `s` whether it is the number `n` of Code's family, as a caller would
// with that family's enumerator.
template <class Code>
bool IsNumber(const Status& s, int n) {
  return s.Is(static_cast<Code>(n));
}
template <class Code>
bool HoldsFamily(const Status& s) {
  return s.CodeIn<Code>().has_value();
}

struct Probe {
  const char* name;
  StatusFamily family;
  bool (*is)(const Status&, int);
  bool (*holds)(const Status&);
};
constexpr Probe kProbes[] = {
    {"os", StatusFamily::Os, IsNumber<OsCode>, HoldsFamily<OsCode>},
    {"store", StatusFamily::Store, IsNumber<StoreCode>, HoldsFamily<StoreCode>},
    {"print", StatusFamily::Print, IsNumber<PrintCode>, HoldsFamily<PrintCode>},
    {"description", StatusFamily::Description, IsNumber<DescriptionCode>, HoldsFamily<DescriptionCode>},
    {"profile", StatusFamily::Profile, IsNumber<ProfileCode>, HoldsFamily<ProfileCode>},
    {"help", StatusFamily::Help, IsNumber<HelpCode>, HoldsFamily<HelpCode>},
    {"picture", StatusFamily::Picture, IsNumber<PictureCode>, HoldsFamily<PictureCode>},
    {"expression", StatusFamily::Expression, IsNumber<ExprCode>, HoldsFamily<ExprCode>},
    {"message block", StatusFamily::MessageBlock, IsNumber<MessageBlockCode>, HoldsFamily<MessageBlockCode>},
};

TEST(Status, ACodeMatchesOnlyItsOwnFamilyAndShowsTheNumberItAlwaysHad) {
  // Rows share numbers across families on purpose: 5 is both the store's
  // "Access Denied" and errno EIO; 1, 2 and 4 are used by several families.
  const struct {
    const char* name;
    Status made;
    StatusFamily family;
    int shown;  // the number the user sees
  } rows[] = {
      {"store Access Denied", Status::Error(StoreCode::AccessDenied, "Access Denied"), StatusFamily::Store, 5},
      {"errno EIO", Status::Error(OsCode{EIO}, "Input/output error"), StatusFamily::Os, 5},
      {"store File Not Found", Status::Error(StoreCode::FileNotFound, "File Not Found"), StatusFamily::Store, 2},
      {"errno ENOENT", Status::Error(OsCode{ENOENT}, "No such file"), StatusFamily::Os, 2},
      {"help file not found", Status::Error(HelpCode::NotFound, "no help file"), StatusFamily::Help, 2},
      {"entry refused by its picture", Status::Error(PictureCode::Refused, "too long"), StatusFamily::Picture, 2},
      {"unknown name in a filter", Status::Error(ExprCode::UnknownName, "unknown name"), StatusFamily::Expression, 2},
      {"settings file unreadable", Status::Error(ProfileCode::Unreadable, "a FIFO"), StatusFamily::Profile, 2},
      {"settings name unusable", Status::Error(ProfileCode::BadText, "line break"), StatusFamily::Profile, 1},
      {"picture unusable", Status::Error(PictureCode::Bad, "@x9"), StatusFamily::Picture, 1},
      {"filter syntax", Status::Error(ExprCode::Syntax, "expected a value"), StatusFamily::Expression, 1},
      {"message block damaged", Status::Error(MessageBlockCode::Damaged, "cut short"), StatusFamily::MessageBlock, 1},
      {"settings file read-only", Status::Error(ProfileCode::ReadOnly, "read-only"), StatusFamily::Profile, 4},
      {"help page missing", Status::Error(HelpCode::NoSuchPage, "no page"), StatusFamily::Help, 4},
      {"errno EINTR", Status::Error(OsCode{EINTR}, "Interrupted"), StatusFamily::Os, 4},
      {"store File System Error", Status::Error(StoreCode::FileSystemError, "File System Error"), StatusFamily::Store,
       90},
      {"print failed", Status::Error(PrintCode::PrintFailed, "no printer, no file"), StatusFamily::Print, 7110},
      {"no such printer", Status::Error(PrintCode::NoSuchPrinter, "no printer"), StatusFamily::Print, 7113},
      {"window description unusable", Status::Error(DescriptionCode::Bad, "line 3"), StatusFamily::Description,
       7001},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(row.made.ok());
    EXPECT_EQ(row.made.family(), row.family);
    for (const Probe& probe : kProbes) {
      const bool own = probe.family == row.family;
      EXPECT_EQ(probe.is(row.made, row.shown), own) << "asked as " << probe.name << " " << row.shown;
      EXPECT_EQ(probe.holds(row.made), own) << "asked as " << probe.name;
    }

    // The number reaches the user unchanged, through the per-thread error
    // status as on screen.
    EXPECT_EQ(row.made.shownCode(), row.shown);
    SetLastError(row.made);
    EXPECT_EQ(LastError().code, row.shown);
    EXPECT_EQ(LastError().text, row.made.text());
    EXPECT_EQ(LastError().storeCode, std::to_string(row.shown));
    SetLastError(row.made, "14", "the store's own text");
    EXPECT_EQ(LastError().code, row.shown);
    EXPECT_EQ(LastError().storeCode, "14");
  }
  ClearLastError();
}

TEST(Status, CodeZeroIsSuccessInEveryFamilyAndMatchesNoCode) {
  const Status none = Status::Error(StoreCode::None, "");
  EXPECT_TRUE(none.ok());
  EXPECT_EQ(none.family(), StatusFamily::None);
  EXPECT_EQ(none.shownCode(), 0);
  EXPECT_FALSE(none.Is(StoreCode::None));
  EXPECT_EQ(none.CodeIn<StoreCode>(), std::nullopt);
  EXPECT_TRUE(Status::Error(OsCode{0}, "").ok());
  EXPECT_FALSE(Status::Ok().Is(OsCode{0}));
}

}  // namespace
}  // namespace quillora
