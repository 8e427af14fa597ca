#include "framework/ErrorStatus.h"

#include "platform/thread/ThreadContext.h"

namespace quillora {

ErrorStatus& ThreadErrorStatus() {
  if (ThreadContext* context = ThreadContext::Current()) return context->Local<ErrorStatus>();
  // Threads outside the program (a test's own thread) still get a status of their own.
  thread_local ErrorStatus outsideProgram;
  return outsideProgram;
}

}  // namespace quillora
