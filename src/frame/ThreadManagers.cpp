#include "frame/ThreadManagers.h"

#include "frame/ThreadFiles.h"
#include "framework/ManagerRegistry.h"
#include "platform/thread/ThreadContext.h"

namespace quillora {

ThreadManagers& CurrentThreadManagers() {
  if (ThreadContext* context = ThreadContext::Current()) return context->Local<ThreadManagers>();
  thread_local ThreadManagers outsideProgram;
  return outsideProgram;
}

namespace {

// The calling thread's set when it has one; asking makes none.
const ThreadManagers* FoundThreadManagers() {
  if (ThreadContext* context = ThreadContext::Current()) return context->FindLocal<ThreadManagers>();
  return &CurrentThreadManagers();
}

}  // namespace

SnotesFileManager* AccessSnotes() {
  const ThreadManagers* m = FoundThreadManagers();
  return m ? m->accessSnotes : nullptr;
}
ArchiveFileManager* AccessArchive() {
  const ThreadManagers* m = FoundThreadManagers();
  return m ? m->accessArchive : nullptr;
}
SnotesRelationManager* RelateSnotes() {
  const ThreadManagers* m = FoundThreadManagers();
  return m ? m->relateSnotes : nullptr;
}
ArchiveRelationManager* RelateArchive() {
  const ThreadManagers* m = FoundThreadManagers();
  return m ? m->relateArchive : nullptr;
}

void CreateFileManagers() {
  AllocateFileManagers();
  InitFileManagers();
}

void AllocateFileManagers() {
  // The file structures and the registry the managers use are made first, so
  // that a thread's objects dropped newest first drop the managers before them.
  CurrentThreadFiles();
  ThreadManagerRegistry();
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
