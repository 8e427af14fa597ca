#include "frame/ArchiveFileManager.h"

#include "frame/NoteFileSetUp.h"
#include "frame/NoteFiles.h"
#include "frame/ThreadFiles.h"
#include "frame/ThreadManagers.h"
#include "framework/ErrorReporter.h"

namespace quillora {

namespace {
constexpr NoteKeyText kKeys[] = {
    {archive_key::kSnot, "arc:SNOT"},
    {archive_key::kAllNotes, "arc:allnotes"},
};
}  // namespace

void ArchiveFileManager::Init() {
  SetRecordBuffer(Archive().buffer(), sizeof(ArchiveRecord));
  SetFileName("Archive");
  SetFieldPrefix("ARC");
  FileSetErrorReporter(AppErrorReporter());
  SetFile(&Archive().file());
  FileInit();
  CurrentThreadManagers().accessArchive = this;
}

void ArchiveFileManager::Shutdown() {
  FileShutdown();
  CurrentThreadManagers().accessArchive = nullptr;
}

Severity ArchiveFileManager::EnsureOpen(std::uint8_t useType) {
  if (useType != UseSetUpOnly) EnsureOpen(UseSetUpOnly);
  if (useType == UseSetUpOnly && !IsSetUp()) SetUpNoteFile(*this, Archive().file(), kKeys);
  return FileEnsureOpen(useType);
}

}  // namespace quillora
