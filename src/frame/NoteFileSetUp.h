#pragma once
// The one-time set-up that both note file managers run on first use: bind
// the thread's copy of the file and the error reporter, read and write with
// writing denied to others (0x22), create when missing, lock-recover value
// 10, and describe each key in order.

#include <cstddef>
#include <span>

#include "framework/FileManager.h"

namespace quillora {

struct NoteKeyText {
  std::size_t key;
  const char* description;
};

// The open mode of every note file: read and write, deny write to others.
inline constexpr std::uint8_t kNoteFileOpenMode = 0x22;

// Runs the set-up on `manager` with `file` and `keys`. Requires: the manager's
// thread is the calling thread.
void SetUpNoteFile(FileManager& manager, RecordFile& file, std::span<const NoteKeyText> keys);

}  // namespace quillora
