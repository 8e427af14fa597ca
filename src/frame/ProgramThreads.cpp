#include "frame/ProgramThreads.h"

#include "frame/MainThread.h"
#include "frame/ProcedureThreadEnds.h"
#include "frame/ThreadFiles.h"

namespace quillora {

void ProgramThreads::ThreadStarting(ThreadContext& /*context*/) {
  ThreadFileFixup();
  MainThreadInit();
}

void ProgramThreads::ThreadEnding(ThreadContext& /*context*/) {
  RunProcedureModuleThreadEnds();
  MainThreadTerm();
}

}  // namespace quillora
