#pragma once
// The record store's error codes and their texts. Every store operation
// returns a Status whose code is a StoreCode (the Store family; Ok on
// success) and whose text is the code's text; the handle also keeps the
// store's own detail of the last failure (FileErrorCode/FileError on
// RecordFile).

#include <string_view>

#include "platform/base/Status.h"

namespace quillora {

enum class StoreCode : int {
  None = 0,                            // the last call succeeded
  FileNotFound = 2,                    // "File Not Found"
  AccessDenied = 5,                    // "Access Denied"
  RecordNotAvailable = 33,             // end of a view's order, no current record
  RecordNotFound = 35,                 // get by key found nothing
  FileNotOpen = 37,                    // operation on a closed handle
  CreatesDuplicateKey = 40,            // a unique key would hold a value twice
  KeyFileMustBeRebuilt = 46,           // a key index is missing or differs
  InvalidRecordDeclaration = 47,       // the stored table is not of this layout
  TransactionAlreadyActive = 48,
  NoTransactionActive = 49,
  FileAlreadyOpen = 52,
  InvalidViewOrder = 77,               // an order text or range names no field
  UnsupportedFunction = 80,            // "Unsupported File Driver Function"
  RecordChangedByAnotherStation = 89,
  FileSystemError = 90,                // SQLite failed; its text is the store's own
  ReadInterrupted = 91,                // a view's interrupt check stopped a read
};
constexpr StatusFamily FamilyOf(StoreCode) { return StatusFamily::Store; }

// The number the user sees for `code` (ERRORCODE, FileErrorCode).
constexpr int ShownNumber(StoreCode code) { return static_cast<int>(code); }

// The store's text for `code` ("File Not Found", ...); "Unknown Error" for a
// code the store never reports. Any thread.
std::string_view StoreErrorText(StoreCode code);

}  // namespace quillora
