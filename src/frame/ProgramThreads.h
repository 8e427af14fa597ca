#pragma once
// What the program does at every thread's start and end: at the start the
// thread's file structures (ThreadFileFixup) and its own objects
// (MainThreadInit); at the end the modules' ProcedureModuleThreadEnd
// routines, then MainThreadTerm. Installed with SetThreadLifecycle before the
// program starts.

#include "platform/thread/ProgramRuntime.h"

namespace quillora {

class ProgramThreads : public ThreadLifecycle {
 public:
  void ThreadStarting(ThreadContext& context) override;
  void ThreadEnding(ThreadContext& context) override;
};

}  // namespace quillora
