#include "windows/about.h"

#include <memory>

#include "framework/WindowController.h"
#include "platform/thread/ThreadContext.h"
#include "platform/ui/WindowBuilder.h"
#include "windows/WindowError.h"

namespace quillora {

namespace {

constexpr int kCloseControl = 1;

class AboutWindow : public WindowController {
 public:
  using WindowController::WindowController;

  Severity WindowInit() override {
    if (Severity r = InitBegin("about", kCloseControl); r != Severity::None) return r;
    AddCloseButton(kCloseControl);
    InitOpen(/*withResizer=*/false);
    WindowArmKeys();
    InitHelp(HelpTopics::FileOnly);
    return Severity::None;
  }

  Severity WindowOnAccepted() override {
    Severity result = WindowController::WindowOnAccepted();
    // The icon button (and any other control) only brings the window up to date.
    if (result == Severity::None) WindowUpdate();
    return result;
  }

  Severity WindowShutdown() override {
    if (Severity r = ShutdownBegin(); r != Severity::None) return r;
    ShutdownEnd();
    return Severity::None;
  }
};

}  // namespace

void about() {
  Result<std::unique_ptr<Window>> built = BuildWindow("about");
  if (!built.ok()) {
    ShowWindowError(built.status().text());
    if (ThreadContext* context = ThreadContext::Current()) context->LastResponse = Response::Cancelled;
    return;
  }
  std::unique_ptr<Window> window = std::move(built.value());
  Response response;
  {
    AboutWindow controller(*window);
    response = controller.WindowRun();
  }
  if (ThreadContext* context = ThreadContext::Current()) context->LastResponse = response;
  window->Close();
}

}  // namespace quillora
