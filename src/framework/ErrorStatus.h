#pragma once
// The saved error state of one thread (ThreadErrorStatus): the values the
// message placeholders read, and the message being raised. Each thread owns
// its own and only that thread touches it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/ErrorEntry.h"

namespace quillora {

// Saved values are cut to this many characters; a filled message text to kFilledTextLimit.
inline constexpr std::size_t kSavedValueLimit = 254;
inline constexpr std::size_t kFilledTextLimit = 1999;

// Field order as the runtime keeps it. The reporter cuts every saved text to
// kSavedValueLimit as it stores it.
struct ErrorStatus {
  std::string fieldName;                 // "%Field"
  std::string fileName;                  // "%File"
  std::string keyName;                   // "%Key"
  std::string messageText;               // "%Message"
  std::string savedError;                // the runtime's last error text
  std::int32_t savedErrorCode = 0;       // the runtime's last error code
  std::string savedFileError;            // the record store's own last error text
  std::string savedFileErrorCode = "0";  // the record store's own last error code
  ErrorEntry selected;                   // copy of the table entry being raised (all blank: none)
  MessageId previousId{};                // id of the message selected before the current one
};

// The calling thread's status: on a program thread its per-thread object, made
// on first use and destroyed with the thread; on any other thread a
// thread-local one. Call only on the thread that owns it.
ErrorStatus& ThreadErrorStatus();

}  // namespace quillora
