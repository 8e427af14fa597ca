#include "framework/DefaultMessages.h"

#include <array>
#include <string>
#include <string_view>

namespace quillora {

namespace {

struct MessageSource {
  MessageId id;
  Severity severity;
  std::string_view title;
  std::string_view text;
};

// The messages in block order, by ascending id.
// The ones after the first group belong to features this program does not use
// and are never raised by it; they keep the table complete.
constexpr MessageSource kMessages[] = {
    {MessageId::RecordRetrievalError, Severity::Notify, "Record Retrieval Error",
     "Error: (%ErrorText) attempting to access a record from the %File file.  Returning to previous window."},
    {MessageId::AccessDenied, Severity::Notify, "Access Denied",
     "Could not get write access to %File so trying read-only."},
    {MessageId::RecordAdded, Severity::Notify, "Record Added", "The record was added to the %File file."},
    {MessageId::RecordInsertError, Severity::Notify, "Record Insert Error",
     "An error was experienced during the creation of a record.|File: %File|Error: %ErrorText."},
    {MessageId::AddNewRecord, Severity::User, "Add New Record?",
     "No record matches the value entered for %Field. Do you want to add a new record?"},
    {MessageId::FileReadError, Severity::Fatal, "File Access Error",
     "File %File could not be read.  Error: %ErrorText."},
    {MessageId::ChangedByAnotherStation, Severity::Notify, "Record Was Not Updated",
     "This record was changed by another station."},
    {MessageId::ChangedByAnotherStationRecall, Severity::Notify, "Record Was Not Updated",
     "This record was changed by another station. Those changes will now be displayed. Use the Ditto "
     "Button or Ctrl+H to recall your changes."},
    {MessageId::ChangedOrDeletedByAnotherStation, Severity::Notify, "Record Retrieval Error",
     "This record was changed or deleted by another station.|Error: (%ErrorText) attempting to access a "
     "record from the %File file."},
    {MessageId::ChangesWillBeLost, Severity::User, "Changes will be lost!",
     "The changes to this record have not been saved. Do you want to leave without saving them?"},
    {MessageId::ConfirmDelete, Severity::User, "Confirm Delete",
     "Are you sure you want to delete the highlighted record?"},
    {MessageId::FileCreationError, Severity::Fatal, "File Creation Error",
     "Error: (%ErrorText) creating %File."},
    {MessageId::RecordNotDeleted, Severity::Notify, "Record was not deleted",
     "An error (%ErrorText) was experienced when deleting a record from the %File file."},
    {MessageId::FormCannotChange, Severity::Notify, "Invalid Request",
     "This form cannot be used to change a record"},
    {MessageId::DuplicateKey, Severity::Notify, "Duplicate Key Error",
     "Adding this record creates a duplicate entry for the key: %Message"},
    {MessageId::FieldContentsError, Severity::Notify, "Field contents error",
     "The value entered in %Field is not allowed: %Message"},
    {MessageId::ValueNotOffered, Severity::Notify, "Value Error",
     "%Field must be one of the values offered."},
    {MessageId::ValueBelowRange, Severity::Notify, "Range Error", "%Field must be at least %Message."},
    {MessageId::ValueAboveRange, Severity::Notify, "Range Error", "%Field must be at most %Message."},
    {MessageId::ValueOutsideRange, Severity::Notify, "Range Error", "%Field must lie between %Message."},
    {MessageId::FileLoadError, Severity::Notify, "File Load Error",
     "The %File file could not be loaded.  Error: %ErrorText."},
    {MessageId::PageNotConverted, Severity::Notify, "WMF Parser Error",
     "The report page could not be converted: %Message"},
    {MessageId::FormCannotInsert, Severity::Notify, "Invalid Request",
     "This form cannot be used to insert a record"},
    {MessageId::TransactionCancelled, Severity::Notify, "Transaction cancelled",
     "Error: (%ErrorText) attempting to frame the transaction on %File."},
    {MessageId::NoRecords, Severity::Notify, "No Records", "There are no records available to process."},
    {MessageId::FileOpenError, Severity::Fatal, "File Access Error",
     "File %File could not be opened.  Error: %ErrorText."},
    {MessageId::ProcedureNotDefined, Severity::Notify, "Procedure not defined",
     "The procedure %Message is not part of this program."},
    {MessageId::RecordNotUpdated, Severity::Notify, "Record was not updated",
     "An error (%ErrorText) was experienced when making changes to the %File file."},
    {MessageId::KeyNotBuilt, Severity::Fatal, "Key was not built",
     "Error: (%ErrorText) repairing key for %File."},
    {MessageId::InvalidKey, Severity::Notify, "Invalid Key",
     "%File key file is invalid. Key must be rebuilt."},
    {MessageId::RecordHeldByAnotherStation, Severity::Notify, "Record not read",
     "The record could not be read from %File because another station holds it.  Error: %ErrorText."},
    {MessageId::ReferencedRecordNotDeleted, Severity::Notify, "Referential Integrity Delete Error",
     "This record cannot be deleted while records in %File refer to it."},
    {MessageId::ReferencedRecordNotChanged, Severity::Notify, "Referential Integrity Update Error",
     "This record cannot be changed while records in %File refer to it."},
    {MessageId::AutoIncrementError, Severity::Notify, "Auto Increment Error",
     "No new number could be made for the %Key key of %File.  Error: %ErrorText."},
    {MessageId::RecordDeleteError, Severity::User, "Record Delete Error",
     "An error was experienced deleting this record. Do you want to try to delete it again?"},
    {MessageId::RecordUpdateError, Severity::User, "Record Update Error",
     "An error was experienced changing this record. Do you want to try to save again?"},
    {MessageId::SaveRecord, Severity::User, "Save Record", "Do you want to save the changes to this record?"},
    {MessageId::BeginningOfFile, Severity::Notify, "Beginning of File Error",
     "The first record of the list has been reached."},
    {MessageId::EndOfFile, Severity::Notify, "End of File Error",
     "The last record of the list has been reached."},
    {MessageId::FormCannotDelete, Severity::Notify, "Invalid Request",
     "This form cannot be used to delete a record"},
    {MessageId::FileUsageError, Severity::Program, "File Usage Error",
     "Attempt to use file (%File) before it was opened"},
    {MessageId::ViewOpenError, Severity::Notify, "View Open Error",
     "Error: (%ErrorText) attempting to open the current VIEW. Filter and Range Limits ignored."},
    {MessageId::UnsupportedQbeColumn, Severity::Notify, "Unsupported QBE Column",
     "The saved QBE column, %Field is not supported. It will be dropped from the query."},
    {MessageId::MailNotSent, Severity::Notify, "SMTP Error", "The mail could not be sent: %Message"},
    {MessageId::ArticleNotPosted, Severity::Notify, "NNTP Error",
     "The news article could not be posted: %Message"},
    {MessageId::NetworkConnectionFailed, Severity::Notify, "Winsock Error",
     "The network connection failed: %Message"},
    {MessageId::PageRecordNotConvertible, Severity::Notify, "WMF Parser Error",
     "The report page holds a drawing record that cannot be converted."},
    {MessageId::PageDrawingIncomplete, Severity::Notify, "WMF Parser Error",
     "The report page ended before its drawing was complete."},
    {MessageId::PageDrawingTooLarge, Severity::Notify, "WMF Parser Error",
     "The report page holds a drawing too large to convert."},
    {MessageId::PageNotADrawing, Severity::Notify, "WMF Parser Error",
     "The report page is not a drawing that can be converted."},
    {MessageId::ReportCommentNotSaved, Severity::Notify, "Report Writer Error",
     "The report comment could not be saved: %Message"},
    {MessageId::ReportCommentNotRead, Severity::Notify, "Report Writer Error",
     "The report comment could not be read: %Message"},
};

static_assert(std::size(kMessages) == kDefaultMessageCount);

// Ascending ids: no message is listed twice.
constexpr bool IdsAscend() {
  for (std::size_t i = 1; i < std::size(kMessages); ++i)
    if (kMessages[i - 1].id >= kMessages[i].id) return false;
  return true;
}
static_assert(IdsAscend());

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
    put16(static_cast<std::uint16_t>(m.id));
    block[at++] = static_cast<std::uint8_t>(m.severity);
    putText(m.title);
    putText(m.text);
  }
  return block;
}

constexpr auto kPackedBlock = Pack();

// A stored severity byte as the reporter acts on it: a value no Severity names
// shows and ends like a fatal message.
Severity SeverityFromByte(std::uint8_t stored) {
  switch (static_cast<Severity>(stored)) {
    case Severity::None:
    case Severity::User:
    case Severity::Program:
    case Severity::Fatal:
    case Severity::Cancel:
    case Severity::Notify:
      return static_cast<Severity>(stored);
  }
  return Severity::Fatal;
}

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
    return Status::Error(MessageBlockCode::Damaged, "message block: entry " + std::to_string(entry) + " " + what);
  };

  if (!have(2)) return broken(0, "count missing");
  std::size_t count = get16();
  std::vector<ErrorEntry> entries;
  entries.reserve(count);
  for (std::size_t i = 1; i <= count; ++i) {
    ErrorEntry e;
    if (!have(3)) return broken(i, "cut short");
    e.id = static_cast<MessageId>(get16());
    e.severity = SeverityFromByte(block[at++]);
    if (!getText(e.title) || !getText(e.text)) return broken(i, "cut short");
    entries.push_back(std::move(e));
  }
  if (at != block.size()) return broken(count, "followed by stray bytes");
  return entries;
}

}  // namespace quillora
