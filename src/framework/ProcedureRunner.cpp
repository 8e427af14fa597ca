#include "framework/ProcedureRunner.h"

#include <memory>
#include <utility>

#include "platform/display/Display.h"
#include "platform/display/MessageBox.h"
#include "platform/thread/ThreadContext.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowBuilder.h"

namespace quillora {

namespace {

void ShowCannotRun(std::string_view caption, const std::string& text) {
  MessageBoxRequest box;
  box.caption = std::string(caption);
  box.text = text;
  box.icon = MessageIcon::Stop;
  CurrentDisplay().ShowMessage(box);
}

}  // namespace

void RunProcedure(ProcedureCore core) {
  ThreadContext* context = ThreadContext::Current();
  Request request = Request::None;
  if (context) {
    // Taken, not read: a request serves one run, and a procedure that
    // calls another leaves that one's request here only for it.
    request = std::exchange(context->PendingRequest, Request::None);
    context->LastResponse = Response::None;
  }
  const Response response = core(request);
  if (context) context->LastResponse = response;
}

Response CallProcedure(ProcedureCore core, Request request) {
  ThreadContext* context = ThreadContext::Current();
  if (!context) return core(request);
  context->PendingRequest = request;
  RunProcedure(core);
  return context->LastResponse;
}

Response CallChildProcedure(std::span<const ChildProcedure> table, std::uint16_t number, Request request) {
  for (const ChildProcedure& child : table)
    if (child.number == number) return CallProcedure(child.core, request);
  return Response::Cancelled;
}

Response RunProcedureWindow(const ProcedureWindow& window, const std::function<Response(Window&)>& run) {
  Result<std::unique_ptr<Window>> built = BuildWindow(window.description);
  if (!built.ok() || !window.missing.empty()) {
    ShowCannotRun(window.errorCaption, built.ok() ? window.missing : built.status().text());
    return Response::Cancelled;
  }
  std::unique_ptr<Window> opened = std::move(built.value());
  const Response response = run(*opened);
  opened->Close();
  return response;
}

}  // namespace quillora
