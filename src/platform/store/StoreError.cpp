#include "platform/store/StoreError.h"

namespace quillora {

std::string_view StoreErrorText(StoreCode code) {
  switch (code) {
    case StoreCode::None: return "";
    case StoreCode::FileNotFound: return "File Not Found";
    case StoreCode::AccessDenied: return "Access Denied";
    case StoreCode::RecordNotAvailable: return "Record Not Available";
    case StoreCode::RecordNotFound: return "Record Not Found";
    case StoreCode::FileNotOpen: return "File Not Open";
    case StoreCode::CreatesDuplicateKey: return "Creates Duplicate Key";
    case StoreCode::KeyFileMustBeRebuilt: return "Key File Must Be Rebuilt";
    case StoreCode::InvalidRecordDeclaration: return "Invalid Record Declaration";
    case StoreCode::TransactionAlreadyActive: return "Transaction Already Active";
    case StoreCode::NoTransactionActive: return "No Transaction Active";
    case StoreCode::FileAlreadyOpen: return "File Already Open";
    case StoreCode::InvalidViewOrder: return "Invalid View Order";
    case StoreCode::UnsupportedFunction: return "Unsupported File Driver Function";
    case StoreCode::RecordChangedByAnotherStation: return "Record Changed By Another Station";
    case StoreCode::FileSystemError: return "File System Error";
    case StoreCode::ReadInterrupted: return "Read Interrupted";
    default: return "Unknown Error";
  }
}

}  // namespace quillora
