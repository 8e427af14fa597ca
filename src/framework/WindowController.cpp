#include "framework/WindowController.h"

#include <mutex>

#include "framework/ErrorReporter.h"
#include "framework/SettingsStore.h"
#include "framework/WindowPlacement.h"
#include "platform/event/KeyCode.h"
#include "platform/thread/ThreadContext.h"

namespace quillora {

namespace {
std::mutex gIconMutex;
std::string gDefaultIcon;  // guarded by gIconMutex
}  // namespace

void SetDefaultWindowIcon(std::string name) {
  std::lock_guard<std::mutex> lock(gIconMutex);
  gDefaultIcon = std::move(name);
}

std::string DefaultWindowIcon() {
  std::lock_guard<std::mutex> lock(gIconMutex);
  return gDefaultIcon;
}

// The help object's view of the window: the help key alerted on it, and the
// key's events handed over with the control that has the focus.
class WindowController::HelpLink : public HelpWindowLink {
 public:
  explicit HelpLink(Window& window) : window_(window) {}
  void AlertKey(int keyCode) override { window_.Alert(keyCode); }
  int AddAlertKeyHandler(std::function<void(int, int)> handler) override {
    Window* window = &window_;
    return window_.AddHandler(EventCode::AlertKey, [window, handler](const Event& e) {
      handler(e.keyCode, e.control != 0 ? e.control : window->Focus());
    });
  }
  void RemoveAlertKeyHandler(int id) override { window_.RemoveHandler(id); }

 private:
  Window& window_;
};

WindowController::WindowController(Window& window) : MYWINDOW(&window) {}

WindowController::~WindowController() {
  if (help_) help_->HelpShutdown();
}

void WindowController::InitHelp(HelpTopics topics) {
  if (help_) help_->HelpShutdown();
  helpLink_ = std::make_unique<HelpLink>(*MYWINDOW);
  help_ = std::make_unique<ContextHelp>();
  help_->HelpInit(kWindowHelpFile, ContextHelp::kHelpKey, helpLink_.get());
  if (topics == HelpTopics::WindowAndControls) {
    help_->HelpSetProcedureTopic(HelpTopicName(MYWINDOW->HelpId()));
    for (int number : MYWINDOW->ControlNumbers()) {
      const ControlView* c = MYWINDOW->Control(number);
      if (c && !c->helpId.empty()) help_->HelpAddControlTopic(number, HelpTopicName(c->helpId));
    }
  }
  for (int number : MYWINDOW->ControlNumbers()) {
    const ControlView* c = MYWINDOW->Control(number);
    if (!c || c->standardAction != "help") continue;
    ControlView plain = *c;
    plain.standardAction.clear();
    MYWINDOW->SetControl(plain);
  }
}

int WindowController::WindowInit() {
  ORIGINALREQUEST = REQUEST;
  BUTTONS.clear();
  CL.clear();
  int key = Window::LastKeyCode();
  if (key == KeyCode::MouseRight || key == KeyCode::MouseRight2) Window::ClearLastKeyCode();
  INSERTACTION = CHANGEACTION = DELETEACTION = 2;
  CANCELACTION = 3;
  AUTOREFRESH = true;
  AUTOTOOLBAR = true;
  OWNERWINDOW = nullptr;
  inited_ = true;
  return SeverityNone;
}

int WindowController::InitBegin(std::string_view procedure, int firstField) {
  procedure_ = std::string(procedure);
  AppErrorReporter().ErrorTrackProcedure(procedure);
  ThreadContext* context = ThreadContext::Current();
  REQUEST = context ? context->PendingRequest : 0;
  if (int r = WindowController::WindowInit(); r != SeverityNone) return r;
  FIRSTFIELD = firstField;
  VCRREQUEST = context ? &context->PendingVcrRequest : nullptr;
  ERRORS = &AppErrorReporter();
  TOOLBAR = &toolbar_;
  if (context) {
    context->PendingRequest = 0;
    context->LastResponse = 0;
  }
  return SeverityNone;
}

void WindowController::AddCloseButton(int control) {
  WindowAddButtonAction(control, REQUEST == RequestSelect ? ResponseCancelled : ResponseCompleted);
}

void WindowController::InitOpen(bool withResizer) {
  WindowOpenStructure();
  SetDefaultWindowIcon(kDefaultWindowIcon);
  if (MYWINDOW->Icon().empty()) MYWINDOW->SetIcon(kDefaultWindowIcon);
  if (withResizer) {
    resizer_.Init(*MYWINDOW, true, false);
    RESIZE = &resizer_;
  }
  RestoreGeometry();
  if (RESIZE) RESIZE->Layout();
}

void WindowController::RestoreGeometry() { RestoreWindowPlacement(AppSettings(), procedure_, *MYWINDOW); }

void WindowController::SaveGeometry() { SaveWindowPlacement(AppSettings(), procedure_, *MYWINDOW); }

int WindowController::WindowShutdown() {
  if (DEAD || !inited_) return SeverityNotify;
  for (WindowComponent* c : CL) c->Kill();
  CL.clear();
  BUTTONS.clear();
  if (RESIZE) RESIZE->Kill();
  RESIZE = nullptr;
  TOOLBAR = nullptr;
  DEAD = true;
  return SeverityNone;
}

int WindowController::ShutdownBegin() {
  if (int r = WindowController::WindowShutdown(); r != SeverityNone) return r;
  if (OPENED) SaveGeometry();
  return SeverityNone;
}

void WindowController::ShutdownEnd() {
  AppErrorReporter().ErrorTrackProcedure();
  if (help_) {
    help_->HelpShutdown();
    help_.reset();
  }
  helpLink_.reset();
}

void WindowController::WindowOpenStructure() {
  MYWINDOW->Open();
  OPENED = true;
}

void WindowController::WindowOpen() {
  WindowReset(false);
  INITED |= InitedOpenHandled;
}

void WindowController::WindowReset(bool force) {
  if (MYWINDOW->AcceptingAll()) return;
  force = force || FORCEDRESET;
  FORCEDRESET = false;
  for (WindowComponent* c : CL) c->Reset(force);
  WindowUpdate();
  MYWINDOW->Display();
}

void WindowController::WindowUpdate() {
  for (WindowComponent* c : CL) c->UpdateWindow();
}

std::uint8_t WindowController::WindowRun() {
  if (WindowInit() == SeverityNone) WindowEventLoop();
  WindowShutdown();
  return RESPONSE ? RESPONSE : ResponseCancelled;
}

std::uint8_t WindowController::WindowRunChild(std::uint16_t, std::uint8_t) { return ResponseCancelled; }

void WindowController::WindowArmKeys() {
  for (WindowComponent* c : CL) c->ArmKeys();
}

void WindowController::WindowCloseWithResponse(std::uint8_t response) {
  RESPONSE = response;
  MYWINDOW->Post(EventCode::CloseWindow);
  if (response == ResponseCancelled && TOOLBAR && VCRREQUEST) *VCRREQUEST = 0;
}

void WindowController::WindowAddButtonAction(int control, std::uint8_t response) {
  BUTTONS.push_back(ButtonAction{control, response});
}

void WindowController::WindowAddItem(WindowComponent& component) { CL.push_back(&component); }

void WindowController::WindowEventLoop() {
  if (DEAD) return;
  LASTINSERTEDPOSITION.clear();
  for (;;) {
    Event e = MYWINDOW->NextEvent();
    int result = WindowDispatchEvent(e);
    if (result == SeverityFatal) break;
    if (result == SeverityNotify) continue;
    // The window system's own action: a close closes the window.
    if (e.control == 0 && (e.code == EventCode::CloseWindow || e.code == EventCode::CloseDown)) break;
  }
}

int WindowController::WindowDispatchEvent(const Event& event) {
  event_ = event;
  if (event.code == kResizeLayoutEvent) {
    if (RESIZE) RESIZE->Layout();
    return SeverityNone;
  }
  if (event.control == 0)
    if (int r = WindowOnWindowEvent(); r != SeverityNone) return r;
  int r = SeverityNone;
  switch (event.code) {
    case EventCode::Sized:
    case EventCode::Maximized:
    case EventCode::Restored:
      if (event.control == 0 && RESIZE) MYWINDOW->Post(kResizeLayoutEvent);
      break;
    case EventCode::Accepted:
      r = WindowOnAccepted();
      break;
    case EventCode::Rejected:
      r = WindowOnRejected();
      break;
    case EventCode::Selected:
      r = WindowOnSelected();
      break;
    case EventCode::NewSelection:
      r = WindowOnNewSelection();
      break;
    case EventCode::AlertKey:
      if (IsRecallKey(event.keyCode)) WindowRecallField(MYWINDOW->Focus());
      break;
    default:
      break;
  }
  if (r != SeverityNone) return r;
  if (event.control != 0)
    if (int f = WindowOnFieldEvent(); f != SeverityNone) return f;
  for (WindowComponent* c : CL)
    if (int t = c->TakeEvent(event); t != SeverityNone) return t;
  if (AUTOREFRESH)
    for (WindowComponent* c : CL)
      if (c->ResetRequired()) {
        WindowReset(false);
        break;
      }
  return SeverityNone;
}

int WindowController::WindowOnWindowEvent() {
  switch (event_.code) {
    case EventCode::OpenWindow:
      if (!(INITED & InitedOpenHandled)) WindowOpen();
      if (FIRSTFIELD != 0) MYWINDOW->Select(FIRSTFIELD);
      return SeverityNone;
    case EventCode::GainFocus:
      if (INITED & InitedOpenHandled)
        WindowReset(false);
      else
        WindowOpen();
      if (RESIZE) MYWINDOW->Post(kResizeLayoutEvent);
      return SeverityNone;
    case EventCode::LoseFocus:
      if (RESETONGAINFOCUS) FORCEDRESET = true;
      return SeverityNone;
    case EventCode::Sized:
      if (!(INITED & InitedFirstSizeSeen))
        INITED |= InitedFirstSizeSeen;
      else
        WindowReset(false);
      return SeverityNone;
    case EventCode::Completed:
      return WindowOnCompleted();
    case EventCode::CloseWindow:
    case EventCode::CloseDown:
      return WindowOnCloseRequest();
    case EventCode::Notify:
      return WindowOnNotify();
    default:
      return SeverityNone;
  }
}

int WindowController::WindowOnCloseRequest() {
  // Lists, reports and About close on every request; a form's override asks
  // about unsaved changes when RESPONSE is not ResponseCompleted and it has a PRIMARY.
  return SeverityNone;
}

int WindowController::WindowOnAccepted() {
  if (TOOLBAR)
    if (int r = TOOLBAR->TakeEvent(event_); r != SeverityNone) return r;
  for (const ButtonAction& b : BUTTONS)
    if (b.control == event_.control) {
      WindowCloseWithResponse(b.response);
      return SeverityNotify;
    }
  if (OKCONTROL != 0 && event_.control == OKCONTROL) {
    WindowPostCompletion();
    return SeverityNone;
  }
  if (SAVECONTROL != 0 && event_.control == SAVECONTROL) {
    if (REQUEST == RequestView) return SeverityNotify;
    BEFORESAVEREQUEST = REQUEST;
    REQUEST = RequestSave;
    WindowPostCompletion();
  }
  return SeverityNone;
}

void WindowController::WindowPostCompletion() { MYWINDOW->AcceptAll(); }

int WindowController::WindowOnCompleted() {
  switch (REQUEST) {
    case RequestInsert:
      return WindowCompleteInsert();
    case RequestChange:
      return WindowCompleteChange();
    case RequestDelete:
      return WindowCompleteDelete();
    case RequestSave:
      return BEFORESAVEREQUEST == RequestInsert ? WindowSaveAfterInsert() : WindowSaveAfterChange();
    default:
      return SeverityNone;
  }
}

void WindowController::WindowEnableCancelButtons(bool enable) {
  for (const ButtonAction& b : BUTTONS)
    if (b.response == ResponseCancelled) MYWINDOW->SetDisable(b.control, !enable);
}

namespace {
int Completed(WindowController& w, std::uint8_t action) {
  if (action == 2) {
    w.WindowCloseWithResponse(ResponseCompleted);
  } else {
    w.RESPONSE = ResponseCompleted;
  }
  return SeverityNone;
}
}  // namespace

int WindowController::WindowCompleteInsert() { return Completed(*this, INSERTACTION); }
int WindowController::WindowCompleteChange() { return Completed(*this, CHANGEACTION); }
int WindowController::WindowCompleteDelete() { return Completed(*this, DELETEACTION); }

int WindowController::WindowSaveAfterChange() {
  RECORDSAVED = true;
  RESPONSE = ResponseCompleted;
  REQUEST = BEFORESAVEREQUEST;
  return SeverityNone;
}

int WindowController::WindowSaveAfterInsert() {
  RECORDSAVED = true;
  RESPONSE = ResponseCompleted;
  REQUEST = RequestChange;
  return SeverityNone;
}

int WindowController::WindowOnNewSelection() {
  const ControlView* c = MYWINDOW->Control(event_.control);
  if (c && c->kind == ControlKind::Sheet) WindowReset(false);
  return SeverityNone;
}

int WindowController::WindowOnRejected() {
  // The text refused stays shown for the user to correct.
  MYWINDOW->Beep();
  MYWINDOW->Select(event_.control);
  return SeverityNone;
}

}  // namespace quillora
