#include "framework/FileManager.h"

#include "framework/ErrorReporter.h"
#include "framework/ManagerRegistry.h"
#include "framework/Severity.h"
#include "platform/base/LastError.h"
#include "platform/base/Text.h"

namespace quillora {

FileManager::~FileManager() {
  FileShutdown();
  if (registered_) ThreadManagerRegistry().Leave(FILE, this);
}

void FileManager::FileInit() {
  OPENED = 0;
  LAZYOPEN = true;
  KILLED = false;
  ThreadManagerRegistry().Enter(FILE, this);
  registered_ = true;
}

void FileManager::FileInitWithFile(RecordFile& file, ErrorReporter& errors) {
  FILE = &file;
  ERRORS = &errors;
  ReleaseLists();
  if (!OPENMODEOVERRIDDEN) OPENMODE = kDefaultOpenMode;
  CREATE = true;
  LOCKRECOVER = 10;
  PRIMARYKEY = 0;
  FILENAMEVALUE = file.name();
  INITIALIZED = true;
  KILLED = false;
}

void FileManager::FileShutdown() {
  if (!INITIALIZED || KILLED) return;
  if (OPENED > 0 || USED) {
    OPENED = 0;
    Noted(FILE->Close());
    USED = false;
  }
  ReleaseLists();
  if (registered_) {
    ThreadManagerRegistry().Leave(FILE, this);
    registered_ = false;
  }
  KILLED = true;
  INITIALIZED = false;
}

void FileManager::ReleaseLists() {
  KEYS.clear();
  saved_.clear();
  leftByCalled_.reset();
}

std::optional<FileManager::LeftRecord> FileManager::FileTakeLeftByCalled() {
  std::optional<LeftRecord> left = std::move(leftByCalled_);
  leftByCalled_.reset();
  return left;
}

const Status& FileManager::Noted(const Status& status) const {
  if (FILE->ErrorCode() == 0) {
    ClearLastError();
  } else {
    SetLastError(FILE->ErrorCode(), FILE->ErrorText(), FILE->FileErrorCode(), FILE->FileError());
  }
  return status;
}

std::string FileManager::FileName() const { return std::string(TrimRight(FILENAMEVALUE)); }

Severity FileManager::FileRaise(std::int32_t id) {
  LASTERROR = id;
  return ERRORS->FileRaise(id, FileName());
}

Severity FileManager::FileEnsureOpen(std::uint8_t useType) {
  const bool wasInUse = INUSEFILE;
  INUSEFILE = true;
  Severity result = Severity::None;
  // A set-up-only use needs nothing beyond the set-up, which the file's own
  // EnsureOpen has done; it never opens the file, so that a record
  // operation on a file no procedure has open still ends in message 42.
  if (useType != UseSetUpOnly) {
    if (useType != 4) NoteUse(useType);
    if (LAZYOPEN && !USED) {
      if (OPENED < 1) {
        result = FileRaise(file_message::kUsageError);
      } else {
        std::uint16_t copy = FileSaveBuffer();
        result = FileOpenWithRetry(true);
        FileRestoreBuffer(copy, true);
      }
    }
  }
  INUSEFILE = wasInUse;
  return result;
}

void FileManager::NoteUse(std::uint8_t useType) {
  std::vector<FileUse>& uses = ThreadManagerRegistry().Uses(FILE);
  const std::string procedure = ERRORS->CurrentProcedure();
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
  std::vector<FileUse>& uses = ThreadManagerRegistry().Uses(FILE);
  if (!uses.empty() && uses.back().procedure == ERRORS->CurrentProcedure()) ++uses.back().furtherOpens;
  ++OPENED;
  if (LAZYOPEN && !forced) return Severity::None;
  if (USED) return Severity::None;
  return FileOpenWithRetry(true);
}

Severity FileManager::FileClose() {
  std::vector<FileUse>& uses = ThreadManagerRegistry().Uses(FILE);
  if (!uses.empty() && uses.back().procedure == ERRORS->CurrentProcedure()) {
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
        left.record.assign(BUFFER, BUFFER + BUFFERSIZE);
        if (FILE->IsOpen()) left.position = FILE->CurrentRowId();
        leftByCalled_ = std::move(left);
        FileRestoreBuffer(copy, true);
      }
    }
  }
  if (OPENED > 0 && --OPENED == 0) {
    if (INITIALIZED) Noted(FILE->Close());
    USED = false;
  }
  return Severity::None;
}

}  // namespace quillora
