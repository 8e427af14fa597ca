// The physical open of a file manager: two passes with lock recovery,
// read-only fallback, creation of a missing file and rebuilding of its keys.

#include <string>

#include "framework/FileManager.h"
#include "framework/Severity.h"
#include "platform/base/LastError.h"

namespace quillora {

namespace err = store_error;

int FileManager::FileOpenWithRetry(bool messagesWanted) {
  int result = EnsureOpen(UseSetUpOnly);
  if (result == SeverityNone) {
    for (int pass = 0; pass < 2; ++pass) {
      bool again = false;
      result = OpenPass(messagesWanted, again);
      if (!again) break;
      if (pass == 1) {
        // Both passes used up: report the last refused open, not what a
        // creation or rebuild after it left behind.
        const LastRuntimeError refused = lastRefusal_;
        SetLastError(refused.code, refused.text, refused.storeCode, refused.storeText);
        result = FailOpen(file_message::kAccessError, messagesWanted);
      }
    }
  }
  return result;
}

// One pass: 0 when open; `again` when the next pass should try again;
// otherwise the failure's result.
int FileManager::OpenPass(bool messagesWanted, bool& again) {
  again = false;
  auto opened = [this] {
    const int code = Noted(FILE->Open(OPENMODE)).code();
    return code == 0 || code == err::kFileAlreadyOpen;
  };
  bool ok = opened();
  if (!ok && FILE->ErrorCode() == err::kAccessDenied) {
    Noted(FILE->Send("Recover=" + std::to_string(LOCKRECOVER)));
    ok = opened();
  }
  if (ok) {
    USED = true;
    return SeverityNone;
  }
  lastRefusal_ = LastError();
  switch (FILE->ErrorCode()) {
    case err::kAccessDenied:
      if ((OPENMODE & 0x03) == 0) return FailOpen(file_message::kAccessError, messagesWanted);
      OPENMODE &= 0xF0;
      if (messagesWanted) FileRaise(file_message::kAccessDenied);
      again = true;
      return SeverityNone;
    case err::kFileNotFound:
      if (!CREATE) return FailOpen(file_message::kAccessError, messagesWanted);
      if (!Noted(FILE->Create()).ok()) return FailOpen(file_message::kCreationError, messagesWanted);
      again = true;
      return SeverityNone;
    case err::kKeyFileMustBeRebuilt:
      LASTERROR = file_message::kInvalidKey;
      if (!messagesWanted) return SeverityNotify;
      FileRaise(file_message::kInvalidKey);
      if (!Noted(FILE->BuildKeys()).ok()) return FileRaise(file_message::kKeyNotBuilt);
      again = true;
      return SeverityNone;
    default:
      return FailOpen(file_message::kAccessError, messagesWanted);
  }
}

int FileManager::FailOpen(std::int32_t id, bool messagesWanted) {
  LASTERROR = id;
  if (!messagesWanted) return SeverityNotify;
  return FileRaise(id);
}

}  // namespace quillora
