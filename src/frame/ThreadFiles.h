#pragma once
// The calling thread's copies of the two note files' structures. Each thread
// opens, reads and writes the files through its own copies, so nothing one
// thread reads or positions is seen by another.

#include <memory>

#include "frame/FileStructure.h"

namespace quillora {

class ThreadFiles {
 public:
  // Fresh copies of both structures (closed, buffers cleared), replacing any
  // the thread had.
  void Fixup();
  // Releases the copies, Archive before Snotes (an open file is closed).
  void Release();

  // The copies; made by Fixup when the thread has none yet.
  FileStructure& snotes();
  FileStructure& archive();

 private:
  std::unique_ptr<FileStructure> snotes_;
  std::unique_ptr<FileStructure> archive_;
};

// The calling thread's ThreadFiles (per program thread; thread-local elsewhere).
ThreadFiles& CurrentThreadFiles();

// The calling thread's notes file and archive file structures.
FileStructure& Snotes();
FileStructure& Archive();

// Prepares the calling thread's copies of the file structures; runs at every
// thread start before MainThreadInit.
void ThreadFileFixup();

}  // namespace quillora
