#pragma once
// The notes file's manager on one thread: its record buffer, its copy of
// the file, its set-up on first use and the default of a new note (DONE "N").
// Made and destroyed by the thread's CreateFileManagers / DestroyFileManagers.

#include "framework/FileManager.h"

namespace quillora {

class SnotesFileManager : public FileManager {
 public:
  // Binds the thread's Snotes() buffer and file, the name "Snotes" and
  // AppErrorReporter(); becomes the thread's AccessSnotes().
  void Init() override;
  // FileShutdown, then the thread's AccessSnotes() is cleared.
  void Shutdown() override;
  // DONE = "N".
  void SetDefaults() override;
  // The one-time set-up (before any use), then FileEnsureOpen.
  Severity EnsureOpen(std::uint8_t useType) override;
};

}  // namespace quillora
