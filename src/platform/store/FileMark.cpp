#include "platform/store/internal/FileMark.h"

namespace quillora::store_internal {

std::int64_t SeenDataVersion(const FileState& file) {
  unsigned int version = 0;
  if (sqlite3_file_control(file.conn.db(), "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK) return -1;
  return version;
}

std::int64_t DataVersion(FileState& file) {
  if (Statement* q = file.conn.Cached("PRAGMA data_version")) {
    q->Step();
    q->Reset();
  }
  return SeenDataVersion(file);
}

std::uint64_t SharedCount(const FileState& file) { return file.sharedChanges ? file.sharedChanges->load() : 0; }

FileStamp SeenStamp(const FileState& file) {
  FileStamp stamp;
  stamp.own = file.changeCount;
  stamp.shared = SharedCount(file);
  if (file.open) stamp.version = SeenDataVersion(file);
  return stamp;
}

}  // namespace quillora::store_internal
