#pragma once
// The archive file's manager on one thread: its record buffer, its copy of
// the file, its set-up on first use.
// Made and destroyed by the thread's CreateFileManagers / DestroyFileManagers.

#include "framework/FileManager.h"

namespace quillora {

class ArchiveFileManager : public FileManager {
 public:
  // Binds the thread's Archive() buffer and file, the name "Archive" and
  // AppErrorReporter(); becomes the thread's AccessArchive().
  void Init() override;
  // FileShutdown, then the thread's AccessArchive() is cleared.
  void Shutdown() override;
  // The one-time set-up (before any use), then FileEnsureOpen.
  Severity EnsureOpen(std::uint8_t useType) override;
};

}  // namespace quillora
