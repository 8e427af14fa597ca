#pragma once
// The calling thread's last runtime error: what the latest failing record
// store call left behind, as ERRORCODE/ERROR and the store's own code and text
// would report it. The record-store / file-manager layer calls SetLastError
// after every failing store call (and ClearLastError after a successful one);
// the error reporter reads it when it saves a thread's error state.
//
// Kept per OS thread (every program thread is one), so threads never see each
// other's errors. No locking needed.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Status.h"

namespace quillora {

struct LastRuntimeError {
  std::int32_t code = 0;        // the runtime's error code (2, 5, 40, 90, ...); 0 = none
  std::string text;             // its text ("Access Denied", "File System Error", ...)
  std::string storeCode = "0";  // the record store's own code, as text
  std::string storeText;        // the record store's own text
};

// Records the calling thread's last error, replacing the one before.
void SetLastError(std::int32_t code, std::string_view text, std::string_view storeCode,
                  std::string_view storeText);

// Records `failed`: its code as the user sees it and its text, with the
// record store's own code and text.
void SetLastError(const Status& failed, std::string_view storeCode, std::string_view storeText);

// Records `failed` as its own store detail too (its code as text, its text),
// for a failure that did not come from a store call.
void SetLastError(const Status& failed);

// Back to "no error": code 0, store code "0", empty texts.
void ClearLastError();

// A copy of the calling thread's last error.
LastRuntimeError LastError();

}  // namespace quillora
