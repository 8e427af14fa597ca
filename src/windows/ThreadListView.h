#pragma once
// A list procedure's view on one thread (ProcedureViewUsed and the view),
// bound to that thread's copy of the list's file. It lives among the thread's
// locals until the procedure's thread-end routine closes it. Belongs to its thread.

#include <memory>

#include "platform/store/RecordView.h"
#include "platform/thread/ThreadContext.h"

namespace quillora {

// `Procedure` tells the lists apart; each has its own view on a thread.
template <class Procedure>
struct ThreadListView {
  bool used = false;
  bool busy = false;  // a run of the list is reading through `view`
  std::unique_ptr<RecordView> view;

  // The thread-end routine's work: closes the calling thread's view when the
  // list ran there; nothing on a thread it never ran on or outside a program thread.
  static void CloseOnThreadEnd() {
    ThreadContext* context = ThreadContext::Current();
    if (!context) return;
    if (ThreadListView* local = context->FindLocal<ThreadListView>(); local && local->used) local->view.reset();
  }
};

}  // namespace quillora
