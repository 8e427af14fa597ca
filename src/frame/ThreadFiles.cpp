#include "frame/ThreadFiles.h"

#include "frame/NoteFiles.h"
#include "platform/thread/ThreadContext.h"

namespace quillora {

void ThreadFiles::Fixup() {
  archive_.reset();
  snotes_.reset();
  snotes_ = std::make_unique<FileStructure>(SnotesLayout(), kSnotesStoreName);
  archive_ = std::make_unique<FileStructure>(ArchiveLayout(), kArchiveStoreName);
}

void ThreadFiles::Release() {
  archive_.reset();
  snotes_.reset();
}

FileStructure& ThreadFiles::snotes() {
  if (!snotes_) Fixup();
  return *snotes_;
}

FileStructure& ThreadFiles::archive() {
  if (!archive_) Fixup();
  return *archive_;
}

ThreadFiles& CurrentThreadFiles() {
  if (ThreadContext* context = ThreadContext::Current()) return context->Local<ThreadFiles>();
  thread_local ThreadFiles outsideProgram;
  return outsideProgram;
}

FileStructure& Snotes() { return CurrentThreadFiles().snotes(); }
FileStructure& Archive() { return CurrentThreadFiles().archive(); }

void ThreadFileFixup() { CurrentThreadFiles().Fixup(); }

}  // namespace quillora
