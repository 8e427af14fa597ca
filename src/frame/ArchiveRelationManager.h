#pragma once
// The archive file's relation manager on one thread: procedures open,
// close, update and delete through it. No related files.

#include "framework/RelationManager.h"

namespace quillora {

class ArchiveFileManager;

class ArchiveRelationManager : public RelationManager {
 public:
  // Runs the file manager's Init, then RelationInit with it and framing on.
  void Init();
  // The file manager's Shutdown, RelationShutdown, the thread's RelateArchive()
  // cleared, and the file manager object disposed of.
  void Shutdown() override;
};

}  // namespace quillora
