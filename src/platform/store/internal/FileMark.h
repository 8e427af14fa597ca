#pragma once
// What a view knows of a file's changes: the counters of this process's
// writes and SQLite's data version, which changes with every commit through
// any connection.

#include <cstdint>

#include "platform/store/RecordView.h"
#include "platform/store/internal/FileState.h"

namespace quillora::store_internal {

// The data version of the file as the connection's last read transaction saw
// it; -1 when SQLite cannot tell.
std::int64_t SeenDataVersion(const FileState& file);

// The data version as it is now: a read transaction (a trivial statement)
// brings the connection up to date first.
std::int64_t DataVersion(FileState& file);

// The writes of every handle of this process to the file's table.
std::uint64_t SharedCount(const FileState& file);

// The file's mark as the connection's last read transaction saw it.
FileStamp SeenStamp(const FileState& file);

}  // namespace quillora::store_internal
