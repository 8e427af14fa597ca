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

Severity WindowController::WindowInit() {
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
  return Severity::None;
}

Severity WindowController::InitBegin(std::string_view procedure, int firstField) {
  procedure_ = std::string(procedure);
  AppErrorReporter().ErrorTrackProcedure(procedure);
  ThreadContext* context = ThreadContext::Current();
  REQUEST = context ? context->PendingRequest : Request::None;
  if (Severity r = WindowController::WindowInit(); r != Severity::None) return r;
  FIRSTFIELD = firstField;
  VCRREQUEST = context ? &context->PendingVcrRequest : nullptr;
  ERRORS = &AppErrorReporter();
  TOOLBAR = &toolbar_;
  if (context) {
    context->PendingRequest = Request::None;
    context->LastResponse = Response::None;
  }
  return Severity::None;
}

void WindowController::AddCloseButton(int control) {
  WindowAddButtonAction(control, REQUEST == Request::Select ? Response::Cancelled : Response::Completed);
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

Severity WindowController::WindowShutdown() {
  if (DEAD || !inited_) return Severity::Notify;
  for (WindowComponent* c : CL) c->Kill();
  CL.clear();
  BUTTONS.clear();
  if (RESIZE) RESIZE->Kill();
  RESIZE = nullptr;
  TOOLBAR = nullptr;
  DEAD = true;
  return Severity::None;
}

Severity WindowController::ShutdownBegin() {
  if (Severity r = WindowController::WindowShutdown(); r != Severity::None) return r;
  if (OPENED) SaveGeometry();
  return Severity::None;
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

Response WindowController::WindowRun() {
  if (WindowInit() == Severity::None) WindowEventLoop();
  WindowShutdown();
  return RESPONSE != Response::None ? RESPONSE : Response::Cancelled;
}

Response WindowController::WindowRunChild(std::uint16_t, Request) { return Response::Cancelled; }

void WindowController::WindowArmKeys() {
  for (WindowComponent* c : CL) c->ArmKeys();
}

void WindowController::WindowCloseWithResponse(Response response) {
  RESPONSE = response;
  MYWINDOW->Post(EventCode::CloseWindow);
  if (response == Response::Cancelled && TOOLBAR && VCRREQUEST) *VCRREQUEST = 0;
}

void WindowController::WindowAddButtonAction(int control, Response response) {
  BUTTONS.push_back(ButtonAction{control, response});
}

void WindowController::WindowAddItem(WindowComponent& component) { CL.push_back(&component); }

void WindowController::WindowEventLoop() {
  if (DEAD) return;
  LASTINSERTEDPOSITION.clear();
  for (;;) {
    Event e = MYWINDOW->NextEvent();
    Severity result = WindowDispatchEvent(e);
    if (result == Severity::Fatal) break;
    if (result == Severity::Notify) continue;
    // The window system's own action: a close closes the window.
    if (e.control == 0 && (e.code == EventCode::CloseWindow || e.code == EventCode::CloseDown)) break;
  }
}

Severity WindowController::WindowDispatchEvent(const Event& event) {
  event_ = event;
  if (event.code == kResizeLayoutEvent) {
    if (RESIZE) RESIZE->Layout();
    return Severity::None;
  }
  if (event.control == 0)
    if (Severity r = WindowOnWindowEvent(); r != Severity::None) return r;
  Severity r = Severity::None;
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
  if (r != Severity::None) return r;
  if (event.control != 0)
    if (Severity f = WindowOnFieldEvent(); f != Severity::None) return f;
  for (WindowComponent* c : CL)
    if (Severity t = c->TakeEvent(event); t != Severity::None) return t;
  if (AUTOREFRESH)
    for (WindowComponent* c : CL)
      if (c->ResetRequired()) {
        WindowReset(false);
        break;
      }
  return Severity::None;
}

Severity WindowController::WindowOnWindowEvent() {
  switch (event_.code) {
    case EventCode::OpenWindow:
      if (!(INITED & InitedOpenHandled)) WindowOpen();
      if (FIRSTFIELD != 0) MYWINDOW->Select(FIRSTFIELD);
      return Severity::None;
    case EventCode::GainFocus:
      if (INITED & InitedOpenHandled)
        WindowReset(false);
      else
        WindowOpen();
      if (RESIZE) MYWINDOW->Post(kResizeLayoutEvent);
      return Severity::None;
    case EventCode::LoseFocus:
      if (RESETONGAINFOCUS) FORCEDRESET = true;
      return Severity::None;
    case EventCode::Sized:
      if (!(INITED & InitedFirstSizeSeen))
        INITED |= InitedFirstSizeSeen;
      else
        WindowReset(false);
      return Severity::None;
    case EventCode::Completed:
      return WindowOnCompleted();
    case EventCode::CloseWindow:
    case EventCode::CloseDown:
      return WindowOnCloseRequest();
    case EventCode::Notify:
      return WindowOnNotify();
    default:
      return Severity::None;
  }
}

Severity WindowController::WindowOnCloseRequest() {
  // Lists, reports and About close on every request; a form's override asks
  // about unsaved changes when RESPONSE is not Response::Completed and it has a PRIMARY.
  return Severity::None;
}

Severity WindowController::WindowOnAccepted() {
  if (TOOLBAR)
    if (Severity r = TOOLBAR->TakeEvent(event_); r != Severity::None) return r;
  for (const ButtonAction& b : BUTTONS)
    if (b.control == event_.control) {
      WindowCloseWithResponse(b.response);
      return Severity::Notify;
    }
  if (OKCONTROL != 0 && event_.control == OKCONTROL) {
    WindowPostCompletion();
    return Severity::None;
  }
  if (SAVECONTROL != 0 && event_.control == SAVECONTROL) {
    if (REQUEST == Request::View) return Severity::Notify;
    BEFORESAVEREQUEST = REQUEST;
    REQUEST = Request::Save;
    WindowPostCompletion();
  }
  return Severity::None;
}

void WindowController::WindowPostCompletion() { MYWINDOW->AcceptAll(); }

Severity WindowController::WindowOnCompleted() {
  switch (REQUEST) {
    case Request::Insert:
      return WindowCompleteInsert();
    case Request::Change:
      return WindowCompleteChange();
    case Request::Delete:
      return WindowCompleteDelete();
    case Request::Save:
      return BEFORESAVEREQUEST == Request::Insert ? WindowSaveAfterInsert() : WindowSaveAfterChange();
    default:
      return Severity::None;
  }
}

void WindowController::WindowEnableCancelButtons(bool enable) {
  for (const ButtonAction& b : BUTTONS)
    if (b.response == Response::Cancelled) MYWINDOW->SetDisable(b.control, !enable);
}

namespace {
Severity Completed(WindowController& w, std::uint8_t action) {
  if (action == 2) {
    w.WindowCloseWithResponse(Response::Completed);
  } else {
    w.RESPONSE = Response::Completed;
  }
  return Severity::None;
}
}  // namespace

Severity WindowController::WindowCompleteInsert() { return Completed(*this, INSERTACTION); }
Severity WindowController::WindowCompleteChange() { return Completed(*this, CHANGEACTION); }
Severity WindowController::WindowCompleteDelete() { return Completed(*this, DELETEACTION); }

Severity WindowController::WindowSaveAfterChange() {
  RECORDSAVED = true;
  RESPONSE = Response::Completed;
  REQUEST = BEFORESAVEREQUEST;
  return Severity::None;
}

Severity WindowController::WindowSaveAfterInsert() {
  RECORDSAVED = true;
  RESPONSE = Response::Completed;
  REQUEST = Request::Change;
  return Severity::None;
}

Severity WindowController::WindowOnNewSelection() {
  const ControlView* c = MYWINDOW->Control(event_.control);
  if (c && c->kind == ControlKind::Sheet) WindowReset(false);
  return Severity::None;
}

Severity WindowController::WindowOnRejected() {
  // The text refused stays shown for the user to correct.
  MYWINDOW->Beep();
  MYWINDOW->Select(event_.control);
  return Severity::None;
}

}  // namespace quillora
