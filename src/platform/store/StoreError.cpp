#include "platform/store/StoreError.h"

namespace quillora {

std::string_view StoreErrorText(int code) {
  using namespace store_error;
  switch (code) {
    case 0: return "";
    case kFileNotFound: return "File Not Found";
    case kAccessDenied: return "Access Denied";
    case kRecordNotAvailable: return "Record Not Available";
    case kRecordNotFound: return "Record Not Found";
    case kFileNotOpen: return "File Not Open";
    case kCreatesDuplicateKey: return "Creates Duplicate Key";
    case kKeyFileMustBeRebuilt: return "Key File Must Be Rebuilt";
    case kInvalidRecordDeclaration: return "Invalid Record Declaration";
    case kTransactionAlreadyActive: return "Transaction Already Active";
    case kNoTransactionActive: return "No Transaction Active";
    case kFileAlreadyOpen: return "File Already Open";
    case kInvalidViewOrder: return "Invalid View Order";
    case kUnsupportedFunction: return "Unsupported File Driver Function";
    case kRecordChangedByAnotherStation: return "Record Changed By Another Station";
    case kFileSystemError: return "File System Error";
    case kReadInterrupted: return "Read Interrupted";
    default: return "Unknown Error";
  }
}

}  // namespace quillora
