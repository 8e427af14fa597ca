#pragma once
// The calling thread's four managers of the note files, with the references
// procedures reach them through. CreateFileManagers makes and initialises
// them (opening nothing); DestroyFileManagers shuts them down and frees them.
// Belongs to one thread.

#include <memory>

#include "frame/ArchiveFileManager.h"
#include "frame/ArchiveRelationManager.h"
#include "frame/SnotesFileManager.h"
#include "frame/SnotesRelationManager.h"

namespace quillora {

struct ThreadManagers {
  // Owning references, used only by the create and destroy steps.
  std::unique_ptr<SnotesFileManager> ownSnotesFile;
  std::unique_ptr<SnotesRelationManager> ownSnotesRelation;
  std::unique_ptr<ArchiveFileManager> ownArchiveFile;
  std::unique_ptr<ArchiveRelationManager> ownArchiveRelation;
  // What procedures use: set by the managers' Init, cleared by their Shutdown.
  SnotesFileManager* accessSnotes = nullptr;
  ArchiveFileManager* accessArchive = nullptr;
  SnotesRelationManager* relateSnotes = nullptr;
  ArchiveRelationManager* relateArchive = nullptr;
};

// The calling thread's set (per program thread; thread-local elsewhere).
ThreadManagers& CurrentThreadManagers();

// The calling thread's managers; null before CreateFileManagers and after
// DestroyFileManagers.
SnotesFileManager* AccessSnotes();
ArchiveFileManager* AccessArchive();
SnotesRelationManager* RelateSnotes();
ArchiveRelationManager* RelateArchive();

// AllocateFileManagers, then InitFileManagers, for the calling thread.
// Requires: ThreadFileFixup ran on this thread; no managers yet.
void CreateFileManagers();
// Makes the notes file manager, the notes relation manager, the archive file
// manager and the archive relation manager, then sets the relate references.
void AllocateFileManagers();
// SnotesRelationManager.Init, then ArchiveRelationManager.Init.
void InitFileManagers();
// FreeFileManagers for the calling thread. Does nothing without managers.
void DestroyFileManagers();
// Shuts down and frees both pairs, the notes file's first.
void FreeFileManagers();

}  // namespace quillora
