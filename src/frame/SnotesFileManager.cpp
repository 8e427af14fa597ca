#include "frame/SnotesFileManager.h"

#include "frame/NoteFileSetUp.h"
#include "frame/NoteFiles.h"
#include "frame/ThreadFiles.h"
#include "frame/ThreadManagers.h"
#include "framework/ErrorReporter.h"

namespace quillora {

namespace {
constexpr NoteKeyText kKeys[] = {
    {snotes_key::kSnot, "sno:SNOT"},
    {snotes_key::kMainKey, "sno:mainkey"},
    {snotes_key::kAllNotes, "sno:allnotes"},
    {snotes_key::kDonYet, "sno:Donyet"},
};
}  // namespace

void SnotesFileManager::Init() {
  SetRecordBuffer(Snotes().buffer(), sizeof(NoteRecord));
  SetFileName("Snotes");
  SetFieldPrefix("SNO");
  FileSetErrorReporter(AppErrorReporter());
  SetFile(&Snotes().file());
  FileInit();
  CurrentThreadManagers().accessSnotes = this;
}

void SnotesFileManager::Shutdown() {
  FileShutdown();
  CurrentThreadManagers().accessSnotes = nullptr;
}

void SnotesFileManager::SetDefaults() {
  SetFieldText(Snotes().record().DONE, "N");
  FileManager::SetDefaults();
}

Severity SnotesFileManager::EnsureOpen(std::uint8_t useType) {
  if (useType != UseSetUpOnly) EnsureOpen(UseSetUpOnly);
  if (useType == UseSetUpOnly && !IsSetUp()) SetUpNoteFile(*this, Snotes().file(), kKeys);
  return FileEnsureOpen(useType);
}

}  // namespace quillora
