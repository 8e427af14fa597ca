// A file manager's record operations and its saved copies of the buffer.

#include <algorithm>
#include <cstring>

#include "framework/ErrorReporter.h"
#include "framework/FileManager.h"
#include "framework/Severity.h"
#include "platform/base/Text.h"
#include "platform/store/RecordFields.h"

namespace quillora {

Severity FileManager::FilePrimeRecord(bool keep) {
  if (EnsureOpen(UseRecords) != Severity::None) return Severity::Fatal;
  if (!keep) ClearRecord(buffer_, file_->layout());
  SetDefaults();
  return Severity::None;
}

Severity FileManager::FileInsert() {
  if (EnsureOpen(UseRecords) != Severity::None) return Severity::Fatal;
  if (Noted(file_->Add()).ok()) return Severity::None;
  if (file_->ErrorCode() == StoreCode::CreatesDuplicateKey) {
    const KeyDescription* key = DuplicatedKey();
    if (!key) return Severity::Notify;
    const std::string& name = file_->layout().keys()[key->key].name;
    errors_->ThreadStatus().messageText =
        Cut(TrimRight(key->description.empty() ? std::string_view(name) : key->description), kSavedValueLimit);
    FileRaise(MessageId::DuplicateKey);
    return Severity::Notify;
  }
  return FileRaise(MessageId::RecordInsertError);
}

// The first described key that refuses duplicates and already holds the
// buffer's values; the buffer, current record and last error are kept.
const KeyDescription* FileManager::DuplicatedKey() {
  const LastRuntimeError refused = LastError();
  const KeyDescription* found = nullptr;
  std::uint16_t copy = FileSaveBuffer();
  for (const KeyDescription& key : keys_) {
    if (key.duplicatesAllowed) continue;
    if (file_->Get(key.key).ok()) {
      found = &key;
      break;
    }
  }
  FileRestoreBuffer(copy, true);
  SetLastError(refused.code, refused.text, refused.storeCode, refused.storeText);
  return found;
}

Severity FileManager::FileTryFetch(std::size_t key) {
  if (EnsureOpen(UseRecords) != Severity::None) return Severity::Fatal;
  return Noted(file_->Get(key)).ok() ? Severity::None : Severity::Notify;
}

Severity FileManager::FileTryUpdate() {
  if (EnsureOpen(UseRecords) != Severity::None) return Severity::Fatal;
  const std::optional<RowId> kept = file_->CurrentRowId();
  if (Noted(file_->Put()).ok()) return Severity::None;
  if (file_->ErrorCode() == StoreCode::RecordChangedByAnotherStation) {
    lastMessage_ = MessageId::ChangedByAnotherStation;
    // Watch the record again: the buffer now shows the other station's version.
    // (A record deleted meanwhile fails with its own code, not this one.)
    const LastRuntimeError changed = LastError();
    if (kept) (void)file_->GetAt(*kept);
    SetLastError(changed.code, changed.text, changed.storeCode, changed.storeText);
  } else {
    lastMessage_ = MessageId::RecordNotUpdated;
  }
  return Severity::Notify;
}

Severity FileManager::FileDeleteRecord() {
  if (EnsureOpen(UseRecords) != Severity::None) return Severity::Fatal;
  if (Noted(file_->Delete()).ok()) return Severity::None;
  lastMessage_ = MessageId::RecordNotDeleted;
  return Severity::Notify;
}

std::vector<std::size_t> FileManager::FileFieldsNotShownInFull() {
  if (EnsureOpen(UseRecords) != Severity::None) return {};
  Result<std::vector<std::size_t>> fields = file_->FieldsLosingStoredText();
  Noted(fields.ok() ? Status::Ok() : fields.status());
  return fields.ok() ? fields.value() : std::vector<std::size_t>();
}

void FileManager::FileKeepStoredField(std::size_t field) {
  if (EnsureOpen(UseRecords) != Severity::None) return;
  Noted(file_->ShowStoredField(field));
}

std::uint16_t FileManager::FileSaveBuffer() {
  do {
    ++lastCopy_;
  } while (lastCopy_ == 0 ||
           std::any_of(saved_.begin(), saved_.end(), [&](const SavedCopy& c) { return c.number == lastCopy_; }));
  SavedCopy copy;
  copy.number = lastCopy_;
  copy.record.assign(buffer_, buffer_ + bufferSize_);
  if (file_->IsOpen()) copy.position = file_->CurrentRowId();
  saved_.push_back(std::move(copy));
  return lastCopy_;
}

void FileManager::FileRestoreBuffer(std::uint16_t& number, bool restore) {
  auto it = std::find_if(saved_.begin(), saved_.end(), [&](const SavedCopy& c) { return c.number == number; });
  number = 0;
  if (it == saved_.end()) return;
  if (restore) {
    PutPositionBack(it->position);
    std::memcpy(buffer_, it->record.data(), bufferSize_);
  }
  saved_.erase(it);
}

// Makes `position` the file's current record again (the buffer is put back
// by the caller); a record deleted meanwhile leaves no current record, which
// the caller's next write or delete of it reports.
void FileManager::PutPositionBack(const std::optional<RowId>& position) {
  if (!position || !file_->IsOpen() || file_->CurrentRowId() == position) return;
  (void)file_->GetAt(*position);
}

int FileManager::FileEqualsSaved(std::uint16_t number) {
  if (EnsureOpen(UseRecords) != Severity::None) return 0;
  auto it = std::find_if(saved_.begin(), saved_.end(), [&](const SavedCopy& c) { return c.number == number; });
  if (it == saved_.end()) return 0;
  // The store keeps no blob contents in the buffer, so the record is all there is to compare.
  return std::memcmp(buffer_, it->record.data(), bufferSize_) == 0 ? 1 : 0;
}

void FileManager::FileDescribeKey(std::size_t key, std::string_view description, bool autoNumber) {
  const RecordLayout& layout = file_->layout();
  const KeyDesc& k = layout.keys()[key];
  KeyDescription d;
  d.key = key;
  d.description = Cut(description, 80);
  d.autoNumber = autoNumber;
  d.duplicatesAllowed = !k.options.unique;
  d.caseIgnored = !k.options.caseSensitive;
  for (std::size_t field : k.components) {
    const FieldDesc& f = layout.fields()[field];
    std::string label = fieldPrefix_ + ":" + f.name;
    if (d.caseIgnored && f.kind != FieldKind::kDate) label = "UPPER(" + label + ")";
    d.components.push_back(KeyComponent{field, std::move(label), true});
  }
  keys_.push_back(std::move(d));
}

}  // namespace quillora
