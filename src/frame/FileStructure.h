#pragma once
// One thread's copy of a note file's structure: its record buffer and its
// own handle on the file in the store (open state, current record). Made
// with the buffer cleared and the file closed. Belongs to one thread.

#include <string>

#include "frame/NoteRecord.h"
#include "platform/store/RecordFile.h"

namespace quillora {

class FileStructure {
 public:
  // Requires: `layout` is NoteRecord's and lives for the whole run.
  FileStructure(const RecordLayout& layout, std::string storeName);
  FileStructure(const FileStructure&) = delete;
  FileStructure& operator=(const FileStructure&) = delete;

  NoteRecord& record() { return record_; }
  char* buffer() { return reinterpret_cast<char*>(&record_); }
  RecordFile& file() { return file_; }

 private:
  NoteRecord record_;
  RecordFile file_;
};

}  // namespace quillora
