#include "framework/WindowController.h"

#include <mutex>

#include "framework/ErrorReporter.h"
#include "framework/SettingsStore.h"
#include "framework/WindowPlacementSettings.h"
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

WindowController::WindowController(Window& window) : window_(&window) {}

WindowController::~WindowController() {
  if (help_) help_->HelpShutdown();
}

void WindowController::InitHelp(HelpTopics topics) {
  if (help_) help_->HelpShutdown();
  helpLink_ = std::make_unique<HelpLink>(*window_);
  help_ = std::make_unique<ContextHelp>();
  help_->HelpInit(kWindowHelpFile, ContextHelp::kHelpKey, helpLink_.get());
  if (topics == HelpTopics::WindowAndControls) {
    help_->HelpSetProcedureTopic(HelpTopicName(window_->HelpId()));
    for (int number : window_->ControlNumbers()) {
      const ControlView* c = window_->Control(number);
      if (c && !c->helpId.empty()) help_->HelpAddControlTopic(number, HelpTopicName(c->helpId));
    }
  }
  for (int number : window_->ControlNumbers()) {
    const ControlView* c = window_->Control(number);
    if (!c || c->standardAction != "help") continue;
    ControlView plain = *c;
    plain.standardAction.clear();
    window_->SetControl(plain);
  }
}

Severity WindowController::WindowInit() {
  originalRequest_ = request_;
  buttonActions_.clear();
  components_.clear();
  int key = Window::LastKeyCode();
  if (key == KeyCode::MouseRight || key == KeyCode::MouseRight2) Window::ClearLastKeyCode();
  SetCompletionActions(CompletionAction::Close, CompletionAction::Close, CompletionAction::Close);
  cancelAction_ = CancelPrompt::SaveRecord;
  resetWhenComponentsAsk_ = true;
  inited_ = true;
  return Severity::None;
}

Severity WindowController::InitBegin(std::string_view procedure, int firstField) {
  procedure_ = std::string(procedure);
  AppErrorReporter().ErrorTrackProcedure(procedure);
  ThreadContext* context = ThreadContext::Current();
  if (Severity r = WindowController::WindowInit(); r != Severity::None) return r;
  firstField_ = firstField;
  navigationRequest_ = context ? &context->PendingVcrRequest : nullptr;
  errors_ = &AppErrorReporter();
  activeToolbar_ = &toolbar_;
  return Severity::None;
}

void WindowController::AddCloseButton(int control) {
  WindowAddButtonAction(control, request_ == Request::Select ? Response::Cancelled : Response::Completed);
}

void WindowController::InitOpen(bool withResizer) {
  WindowOpenStructure();
  SetDefaultWindowIcon(kDefaultWindowIcon);
  if (window_->Icon().empty()) window_->SetIcon(kDefaultWindowIcon);
  if (withResizer) {
    resizer_.Init(*window_, true, false);
    activeResizer_ = &resizer_;
  }
  RestoreGeometry();
  if (activeResizer_) activeResizer_->Layout();
}

void WindowController::KeepOpeningSizeAsSmallest() {
  WindowGeometry g = window_->Geometry();
  window_->SetMinimumSize(g.width, g.height);
}

void WindowController::RestoreGeometry() { RestoreWindowPlacement(AppSettings(), procedure_, *window_); }

void WindowController::SaveGeometry() { SaveWindowPlacement(AppSettings(), procedure_, *window_); }

Severity WindowController::WindowShutdown() {
  if (shutDown_ || !inited_) return Severity::Notify;
  for (WindowComponent* c : components_) c->Kill();
  components_.clear();
  buttonActions_.clear();
  if (activeResizer_) activeResizer_->Kill();
  activeResizer_ = nullptr;
  activeToolbar_ = nullptr;
  shutDown_ = true;
  return Severity::None;
}

Severity WindowController::ShutdownBegin() {
  if (Severity r = WindowController::WindowShutdown(); r != Severity::None) return r;
  if (opened_) SaveGeometry();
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
  window_->Open();
  opened_ = true;
}

void WindowController::WindowOpen() {
  WindowReset(false);
  openHandled_ = true;
}

void WindowController::WindowReset(bool force) {
  if (window_->AcceptingAll()) return;
  force = force || forceNextReset_;
  forceNextReset_ = false;
  for (WindowComponent* c : components_) c->Reset(force);
  WindowUpdate();
  window_->Display();
}

void WindowController::WindowUpdate() {
  for (WindowComponent* c : components_) c->UpdateWindow();
}

Response WindowController::WindowRun(Request request) {
  request_ = request;
  if (WindowInit() == Severity::None) WindowEventLoop();
  WindowShutdown();
  return response_ != Response::None ? response_ : Response::Cancelled;
}

Response WindowController::WindowRunChild(std::uint16_t, Request) { return Response::Cancelled; }

void WindowController::WindowArmKeys() {
  for (WindowComponent* c : components_) c->ArmKeys();
}

void WindowController::WindowCloseWithResponse(Response response) {
  response_ = response;
  window_->Post(EventCode::CloseWindow);
  if (response == Response::Cancelled && activeToolbar_ && navigationRequest_) *navigationRequest_ = 0;
}

void WindowController::WindowAddButtonAction(int control, Response response) {
  buttonActions_.push_back(ButtonAction{control, response});
}

void WindowController::WindowAddItem(WindowComponent& component) { components_.push_back(&component); }

void WindowController::WindowEventLoop() {
  if (shutDown_) return;
  for (;;) {
    Event e = window_->NextEvent();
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
    // The layout is where the controls take their new sizes, so only now can
    // a list tell whether it shows more or fewer rows: after a layout for a
    // new size the components see the event and may ask for the reset that
    // refills it.
    if (activeResizer_ && activeResizer_->Layout()) return OfferToComponents(event);
    return Severity::None;
  }
  if (event.control == 0)
    if (Severity r = WindowOnWindowEvent(); r != Severity::None) return r;
  Severity r = Severity::None;
  switch (event.code) {
    case EventCode::Sized:
    case EventCode::Maximized:
    case EventCode::Restored:
      if (event.control == 0 && activeResizer_) window_->Post(kResizeLayoutEvent);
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
      if (IsRecallKey(event.keyCode)) WindowRecallField(window_->Focus());
      break;
    default:
      break;
  }
  if (r != Severity::None) return r;
  if (event.control != 0)
    if (Severity f = WindowOnFieldEvent(); f != Severity::None) return f;
  return OfferToComponents(event);
}

Severity WindowController::OfferToComponents(const Event& event) {
  for (WindowComponent* c : components_)
    if (Severity t = c->TakeEvent(event); t != Severity::None) return t;
  if (resetWhenComponentsAsk_)
    for (WindowComponent* c : components_)
      if (c->ResetRequired()) {
        WindowReset(false);
        break;
      }
  return Severity::None;
}

Severity WindowController::WindowOnWindowEvent() {
  switch (event_.code) {
    case EventCode::OpenWindow:
      if (!openHandled_) WindowOpen();
      if (firstField_ != 0) window_->Select(firstField_);
      return Severity::None;
    case EventCode::GainFocus:
      if (openHandled_)
        WindowReset(false);
      else
        WindowOpen();
      if (activeResizer_) window_->Post(kResizeLayoutEvent);
      return Severity::None;
    case EventCode::LoseFocus:
      if (resetOnGainFocus_) forceNextReset_ = true;
      return Severity::None;
    case EventCode::Sized:
      if (!firstSizeSeen_)
        firstSizeSeen_ = true;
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
  // about unsaved changes when no response is set yet and it has a primary file.
  return Severity::None;
}

Severity WindowController::WindowOnAccepted() {
  if (activeToolbar_)
    if (Severity r = activeToolbar_->TakeEvent(event_); r != Severity::None) return r;
  for (const ButtonAction& b : buttonActions_)
    if (b.control == event_.control) {
      WindowCloseWithResponse(b.response);
      return Severity::Notify;
    }
  if (okControl_ != 0 && event_.control == okControl_) {
    WindowPostCompletion();
    return Severity::None;
  }
  if (saveControl_ != 0 && event_.control == saveControl_) {
    if (request_ == Request::View) return Severity::Notify;
    requestBeforeSave_ = request_;
    request_ = Request::Save;
    WindowPostCompletion();
  }
  return Severity::None;
}

void WindowController::WindowPostCompletion() { window_->AcceptAll(); }

Severity WindowController::WindowOnCompleted() {
  switch (request_) {
    case Request::Insert:
      return WindowCompleteInsert();
    case Request::Change:
      return WindowCompleteChange();
    case Request::Delete:
      return WindowCompleteDelete();
    case Request::Save:
      return requestBeforeSave_ == Request::Insert ? WindowSaveAfterInsert() : WindowSaveAfterChange();
    default:
      return Severity::None;
  }
}

void WindowController::WindowEnableCancelButtons(bool enable) {
  for (const ButtonAction& b : buttonActions_)
    if (b.response == Response::Cancelled) window_->SetDisable(b.control, !enable);
}

Severity WindowController::CompleteBy(CompletionAction action) {
  if (action == CompletionAction::Close) {
    WindowCloseWithResponse(Response::Completed);
  } else {
    response_ = Response::Completed;
  }
  return Severity::None;
}

Severity WindowController::WindowCompleteInsert() { return CompleteBy(insertAction_); }
Severity WindowController::WindowCompleteChange() { return CompleteBy(changeAction_); }
Severity WindowController::WindowCompleteDelete() { return CompleteBy(deleteAction_); }

Severity WindowController::WindowSaveAfterChange() {
  recordSaved_ = true;
  response_ = Response::Completed;
  request_ = requestBeforeSave_;
  return Severity::None;
}

Severity WindowController::WindowSaveAfterInsert() {
  recordSaved_ = true;
  response_ = Response::Completed;
  request_ = Request::Change;
  return Severity::None;
}

Severity WindowController::WindowOnNewSelection() {
  const ControlView* c = window_->Control(event_.control);
  if (c && c->kind == ControlKind::Sheet) WindowReset(false);
  return Severity::None;
}

Severity WindowController::WindowOnRejected() {
  // The text refused stays shown for the user to correct. Leaving the control
  // only beeps; OK (whichever way it was pressed) says which field stopped
  // it and what that field takes, or the user would see nothing happen.
  if (Window::EndedAcceptAll(event_) && errors_) {
    errors_->ErrorSetField(window_->FieldName(event_.control));
    errors_->ErrorRaiseWithMessage(MessageId::FieldContentsError, window_->Expected(event_.control));
  } else {
    window_->Beep();
  }
  window_->Select(event_.control);
  return Severity::None;
}

}  // namespace quillora
