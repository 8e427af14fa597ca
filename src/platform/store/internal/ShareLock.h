#pragma once
// Share modes between processes: every opener of a table holds shared
// fcntl locks on bytes of a side file ("<file>.lck") that say what it does
// (reads, writes) and what it denies (reading, writing). A new opener checks
// the other processes' bytes under a gate lock, then takes its own. fcntl
// locks belong to the process, so threads of one process never refuse each
// other, and the kernel drops them when a process dies.

#include <memory>
#include <string>

#include "platform/base/Status.h"

namespace quillora::store_internal {

class ShareLock {
 public:
  ~ShareLock();
  ShareLock(const ShareLock&) = delete;
  ShareLock& operator=(const ShareLock&) = delete;

  // Takes a place for an opener of `table` in database `dbPath` with the open
  // mode `mode` (access in the low bits, sharing in the high bits). Fails with
  // StoreCode::AccessDenied when an opener in another process conflicts,
  // StoreCode::FileSystemError when the side file cannot be used for a write
  // open. Any thread.
  static Result<std::unique_ptr<ShareLock>> Acquire(const std::string& dbPath, const std::string& table, int mode);

 private:
  ShareLock() = default;
  std::string lockPath_;
  long long bytes_[4] = {-1, -1, -1, -1};  // offsets this opener holds (-1 = none)
};

}  // namespace quillora::store_internal
