// The built-in message block and the filling of placeholders.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ErrorReporterTestBlock.h"
#include "framework/DefaultMessages.h"
#include "framework/MessagePlaceholders.h"
#include "support/CodePrinters.h"

namespace quillora {
namespace {

using testing_support::PackMessages;
using testing_support::TestId;
using testing_support::TestMessage;

struct ExpectedMessage {
  MessageId id;
  Severity severity;
  const char* title;
  const char* text;
};

// The messages the program's own code raises, exactly as they must read.
const ExpectedMessage kRaisedMessages[] = {
    {MessageId::RecordRetrievalError, Severity::Notify, "Record Retrieval Error",
     "Error: (%ErrorText) attempting to access a record from the %File file.  Returning to previous window."},
    {MessageId::AccessDenied, Severity::Notify, "Access Denied",
     "Could not get write access to %File so trying read-only."},
    {MessageId::RecordInsertError, Severity::Notify, "Record Insert Error",
     "An error was experienced during the creation of a record.|File: %File|Error: %ErrorText."},
    {MessageId::ChangedByAnotherStation, Severity::Notify, "Record Was Not Updated",
     "This record was changed by another station."},
    {MessageId::ChangedByAnotherStationRecall, Severity::Notify, "Record Was Not Updated",
     "This record was changed by another station. Those changes will now be displayed. Use the Ditto Button "
     "or Ctrl+H to recall your changes."},
    {MessageId::ChangedOrDeletedByAnotherStation, Severity::Notify, "Record Retrieval Error",
     "This record was changed or deleted by another station.|Error: (%ErrorText) attempting to access a "
     "record from the %File file."},
    {MessageId::ConfirmDelete, Severity::User, "Confirm Delete",
     "Are you sure you want to delete the highlighted record?"},
    {MessageId::FileCreationError, Severity::Fatal, "File Creation Error",
     "Error: (%ErrorText) creating %File."},
    {MessageId::RecordNotDeleted, Severity::Notify, "Record was not deleted",
     "An error (%ErrorText) was experienced when deleting a record from the %File file."},
    {MessageId::DuplicateKey, Severity::Notify, "Duplicate Key Error",
     "Adding this record creates a duplicate entry for the key: %Message"},
    {MessageId::FormCannotInsert, Severity::Notify, "Invalid Request",
     "This form cannot be used to insert a record"},
    {MessageId::TransactionCancelled, Severity::Notify, "Transaction cancelled",
     "Error: (%ErrorText) attempting to frame the transaction on %File."},
    {MessageId::NoRecords, Severity::Notify, "No Records", "There are no records available to process."},
    {MessageId::FileOpenError, Severity::Fatal, "File Access Error",
     "File %File could not be opened.  Error: %ErrorText."},
    {MessageId::RecordNotUpdated, Severity::Notify, "Record was not updated",
     "An error (%ErrorText) was experienced when making changes to the %File file."},
    {MessageId::KeyNotBuilt, Severity::Fatal, "Key was not built",
     "Error: (%ErrorText) repairing key for %File."},
    {MessageId::InvalidKey, Severity::Notify, "Invalid Key",
     "%File key file is invalid. Key must be rebuilt."},
    {MessageId::RecordDeleteError, Severity::User, "Record Delete Error",
     "An error was experienced deleting this record. Do you want to try to delete it again?"},
    {MessageId::RecordUpdateError, Severity::User, "Record Update Error",
     "An error was experienced changing this record. Do you want to try to save again?"},
    {MessageId::SaveRecord, Severity::User, "Save Record", "Do you want to save the changes to this record?"},
    {MessageId::FileUsageError, Severity::Program, "File Usage Error",
     "Attempt to use file (%File) before it was opened"},
    {MessageId::ViewOpenError, Severity::Notify, "View Open Error",
     "Error: (%ErrorText) attempting to open the current VIEW. Filter and Range Limits ignored."},
    {MessageId::UnsupportedQbeColumn, Severity::Notify, "Unsupported QBE Column",
     "The saved QBE column, %Field is not supported. It will be dropped from the query."},
};

// The rest of the table, by id and title.
const std::pair<MessageId, const char*> kOtherTitles[] = {
    {MessageId::RecordAdded, "Record Added"},
    {MessageId::AddNewRecord, "Add New Record?"},
    {MessageId::FileReadError, "File Access Error"},
    {MessageId::ChangesWillBeLost, "Changes will be lost!"},
    {MessageId::FormCannotChange, "Invalid Request"},
    {MessageId::FieldContentsError, "Field contents error"},
    {MessageId::ValueNotOffered, "Value Error"},
    {MessageId::ValueBelowRange, "Range Error"},
    {MessageId::ValueAboveRange, "Range Error"},
    {MessageId::ValueOutsideRange, "Range Error"},
    {MessageId::FileLoadError, "File Load Error"},
    {MessageId::PageNotConverted, "WMF Parser Error"},
    {MessageId::PageRecordNotConvertible, "WMF Parser Error"},
    {MessageId::PageDrawingIncomplete, "WMF Parser Error"},
    {MessageId::PageDrawingTooLarge, "WMF Parser Error"},
    {MessageId::PageNotADrawing, "WMF Parser Error"},
    {MessageId::ProcedureNotDefined, "Procedure not defined"},
    {MessageId::ReferencedRecordNotDeleted, "Referential Integrity Delete Error"},
    {MessageId::ReferencedRecordNotChanged, "Referential Integrity Update Error"},
    {MessageId::AutoIncrementError, "Auto Increment Error"},
    {MessageId::RecordHeldByAnotherStation, "Record not read"},
    {MessageId::BeginningOfFile, "Beginning of File Error"},
    {MessageId::EndOfFile, "End of File Error"},
    {MessageId::FormCannotDelete, "Invalid Request"},
    {MessageId::MailNotSent, "SMTP Error"},
    {MessageId::ArticleNotPosted, "NNTP Error"},
    {MessageId::NetworkConnectionFailed, "Winsock Error"},
    {MessageId::ReportCommentNotSaved, "Report Writer Error"},
    {MessageId::ReportCommentNotRead, "Report Writer Error"},
};

const ErrorEntry* FindEntry(const std::vector<ErrorEntry>& table, MessageId id) {
  for (const ErrorEntry& e : table)
    if (e.id == id) return &e;
  return nullptr;
}

// The number each message is stored under, which the help pages and the
// users know it by: it never changes. The switch names every MessageId (one
// left out does not compile, nor do two of one number).
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
int StoredNumber(MessageId id) {
  switch (id) {
    case MessageId::RecordRetrievalError: return 1;
    case MessageId::AccessDenied: return 2;
    case MessageId::RecordAdded: return 3;
    case MessageId::RecordInsertError: return 4;
    case MessageId::AddNewRecord: return 5;
    case MessageId::FileReadError: return 6;
    case MessageId::ChangedByAnotherStation: return 7;
    case MessageId::ChangedByAnotherStationRecall: return 8;
    case MessageId::ChangedOrDeletedByAnotherStation: return 9;
    case MessageId::ChangesWillBeLost: return 10;
    case MessageId::ConfirmDelete: return 11;
    case MessageId::FileCreationError: return 12;
    case MessageId::RecordNotDeleted: return 13;
    case MessageId::FormCannotChange: return 14;
    case MessageId::DuplicateKey: return 15;
    case MessageId::FieldContentsError: return 16;
    case MessageId::ValueNotOffered: return 17;
    case MessageId::ValueBelowRange: return 18;
    case MessageId::ValueAboveRange: return 19;
    case MessageId::ValueOutsideRange: return 20;
    case MessageId::FileLoadError: return 21;
    case MessageId::PageNotConverted: return 22;
    case MessageId::FormCannotInsert: return 23;
    case MessageId::TransactionCancelled: return 24;
    case MessageId::NoRecords: return 25;
    case MessageId::FileOpenError: return 26;
    case MessageId::ProcedureNotDefined: return 27;
    case MessageId::RecordNotUpdated: return 28;
    case MessageId::KeyNotBuilt: return 29;
    case MessageId::InvalidKey: return 30;
    case MessageId::RecordHeldByAnotherStation: return 31;
    case MessageId::ReferencedRecordNotDeleted: return 33;
    case MessageId::ReferencedRecordNotChanged: return 34;
    case MessageId::AutoIncrementError: return 35;
    case MessageId::RecordDeleteError: return 36;
    case MessageId::RecordUpdateError: return 37;
    case MessageId::SaveRecord: return 38;
    case MessageId::BeginningOfFile: return 39;
    case MessageId::EndOfFile: return 40;
    case MessageId::FormCannotDelete: return 41;
    case MessageId::FileUsageError: return 42;
    case MessageId::ViewOpenError: return 43;
    case MessageId::UnsupportedQbeColumn: return 44;
    case MessageId::MailNotSent: return 45;
    case MessageId::ArticleNotPosted: return 46;
    case MessageId::NetworkConnectionFailed: return 47;
    case MessageId::PageRecordNotConvertible: return 48;
    case MessageId::PageDrawingIncomplete: return 49;
    case MessageId::PageDrawingTooLarge: return 50;
    case MessageId::PageNotADrawing: return 51;
    case MessageId::ReportCommentNotSaved: return 52;
    case MessageId::ReportCommentNotRead: return 53;
  }
  return 0;  // no MessageId has this number
}
#pragma GCC diagnostic pop

TEST(DefaultMessageBlock, HoldsAnEntryForEveryMessageIdAndForNoOtherNumber) {
  auto decoded = DecodeMessageBlock(DefaultMessageBlock());
  ASSERT_TRUE(decoded.ok()) << decoded.status().text();
  for (int number = 0; number <= 0xFFFF; ++number) {
    const MessageId id = TestId(static_cast<std::uint16_t>(number));
    const int named = StoredNumber(id);
    if (named != 0) {
      EXPECT_EQ(named, number) << "a MessageId has changed its number";
    }
    EXPECT_EQ(FindEntry(decoded.value(), id) != nullptr, named != 0) << id;
  }
}

TEST(DefaultMessageBlock, DecodesToFiftyTwoEntriesWithTheProgramsTexts) {
  auto decoded = DecodeMessageBlock(DefaultMessageBlock());
  ASSERT_TRUE(decoded.ok()) << decoded.status().text();
  const std::vector<ErrorEntry>& table = decoded.value();
  ASSERT_EQ(table.size(), 52u);

  std::set<MessageId> ids;
  for (const ErrorEntry& e : table) {
    EXPECT_TRUE(ids.insert(e.id).second) << "id " << e.id << " twice";
    EXPECT_FALSE(e.title.empty()) << e.id;
    EXPECT_FALSE(e.text.empty()) << e.id;
    EXPECT_TRUE(e.category.empty()) << e.id;
  }
  for (const ExpectedMessage& m : kRaisedMessages) {
    const ErrorEntry* e = FindEntry(table, m.id);
    ASSERT_NE(e, nullptr) << m.id;
    EXPECT_EQ(e->severity, m.severity) << m.id;
    EXPECT_EQ(e->title, m.title) << m.id;
    EXPECT_EQ(e->text, m.text) << m.id;
  }
  for (const auto& [id, title] : kOtherTitles) {
    const ErrorEntry* e = FindEntry(table, id);
    ASSERT_NE(e, nullptr) << id;
    EXPECT_EQ(e->title, title) << id;
  }
  EXPECT_EQ(std::size(kRaisedMessages) + std::size(kOtherTitles), 52u);
}

TEST(DefaultMessageBlock, IsPackedLittleEndianWithLengthPrefixedTexts) {
  auto block = DefaultMessageBlock();
  ASSERT_GE(block.size(), 2u + 2 + 1 + 1 + 22 + 1);
  EXPECT_EQ(block[0], 52);  // count, low byte first
  EXPECT_EQ(block[1], 0);
  // First entry: id 1, severity 5, then the title "Record Retrieval Error".
  EXPECT_EQ(block[2], 1);
  EXPECT_EQ(block[3], 0);
  EXPECT_EQ(block[4], 5);
  EXPECT_EQ(block[5], 22);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[6]), 22), "Record Retrieval Error");
  EXPECT_EQ(block[28], std::string(kRaisedMessages[0].text).size());
}

TEST(DecodeMessageBlock, ReadsIdsAboveOneByteAndRefusesBrokenBlocks) {
  auto good = PackMessages({{0x1234, 3, "T", "text"}, {7, 5, "", ""}});
  auto decoded = DecodeMessageBlock(good);
  ASSERT_TRUE(decoded.ok());
  ASSERT_EQ(decoded.value().size(), 2u);
  EXPECT_EQ(decoded.value()[0].id, TestId(0x1234));
  EXPECT_EQ(decoded.value()[0].text, "text");
  EXPECT_EQ(decoded.value()[1].title, "");

  // Every shortened block and one with a stray byte fail instead of yielding a partial table.
  for (std::size_t length = 0; length < good.size(); ++length) {
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_FALSE(DecodeMessageBlock(cut).ok()) << "length " << length;
  }
  auto longer = good;
  longer.push_back(0);
  EXPECT_FALSE(DecodeMessageBlock(longer).ok());
}

TEST(DecodeMessageBlock, ReadsASeverityByteNoSeverityNamesAsFatal) {
  struct Case {
    std::uint8_t stored;
    Severity read;
  };
  const Case cases[] = {
      {0, Severity::None},    {1, Severity::User},   {2, Severity::Program}, {3, Severity::Fatal},
      {4, Severity::Cancel},  {5, Severity::Notify}, {6, Severity::Fatal},   {128, Severity::Fatal},
      {255, Severity::Fatal},
  };
  std::vector<TestMessage> messages;
  for (const Case& c : cases) messages.push_back({c.stored, c.stored, "T", "text"});
  auto decoded = DecodeMessageBlock(PackMessages(messages));
  ASSERT_TRUE(decoded.ok()) << decoded.status().text();
  ASSERT_EQ(decoded.value().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(decoded.value()[i].severity, cases[i].read) << "byte " << static_cast<int>(cases[i].stored);
}

ErrorStatus SampleStatus() {
  ErrorStatus s;
  s.fieldName = "SNO:TOPIC";
  s.fileName = "QVX\\!notes";
  s.keyName = "SNO:MAINKEY";
  s.messageText = "the message";
  s.savedError = "Access Denied";
  s.savedErrorCode = 5;
  s.savedFileError = "database is locked";
  s.savedFileErrorCode = "517";
  return s;
}

struct FillCase {
  const char* name;
  std::string message;
  void (*adjust)(ErrorStatus&);
  std::string expected;
};

TEST(FillPlaceholders, ReplacesEachPlaceholderInOrderLongestFirst) {
  auto none = [](ErrorStatus&) {};
  const FillCase cases[] = {
      {"file family", "%FileErrorCode/%FileError/%File", none, "517/database is locked/QVX\\!notes"},
      {"file family reversed", "%File/%FileError/%FileErrorCode", none, "QVX\\!notes/database is locked/517"},
      {"error family", "%ErrorCode|%ErrorText|%Error", none, "5|Access Denied (5)|Access Denied"},
      {"names", "%Key %Field %Message", none, "SNO:MAINKEY SNO:TOPIC the message"},
      {"every occurrence", "%File+%File+%File", none, "QVX\\!notes+QVX\\!notes+QVX\\!notes"},
      {"procedure and blank category", "[%Procedure][%Category]", none, "[UpdateSNotes][]"},
      {"previous text stays unfilled", "Was: %Previous", none, "Was: Error on %File"},
      {"store's own text for code 90", "%ErrorText",
       [](ErrorStatus& s) { s.savedErrorCode = 90; }, "database is locked (517)"},
      {"store's own text for code 100", "%ErrorText",
       [](ErrorStatus& s) { s.savedErrorCode = 100; }, "database is locked (517)"},
      {"runtime text for other codes", "%ErrorText",
       [](ErrorStatus& s) { s.savedErrorCode = 89; }, "Access Denied (89)"},
      {"inserted value not searched for the same placeholder", "<%File>",
       [](ErrorStatus& s) { s.fileName = "%File%File"; }, "<%File%File>"},
      {"inserted value holding an earlier placeholder stays", "<%Message>",
       [](ErrorStatus& s) { s.messageText = "%File"; }, "<%File>"},
      {"inserted value holding a later placeholder is filled", "<%File>",
       [](ErrorStatus& s) { s.fileName = "%Key"; }, "<SNO:MAINKEY>"},
      {"unknown placeholder left alone", "%Files %Nothing", none, "QVX\\!notess %Nothing"},
      {"empty values", "[%File][%ErrorText]",
       [](ErrorStatus& s) {
         s.fileName.clear();
         s.savedError.clear();
         s.savedErrorCode = 0;
       },
       "[][ (0)]"},
  };
  for (const FillCase& c : cases) {
    ErrorStatus s = SampleStatus();
    c.adjust(s);
    EXPECT_EQ(FillPlaceholders(c.message, s, "UpdateSNotes", "Error on %File"), c.expected) << c.name;
  }
}

TEST(FillPlaceholders, KeepsTheWorkingTextWithin1999Characters) {
  ErrorStatus s = SampleStatus();
  s.fileName = std::string(254, 'f');

  // A long value near the end is cut at the limit.
  std::string filled = FillPlaceholders(std::string(1990, 'x') + "%File", s, "", "");
  EXPECT_EQ(filled, std::string(1990, 'x') + std::string(9, 'f'));

  // The message itself is cut first: a placeholder across the limit is no placeholder.
  filled = FillPlaceholders(std::string(1995, 'x') + "%File", s, "", "");
  EXPECT_EQ(filled, std::string(1995, 'x') + "%Fil");

  // What lay beyond the limit does not come back when a value is shorter than its placeholder.
  filled = FillPlaceholders("%FileErrorCode" + std::string(1990, 'x') + "END", s, "", "");
  EXPECT_EQ(filled, "517" + std::string(1985, 'x'));

  // Values that push the text past the limit in every occurrence.
  std::string many;
  for (int i = 0; i < 20; ++i) many += "%File";
  EXPECT_EQ(FillPlaceholders(many, s, "", "").size(), kFilledTextLimit);
}

}  // namespace
}  // namespace quillora
