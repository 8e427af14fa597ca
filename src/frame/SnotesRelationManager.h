#pragma once
// The notes file's relation manager on one thread: procedures open,
// close, update and delete through it. No related files.

#include "framework/RelationManager.h"

namespace quillora {

class SnotesFileManager;

class SnotesRelationManager : public RelationManager {
 public:
  // Runs the file manager's Init, then RelationInit with it and framing on.
  void Init();
  // The file manager's Shutdown, RelationShutdown, the thread's RelateSnotes()
  // cleared, and the file manager object disposed of.
  void Shutdown() override;
};

}  // namespace quillora
