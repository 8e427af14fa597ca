#pragma once
// The record store's error codes and their texts. Every store operation
// returns a Status whose code is one of these (0 = success) and whose text is
// the code's text; the handle also keeps the store's own detail of the last
// failure (FileErrorCode/FileError on RecordFile).

#include <string_view>

namespace quillora {

namespace store_error {
inline constexpr int kFileNotFound = 2;               // "File Not Found"
inline constexpr int kAccessDenied = 5;               // "Access Denied"
inline constexpr int kRecordNotAvailable = 33;        // end of a view's order, no current record
inline constexpr int kRecordNotFound = 35;            // get by key found nothing
inline constexpr int kFileNotOpen = 37;               // operation on a closed handle
inline constexpr int kCreatesDuplicateKey = 40;       // a unique key would hold a value twice
inline constexpr int kKeyFileMustBeRebuilt = 46;      // a key index is missing or differs
inline constexpr int kInvalidRecordDeclaration = 47;  // the stored table is not of this layout
inline constexpr int kTransactionAlreadyActive = 48;
inline constexpr int kNoTransactionActive = 49;
inline constexpr int kFileAlreadyOpen = 52;
inline constexpr int kInvalidViewOrder = 77;           // an order text or range names no field
inline constexpr int kUnsupportedFunction = 80;        // "Unsupported File Driver Function"
inline constexpr int kRecordChangedByAnotherStation = 89;
inline constexpr int kFileSystemError = 90;            // SQLite failed; its text is the store's own
inline constexpr int kReadInterrupted = 91;            // a view's interrupt check stopped a read
}  // namespace store_error

// The store's text for `code` ("File Not Found", ...); "Unknown Error" for a
// code the store never reports. Any thread.
std::string_view StoreErrorText(int code);

}  // namespace quillora
