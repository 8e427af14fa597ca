#include "windows/Main.h"

#include <memory>

#include "frame/ProcedureThreadEnds.h"
#include "frame/ThreadFiles.h"
#include "frame/ThreadManagers.h"
#include "platform/store/RecordView.h"
#include "platform/thread/ThreadContext.h"
#include "platform/ui/WindowBuilder.h"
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

void Main() {
  ThreadContext* context = ThreadContext::Current();
  if (!context) return;
  MainListView& local = context->Local<MainListView>();
  local.used = true;
  AddProcedureModuleThreadEnd(&MainProcedureModuleThreadEnd);  // once per program
  Result<std::unique_ptr<Window>> built = BuildWindow(kDescription);
  if (!built.ok() || !RelateSnotes()) {
    ShowWindowError(built.ok() ? kNoteFilesNotSetUp : built.status().text());
    context->PendingRequest = Request::None;
    context->LastResponse = Response::Cancelled;
    return;
  }
  std::unique_ptr<Window> window = std::move(built.value());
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
    MainWindow controller(*window, Snotes(), *RelateSnotes(), *view);
    response = controller.WindowRun();
  }
  if (outer) local.busy = false;
  context->LastResponse = response;
  nested.reset();
  window->Close();
}

void MainProcedureModuleThreadEnd() { MainListView::CloseOnThreadEnd(); }

}  // namespace quillora
