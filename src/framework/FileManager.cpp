#include "framework/FileManager.h"

#include "framework/ErrorReporter.h"
#include "framework/ManagerRegistry.h"
#include "framework/Severity.h"
#include "platform/base/LastError.h"
#include "platform/base/Text.h"

namespace quillora {

FileManager::~FileManager() {
  FileShutdown();
  if (registered_) ThreadManagerRegistry().Leave(file_, this);
}

void FileManager::FileInit() {
  setUp_ = false;
  openCount_ = 0;
  lazyOpen_ = true;
  shutDown_ = false;
  ThreadManagerRegistry().Enter(file_, this);
  registered_ = true;
}

void FileManager::FileInitWithFile(RecordFile& file, ErrorReporter& errors) {
  file_ = &file;
  errors_ = &errors;
  ReleaseLists();
  openMode_ = kDefaultOpenMode;
  createWhenMissing_ = true;
  lockRecoverSeconds_ = 10;
  fileName_ = file.name();
  setUp_ = true;
  shutDown_ = false;
}

void FileManager::FileShutdown() {
  if (!setUp_ || shutDown_) return;
  if (openCount_ > 0 || openInStore_) {
    openCount_ = 0;
    Noted(file_->Close());
    openInStore_ = false;
  }
  ReleaseLists();
  if (registered_) {
    ThreadManagerRegistry().Leave(file_, this);
    registered_ = false;
  }
  shutDown_ = true;
  setUp_ = false;
}

void FileManager::ReleaseLists() {
  keys_.clear();
  saved_.clear();
  leftByCalled_.reset();
}

std::optional<FileManager::LeftRecord> FileManager::FileTakeLeftByCalled() {
  std::optional<LeftRecord> left = std::move(leftByCalled_);
  leftByCalled_.reset();
  return left;
}

const Status& FileManager::Noted(const Status& status) const {
  if (file_->ErrorCode() == StoreCode::None) {
    ClearLastError();
  } else {
    SetLastError(ShownNumber(file_->ErrorCode()), file_->ErrorText(), file_->FileErrorCode(), file_->FileError());
  }
  return status;
}

std::string FileManager::FileName() const { return std::string(TrimRight(fileName_)); }

Severity FileManager::FileRaise(MessageId id) {
  lastMessage_ = id;
  return errors_->FileRaise(id, FileName());
}

Severity FileManager::FileEnsureOpen(std::uint8_t useType) {
  Severity result = Severity::None;
  // A set-up-only use needs nothing beyond the set-up, which the file's own
  // EnsureOpen has done; it never opens the file, so that a record
  // operation on a file no procedure has open still ends in FileUsageError.
  if (useType != UseSetUpOnly) {
    if (useType != 4) NoteUse(useType);
    if (lazyOpen_ && !openInStore_) {
      if (openCount_ < 1) {
        result = FileRaise(MessageId::FileUsageError);
      } else {
        std::uint16_t copy = FileSaveBuffer();
        result = FileOpenWithRetry(true);
        FileRestoreBuffer(copy, true);
      }
    }
  }
  return result;
}

void FileManager::NoteUse(std::uint8_t useType) {
  std::vector<FileUse>& uses = ThreadManagerRegistry().Uses(file_);
  const std::string procedure = errors_->CurrentProcedure();
  if (!uses.empty() && uses.back().procedure == procedure) {
    if (useType > uses.back().useType) uses.back().useType = useType;
    return;
  }
  FileUse use{procedure, useType, 0, 0};
  // A procedure called on top of another keeps the caller's buffer and position.
  if (!uses.empty() && useType < 3) use.savedCopy = FileSaveBuffer();
  uses.push_back(use);
}

Severity FileManager::FileOpen(bool forced) {
  std::vector<FileUse>& uses = ThreadManagerRegistry().Uses(file_);
  if (!uses.empty() && uses.back().procedure == errors_->CurrentProcedure()) ++uses.back().furtherOpens;
  ++openCount_;
  if (lazyOpen_ && !forced) return Severity::None;
  if (openInStore_) return Severity::None;
  return FileOpenWithRetry(true);
}

Severity FileManager::FileClose() {
  std::vector<FileUse>& uses = ThreadManagerRegistry().Uses(file_);
  if (!uses.empty() && uses.back().procedure == errors_->CurrentProcedure()) {
    FileUse& use = uses.back();
    if (use.furtherOpens > 0) {
      --use.furtherOpens;
    } else {
      std::uint16_t copy = use.savedCopy;
      uses.pop_back();
      if (copy != 0) {
        // The caller gets its own buffer back; what this procedure wrote stays
        // findable, for a list that must show the record its form added.
        LeftRecord left;
        left.record.assign(buffer_, buffer_ + bufferSize_);
        if (file_->IsOpen()) left.position = file_->CurrentRowId();
        leftByCalled_ = std::move(left);
        FileRestoreBuffer(copy, true);
      }
    }
  }
  if (openCount_ > 0 && --openCount_ == 0) {
    if (setUp_) Noted(file_->Close());
    openInStore_ = false;
  }
  return Severity::None;
}

}  // namespace quillora
