#include "frame/ArchiveRelationManager.h"

#include "frame/ArchiveFileManager.h"
#include "frame/ThreadManagers.h"

namespace quillora {

void ArchiveRelationManager::Init() {
  ThreadManagers& managers = CurrentThreadManagers();
  managers.ownArchiveFile->Init();
  RelationInit(*managers.ownArchiveFile, true);
}

void ArchiveRelationManager::Shutdown() {
  ThreadManagers& managers = CurrentThreadManagers();
  if (managers.ownArchiveFile) managers.ownArchiveFile->Shutdown();
  RelationShutdown();
  managers.relateArchive = nullptr;
  managers.ownArchiveFile.reset();
  SetManager(nullptr);
}

}  // namespace quillora
