#include "windows/about.h"

#include "framework/ProcedureRunner.h"
#include "framework/WindowController.h"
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

Response aboutCore(Request request) {
  return RunProcedureWindow({.description = "about", .errorCaption = kWindowErrorCaption}, [request](Window& window) {
    AboutWindow controller(window);
    return controller.WindowRun(request);
  });
}

void about() { RunProcedure(&aboutCore); }

}  // namespace quillora
