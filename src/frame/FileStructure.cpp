#include "frame/FileStructure.h"

#include <utility>

namespace quillora {

FileStructure::FileStructure(const RecordLayout& layout, std::string storeName)
    : record_{}, file_(layout, std::move(storeName), reinterpret_cast<char*>(&record_)) {
  ClearRecord(record_);
}

}  // namespace quillora
