#include "framework/DefaultMessages.h"

#include <array>
#include <string>
#include <string_view>

namespace quillora {

namespace {

struct MessageSource {
  std::uint16_t id;
  std::uint8_t severity;
  std::string_view title;
  std::string_view text;
};

// The messages in block order. Severities: 1 question, 2/3 fatal, 5 notify.
// The ones after the first group belong to features this program does not use
// and are never raised by it; they keep the table complete.
constexpr MessageSource kMessages[] = {
    {1, 5, "Record Retrieval Error",
     "Error: (%ErrorText) attempting to access a record from the %File file.  Returning to previous window."},
    {2, 5, "Access Denied", "Could not get write access to %File so trying read-only."},
    {3, 5, "Record Added", "The record was added to the %File file."},
    {4, 5, "Record Insert Error",
     "An error was experienced during the creation of a record.|File: %File|Error: %ErrorText."},
    {5, 1, "Add New Record?",
     "No record matches the value entered for %Field. Do you want to add a new record?"},
    {6, 3, "File Access Error", "File %File could not be read.  Error: %ErrorText."},
    {7, 5, "Record Was Not Updated", "This record was changed by another station."},
    {8, 5, "Record Was Not Updated",
     "This record was changed by another station. Those changes will now be displayed. Use the Ditto "
     "Button or Ctrl+H to recall your changes."},
    {9, 5, "Record Retrieval Error",
     "This record was changed or deleted by another station.|Error: (%ErrorText) attempting to access a "
     "record from the %File file."},
    {10, 1, "Changes will be lost!",
     "The changes to this record have not been saved. Do you want to leave without saving them?"},
    {11, 1, "Confirm Delete", "Are you sure you want to delete the highlighted record?"},
    {12, 3, "File Creation Error", "Error: (%ErrorText) creating %File."},
    {13, 5, "Record was not deleted",
     "An error (%ErrorText) was experienced when deleting a record from the %File file."},
    {14, 5, "Invalid Request", "This form cannot be used to change a record"},
    {15, 5, "Duplicate Key Error", "Adding this record creates a duplicate entry for the key: %Message"},
    {16, 5, "Field contents error", "The value entered in %Field is not allowed: %Message"},
    {17, 5, "Value Error", "%Field must be one of the values offered."},
    {18, 5, "Range Error", "%Field must be at least %Message."},
    {19, 5, "Range Error", "%Field must be at most %Message."},
    {20, 5, "Range Error", "%Field must lie between %Message."},
    {21, 5, "File Load Error", "The %File file could not be loaded.  Error: %ErrorText."},
    {22, 5, "WMF Parser Error", "The report page could not be converted: %Message"},
    {23, 5, "Invalid Request", "This form cannot be used to insert a record"},
    {24, 5, "Transaction cancelled", "Error: (%ErrorText) attempting to frame the transaction on %File."},
    {25, 5, "No Records", "There are no records available to process."},
    {26, 3, "File Access Error", "File %File could not be opened.  Error: %ErrorText."},
    {27, 5, "Procedure not defined", "The procedure %Message is not part of this program."},
    {28, 5, "Record was not updated",
     "An error (%ErrorText) was experienced when making changes to the %File file."},
    {29, 3, "Key was not built", "Error: (%ErrorText) repairing key for %File."},
    {30, 5, "Invalid Key", "%File key file is invalid. Key must be rebuilt."},
    {31, 5, "Record not read",
     "The record could not be read from %File because another station holds it.  Error: %ErrorText."},
    {33, 5, "Referential Integrity Delete Error",
     "This record cannot be deleted while records in %File refer to it."},
    {34, 5, "Referential Integrity Update Error",
     "This record cannot be changed while records in %File refer to it."},
    {35, 5, "Auto Increment Error",
     "No new number could be made for the %Key key of %File.  Error: %ErrorText."},
    {36, 1, "Record Delete Error",
     "An error was experienced deleting this record. Do you want to try to delete it again?"},
    {37, 1, "Record Update Error",
     "An error was experienced changing this record. Do you want to try to save again?"},
    {38, 1, "Save Record", "Do you want to save the changes to this record?"},
    {39, 5, "Beginning of File Error", "The first record of the list has been reached."},
    {40, 5, "End of File Error", "The last record of the list has been reached."},
    {41, 5, "Invalid Request", "This form cannot be used to delete a record"},
    {42, 2, "File Usage Error", "Attempt to use file (%File) before it was opened"},
    {43, 5, "View Open Error",
     "Error: (%ErrorText) attempting to open the current VIEW. Filter and Range Limits ignored."},
    {44, 5, "Unsupported QBE Column",
     "The saved QBE column, %Field is not supported. It will be dropped from the query."},
    {45, 5, "SMTP Error", "The mail could not be sent: %Message"},
    {46, 5, "NNTP Error", "The news article could not be posted: %Message"},
    {47, 5, "Winsock Error", "The network connection failed: %Message"},
    {48, 5, "WMF Parser Error", "The report page holds a drawing record that cannot be converted."},
    {49, 5, "WMF Parser Error", "The report page ended before its drawing was complete."},
    {50, 5, "WMF Parser Error", "The report page holds a drawing too large to convert."},
    {51, 5, "WMF Parser Error", "The report page is not a drawing that can be converted."},
    {52, 5, "Report Writer Error", "The report comment could not be saved: %Message"},
    {53, 5, "Report Writer Error", "The report comment could not be read: %Message"},
};

static_assert(std::size(kMessages) == kDefaultMessageCount);

// A length byte holds at most 255.
constexpr bool EveryTextFitsItsLengthByte() {
  for (const MessageSource& m : kMessages)
    if (m.title.size() > 255 || m.text.size() > 255) return false;
  return true;
}
static_assert(EveryTextFitsItsLengthByte());

constexpr std::size_t PackedSize() {
  std::size_t size = 2;
  for (const MessageSource& m : kMessages) size += 2 + 1 + 1 + m.title.size() + 1 + m.text.size();
  return size;
}

constexpr std::array<std::uint8_t, PackedSize()> Pack() {
  std::array<std::uint8_t, PackedSize()> block{};
  std::size_t at = 0;
  auto put16 = [&](std::size_t v) {
    block[at++] = static_cast<std::uint8_t>(v & 0xFF);
    block[at++] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  };
  auto putText = [&](std::string_view text) {
    block[at++] = static_cast<std::uint8_t>(text.size());
    for (char c : text) block[at++] = static_cast<std::uint8_t>(c);
  };
  put16(std::size(kMessages));
  for (const MessageSource& m : kMessages) {
    put16(m.id);
    block[at++] = m.severity;
    putText(m.title);
    putText(m.text);
  }
  return block;
}

constexpr auto kPackedBlock = Pack();

}  // namespace

std::span<const std::uint8_t> DefaultMessageBlock() { return kPackedBlock; }

Result<std::vector<ErrorEntry>> DecodeMessageBlock(std::span<const std::uint8_t> block) {
  std::size_t at = 0;
  auto have = [&](std::size_t n) { return block.size() - at >= n; };
  auto get16 = [&] {
    std::uint16_t v = static_cast<std::uint16_t>(block[at] | (block[at + 1] << 8));
    at += 2;
    return v;
  };
  auto getText = [&](std::string& out) {
    if (!have(1)) return false;
    std::size_t length = block[at++];
    if (!have(length)) return false;
    out.assign(reinterpret_cast<const char*>(block.data() + at), length);
    at += length;
    return true;
  };
  auto broken = [](std::size_t entry, const char* what) {
    return Status::Error(1, "message block: entry " + std::to_string(entry) + " " + what);
  };

  if (!have(2)) return broken(0, "count missing");
  std::size_t count = get16();
  std::vector<ErrorEntry> entries;
  entries.reserve(count);
  for (std::size_t i = 1; i <= count; ++i) {
    ErrorEntry e;
    if (!have(3)) return broken(i, "cut short");
    e.ID = get16();
    e.FATALITY = block[at++];
    if (!getText(e.TITLE) || !getText(e.MESSAGE)) return broken(i, "cut short");
    entries.push_back(std::move(e));
  }
  if (at != block.size()) return broken(count, "followed by stray bytes");
  return entries;
}

}  // namespace quillora
