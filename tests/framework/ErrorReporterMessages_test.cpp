// The built-in message block and the filling of placeholders.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ErrorReporterTestBlock.h"
#include "framework/DefaultMessages.h"
#include "framework/MessagePlaceholders.h"

namespace quillora {
namespace {

using testing_support::PackMessages;

struct ExpectedMessage {
  std::int32_t id;
  int severity;
  const char* title;
  const char* text;
};

// The messages the program's own code raises, exactly as they must read.
const ExpectedMessage kRaisedMessages[] = {
    {1, 5, "Record Retrieval Error",
     "Error: (%ErrorText) attempting to access a record from the %File file.  Returning to previous window."},
    {2, 5, "Access Denied", "Could not get write access to %File so trying read-only."},
    {4, 5, "Record Insert Error",
     "An error was experienced during the creation of a record.|File: %File|Error: %ErrorText."},
    {7, 5, "Record Was Not Updated", "This record was changed by another station."},
    {8, 5, "Record Was Not Updated",
     "This record was changed by another station. Those changes will now be displayed. Use the Ditto Button "
     "or Ctrl+H to recall your changes."},
    {9, 5, "Record Retrieval Error",
     "This record was changed or deleted by another station.|Error: (%ErrorText) attempting to access a "
     "record from the %File file."},
    {11, 1, "Confirm Delete", "Are you sure you want to delete the highlighted record?"},
    {12, 3, "File Creation Error", "Error: (%ErrorText) creating %File."},
    {13, 5, "Record was not deleted",
     "An error (%ErrorText) was experienced when deleting a record from the %File file."},
    {15, 5, "Duplicate Key Error", "Adding this record creates a duplicate entry for the key: %Message"},
    {23, 5, "Invalid Request", "This form cannot be used to insert a record"},
    {24, 5, "Transaction cancelled", "Error: (%ErrorText) attempting to frame the transaction on %File."},
    {25, 5, "No Records", "There are no records available to process."},
    {26, 3, "File Access Error", "File %File could not be opened.  Error: %ErrorText."},
    {28, 5, "Record was not updated",
     "An error (%ErrorText) was experienced when making changes to the %File file."},
    {29, 3, "Key was not built", "Error: (%ErrorText) repairing key for %File."},
    {30, 5, "Invalid Key", "%File key file is invalid. Key must be rebuilt."},
    {36, 1, "Record Delete Error",
     "An error was experienced deleting this record. Do you want to try to delete it again?"},
    {37, 1, "Record Update Error",
     "An error was experienced changing this record. Do you want to try to save again?"},
    {38, 1, "Save Record", "Do you want to save the changes to this record?"},
    {42, 2, "File Usage Error", "Attempt to use file (%File) before it was opened"},
    {43, 5, "View Open Error",
     "Error: (%ErrorText) attempting to open the current VIEW. Filter and Range Limits ignored."},
    {44, 5, "Unsupported QBE Column",
     "The saved QBE column, %Field is not supported. It will be dropped from the query."},
};

// The rest of the table, by id and title.
const std::pair<std::int32_t, const char*> kOtherTitles[] = {
    {3, "Record Added"}, {5, "Add New Record?"}, {6, "File Access Error"}, {10, "Changes will be lost!"},
    {14, "Invalid Request"}, {16, "Field contents error"}, {17, "Value Error"}, {18, "Range Error"},
    {19, "Range Error"}, {20, "Range Error"}, {21, "File Load Error"}, {22, "WMF Parser Error"},
    {48, "WMF Parser Error"}, {49, "WMF Parser Error"}, {50, "WMF Parser Error"}, {51, "WMF Parser Error"},
    {27, "Procedure not defined"}, {33, "Referential Integrity Delete Error"},
    {34, "Referential Integrity Update Error"}, {35, "Auto Increment Error"}, {31, "Record not read"},
    {39, "Beginning of File Error"}, {40, "End of File Error"}, {41, "Invalid Request"}, {45, "SMTP Error"},
    {46, "NNTP Error"}, {47, "Winsock Error"}, {52, "Report Writer Error"}, {53, "Report Writer Error"},
};

const ErrorEntry* FindEntry(const std::vector<ErrorEntry>& table, std::int32_t id) {
  for (const ErrorEntry& e : table)
    if (e.ID == id) return &e;
  return nullptr;
}

TEST(DefaultMessageBlock, DecodesToFiftyTwoEntriesWithTheProgramsTexts) {
  auto decoded = DecodeMessageBlock(DefaultMessageBlock());
  ASSERT_TRUE(decoded.ok()) << decoded.status().text();
  const std::vector<ErrorEntry>& table = decoded.value();
  ASSERT_EQ(table.size(), 52u);

  std::set<std::int32_t> ids;
  for (const ErrorEntry& e : table) {
    EXPECT_TRUE(ids.insert(e.ID).second) << "id " << e.ID << " twice";
    EXPECT_FALSE(e.TITLE.empty()) << e.ID;
    EXPECT_FALSE(e.MESSAGE.empty()) << e.ID;
    EXPECT_TRUE(e.CATEGORY.empty()) << e.ID;
  }
  for (const ExpectedMessage& m : kRaisedMessages) {
    const ErrorEntry* e = FindEntry(table, m.id);
    ASSERT_NE(e, nullptr) << m.id;
    EXPECT_EQ(e->FATALITY, m.severity) << m.id;
    EXPECT_EQ(e->TITLE, m.title) << m.id;
    EXPECT_EQ(e->MESSAGE, m.text) << m.id;
  }
  for (const auto& [id, title] : kOtherTitles) {
    const ErrorEntry* e = FindEntry(table, id);
    ASSERT_NE(e, nullptr) << id;
    EXPECT_EQ(e->TITLE, title) << id;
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
  EXPECT_EQ(decoded.value()[0].ID, 0x1234);
  EXPECT_EQ(decoded.value()[0].MESSAGE, "text");
  EXPECT_EQ(decoded.value()[1].TITLE, "");

  // Every shortened block and one with a stray byte fail instead of yielding a partial table.
  for (std::size_t length = 0; length < good.size(); ++length) {
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_FALSE(DecodeMessageBlock(cut).ok()) << "length " << length;
  }
  auto longer = good;
  longer.push_back(0);
  EXPECT_FALSE(DecodeMessageBlock(longer).ok());
}

ErrorStatus SampleStatus() {
  ErrorStatus s;
  s.FIELDNAME = "SNO:TOPIC";
  s.FILENAME = "QVX\\!notes";
  s.KEYNAME = "SNO:MAINKEY";
  s.MESSAGETEXT = "the message";
  s.SAVEERROR = "Access Denied";
  s.SAVEERRORCODE = 5;
  s.SAVEFILEERROR = "database is locked";
  s.SAVEFILEERRORCODE = "517";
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
       [](ErrorStatus& s) { s.SAVEERRORCODE = 90; }, "database is locked (517)"},
      {"store's own text for code 100", "%ErrorText",
       [](ErrorStatus& s) { s.SAVEERRORCODE = 100; }, "database is locked (517)"},
      {"runtime text for other codes", "%ErrorText",
       [](ErrorStatus& s) { s.SAVEERRORCODE = 89; }, "Access Denied (89)"},
      {"inserted value not searched for the same placeholder", "<%File>",
       [](ErrorStatus& s) { s.FILENAME = "%File%File"; }, "<%File%File>"},
      {"inserted value holding an earlier placeholder stays", "<%Message>",
       [](ErrorStatus& s) { s.MESSAGETEXT = "%File"; }, "<%File>"},
      {"inserted value holding a later placeholder is filled", "<%File>",
       [](ErrorStatus& s) { s.FILENAME = "%Key"; }, "<SNO:MAINKEY>"},
      {"unknown placeholder left alone", "%Files %Nothing", none, "QVX\\!notess %Nothing"},
      {"empty values", "[%File][%ErrorText]",
       [](ErrorStatus& s) {
         s.FILENAME.clear();
         s.SAVEERROR.clear();
         s.SAVEERRORCODE = 0;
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
  s.FILENAME = std::string(254, 'f');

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
