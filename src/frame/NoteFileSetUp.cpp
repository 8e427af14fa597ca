#include "frame/NoteFileSetUp.h"

#include "framework/ErrorReporter.h"

namespace quillora {

void SetUpNoteFile(FileManager& manager, RecordFile& file, std::span<const NoteKeyText> keys) {
  manager.FileInitWithFile(file, AppErrorReporter());
  manager.SetOpenMode(kNoteFileOpenMode);
  for (const NoteKeyText& k : keys) manager.FileDescribeKey(k.key, k.description, false);
}

}  // namespace quillora
