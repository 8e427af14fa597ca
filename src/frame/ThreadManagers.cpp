#include "frame/ThreadManagers.h"

#include "platform/thread/ThreadContext.h"

namespace quillora {

ThreadManagers& CurrentThreadManagers() {
  if (ThreadContext* context = ThreadContext::Current()) return context->Local<ThreadManagers>();
  thread_local ThreadManagers outsideProgram;
  return outsideProgram;
}

SnotesFileManager* AccessSnotes() { return CurrentThreadManagers().accessSnotes; }
ArchiveFileManager* AccessArchive() { return CurrentThreadManagers().accessArchive; }
SnotesRelationManager* RelateSnotes() { return CurrentThreadManagers().relateSnotes; }
ArchiveRelationManager* RelateArchive() { return CurrentThreadManagers().relateArchive; }

void CreateFileManagers() {
  AllocateFileManagers();
  InitFileManagers();
}

void AllocateFileManagers() {
  ThreadManagers& m = CurrentThreadManagers();
  m.ownSnotesFile = std::make_unique<SnotesFileManager>();
  m.ownSnotesRelation = std::make_unique<SnotesRelationManager>();
  m.ownArchiveFile = std::make_unique<ArchiveFileManager>();
  m.ownArchiveRelation = std::make_unique<ArchiveRelationManager>();
  m.relateSnotes = m.ownSnotesRelation.get();
  m.relateArchive = m.ownArchiveRelation.get();
}

void InitFileManagers() {
  ThreadManagers& m = CurrentThreadManagers();
  m.ownSnotesRelation->Init();
  m.ownArchiveRelation->Init();
}

void DestroyFileManagers() { FreeFileManagers(); }

void FreeFileManagers() {
  ThreadManagers& m = CurrentThreadManagers();
  if (m.ownSnotesRelation) {
    m.ownSnotesRelation->Shutdown();
    m.ownSnotesRelation.reset();
  }
  if (m.ownArchiveRelation) {
    m.ownArchiveRelation->Shutdown();
    m.ownArchiveRelation.reset();
  }
}

}  // namespace quillora
