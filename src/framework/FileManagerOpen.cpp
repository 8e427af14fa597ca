// The physical open of a file manager: two passes with lock recovery,
// read-only fallback, creation of a missing file and rebuilding of its keys.

#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include "framework/FileManager.h"
#include "framework/Severity.h"
#include "platform/base/LastError.h"

namespace quillora {

Severity FileManager::FileOpenWithRetry(bool messagesWanted) {
  Severity result = EnsureOpen(UseSetUpOnly);
  if (result == Severity::None) {
    for (int pass = 0; pass < 2; ++pass) {
      bool again = false;
      result = OpenPass(messagesWanted, again);
      if (!again) break;
      if (pass == 1) {
        // Both passes used up: report the last refused open, not what a
        // creation or rebuild after it left behind.
        const LastRuntimeError refused = lastRefusal_;
        SetLastError(refused.code, refused.text, refused.storeCode, refused.storeText);
        result = FailOpen(MessageId::FileOpenError, messagesWanted);
      }
    }
  }
  return result;
}

// One pass: 0 when open; `again` when the next pass should try again;
// otherwise the failure's result.
Severity FileManager::OpenPass(bool messagesWanted, bool& again) {
  again = false;
  auto opened = [this] {
    const Status status = Noted(file_->Open(openMode_));
    return status.ok() || status.Is(StoreCode::FileAlreadyOpen);
  };
  bool ok = opened();
  if (!ok && file_->ErrorCode() == StoreCode::AccessDenied) {
    Noted(file_->Send("Recover=" + std::to_string(lockRecoverSeconds_)));
    ok = opened();
  }
  if (ok) {
    openInStore_ = true;
    return Severity::None;
  }
  lastRefusal_ = LastError();
  switch (file_->ErrorCode()) {
    case StoreCode::AccessDenied:
      if ((openMode_ & 0x03) == 0) return FailOpen(MessageId::FileOpenError, messagesWanted);
      openMode_ &= 0xF0;
      if (messagesWanted && FirstDenialOfItsFolder()) FileRaise(MessageId::AccessDenied);
      again = true;
      return Severity::None;
    case StoreCode::FileNotFound:
      if (!createWhenMissing_) return FailOpen(MessageId::FileOpenError, messagesWanted);
      // Nothing can be made in a folder that cannot be written (a read-only
      // medium): the missing file is read as an empty one, read-only, like
      // the other files there, instead of ending the program.
      if ((openMode_ & 0x03) != 0 && file_->FolderReadOnly()) {
        openMode_ &= 0xF0;
        if (messagesWanted && FirstDenialOfItsFolder()) FileRaise(MessageId::AccessDenied);
        again = true;
        return Severity::None;
      }
      if (!Noted(file_->Create()).ok()) return FailOpen(MessageId::FileCreationError, messagesWanted);
      again = true;
      return Severity::None;
    case StoreCode::KeyFileMustBeRebuilt:
      lastMessage_ = MessageId::InvalidKey;
      if (!messagesWanted) return Severity::Notify;
      FileRaise(MessageId::InvalidKey);
      if (!Noted(file_->BuildKeys()).ok()) return FileRaise(MessageId::KeyNotBuilt);
      again = true;
      return Severity::None;
    default:
      return FailOpen(MessageId::FileOpenError, messagesWanted);
  }
}

bool FileManager::FirstDenialOfItsFolder() const {
  if (!file_->FolderReadOnly()) return true;  // another opener's denial: said for each file
  // A folder that cannot be written denies every file in it alike: the user
  // is told once for the whole run, whichever file and thread met it first.
  static std::mutex mutex;          // guards told
  static std::set<std::string> told;  // folders said to be read-only
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::absolute(file_->path(), ec).parent_path();
  std::lock_guard<std::mutex> guard(mutex);
  return told.insert(folder.lexically_normal().string()).second;
}

Severity FileManager::FailOpen(MessageId id, bool messagesWanted) {
  lastMessage_ = id;
  if (!messagesWanted) return Severity::Notify;
  return FileRaise(id);
}

}  // namespace quillora
