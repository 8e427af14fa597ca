#include "frame/MainThread.h"

#include "frame/ThreadFileSet.h"
#include "frame/ThreadFiles.h"
#include "framework/ErrorStatus.h"
#include "platform/thread/ThreadContext.h"

namespace quillora {

void MainThreadInit() {
  ThreadContext& context = *ThreadContext::Current();
  context.DropLocal<ErrorStatus>();
  context.Local<ErrorStatus>();
  context.PendingRequest = Request::None;
  context.LastResponse = Response::None;
  context.PendingVcrRequest = 0;
  context.Local<ThreadFileSet>().Construct();
}

void MainThreadTerm() {
  ThreadContext& context = *ThreadContext::Current();
  if (ThreadFileSet* files = context.FindLocal<ThreadFileSet>()) files->Destruct();
  context.DropLocal<ThreadFileSet>();
  context.DropLocal<ErrorStatus>();
  CurrentThreadFiles().Release();
}

}  // namespace quillora
