#include "frame/NoteFileSetUp.h"

#include "framework/ErrorReporter.h"

namespace quillora {

void SetUpNoteFile(FileManager& manager, RecordFile& file, std::span<const NoteKeyText> keys) {
  manager.INUSEFILE = true;
  manager.FileInitWithFile(file, AppErrorReporter());
  if (!manager.OPENMODEOVERRIDDEN) manager.OPENMODE = kNoteFileOpenMode;
  manager.CREATE = true;
  manager.LOCKRECOVER = 10;
  for (const NoteKeyText& k : keys) manager.FileDescribeKey(k.key, k.description, false);
}

}  // namespace quillora
