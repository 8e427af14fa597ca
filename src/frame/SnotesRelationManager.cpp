#include "frame/SnotesRelationManager.h"

#include "frame/SnotesFileManager.h"
#include "frame/ThreadManagers.h"

namespace quillora {

void SnotesRelationManager::Init() {
  ThreadManagers& managers = CurrentThreadManagers();
  managers.ownSnotesFile->Init();
  RelationInit(*managers.ownSnotesFile, true);
}

void SnotesRelationManager::Shutdown() {
  ThreadManagers& managers = CurrentThreadManagers();
  if (managers.ownSnotesFile) managers.ownSnotesFile->Shutdown();
  RelationShutdown();
  managers.relateSnotes = nullptr;
  managers.ownSnotesFile.reset();
  SetManager(nullptr);
}

}  // namespace quillora
