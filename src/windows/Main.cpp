#include "windows/Main.h"

#include <memory>

#include "frame/ProcedureThreadEnds.h"
#include "frame/ThreadFiles.h"
#include "frame/ThreadManagers.h"
#include "framework/ProcedureRunner.h"
#include "platform/store/RecordView.h"
#include "platform/thread/ThreadContext.h"
#include "windows/MainWindow.h"
#include "windows/ThreadListView.h"
#include "windows/WindowError.h"

namespace quillora {

namespace {

constexpr const char* kDescription = "Main";

// The main list's view on one thread, on that thread's copy of the notes
// file. A main list run while another is open on the thread (the topic
// lookup) reads through a view of its own.
struct MainList {};
using MainListView = ThreadListView<MainList>;

}  // namespace

Response MainCore(Request request) {
  ThreadContext* context = ThreadContext::Current();
  if (!context) return Response::Cancelled;
  MainListView& local = context->Local<MainListView>();
  local.used = true;
  AddProcedureModuleThreadEnd(&MainProcedureModuleThreadEnd);  // once per program
  const ProcedureWindow steps{.description = kDescription,
                              .errorCaption = kWindowErrorCaption,
                              .missing = RelateSnotes() ? "" : kNoteFilesNotSetUp};
  return RunProcedureWindow(steps, [&local, request](Window& window) {
    std::unique_ptr<RecordView> nested;
    RecordView* view;
    const bool outer = !local.busy;
    if (outer) {
      if (!local.view) local.view = std::make_unique<RecordView>(Snotes().file());
      local.busy = true;
      view = local.view.get();
    } else {
      nested = std::make_unique<RecordView>(Snotes().file());
      view = nested.get();
    }
    Response response;
    {
      MainWindow controller(window, Snotes(), *RelateSnotes(), *view);
      response = controller.WindowRun(request);
    }
    if (outer) local.busy = false;
    return response;
  });
}

void Main() { RunProcedure(&MainCore); }

void MainProcedureModuleThreadEnd() { MainListView::CloseOnThreadEnd(); }

}  // namespace quillora
