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

  int WindowInit() override {
    if (int r = InitBegin("about", kCloseControl); r != SeverityNone) return r;
    AddCloseButton(kCloseControl);
    InitOpen(/*withResizer=*/false);
    WindowArmKeys();
    InitHelp(HelpTopics::FileOnly);
    return SeverityNone;
  }

  int WindowOnAccepted() override {
    int result = WindowController::WindowOnAccepted();
    // The icon button (and any other control) only brings the window up to date.
    if (result == SeverityNone) WindowUpdate();
    return result;
  }

  int WindowShutdown() override {
    if (int r = ShutdownBegin(); r != SeverityNone) return r;
    ShutdownEnd();
    return SeverityNone;
  }
};

}  // namespace

void about() {
  Result<std::unique_ptr<Window>> built = BuildWindow("about");
  if (!built.ok()) {
    ShowWindowError(built.status().text());
    if (ThreadContext* context = ThreadContext::Current()) context->LastResponse = 2;
    return;
  }
  std::unique_ptr<Window> window = std::move(built.value());
  std::uint8_t response;
  {
    AboutWindow controller(*window);
    response = controller.WindowRun();
  }
  if (ThreadContext* context = ThreadContext::Current()) context->LastResponse = response;
  window->Close();
}

}  // namespace quillora
