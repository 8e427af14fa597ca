#pragma once
// The window manager every window and report procedure derives from: one
// cycle of initialise, take events until the window closes, shut down; the
// order in which an event reaches the handlers; the steps every procedure's
// Init and Shutdown share. Handlers and operations return severity codes
// (Severity.h). A controller belongs to the thread of its procedure.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ContextHelp.h"
#include "framework/Severity.h"
#include "framework/WindowComponent.h"
#include "framework/WindowResizer.h"
#include "platform/event/Event.h"
#include "platform/event/KeyCode.h"
#include "platform/thread/ProcedureRequest.h"
#include "platform/ui/Window.h"

namespace quillora {

class ErrorReporter;
class RelationManager;

// The program-wide default icon.
inline constexpr const char* kDefaultWindowIcon = "~brevin.ico";
void SetDefaultWindowIcon(std::string name);
std::string DefaultWindowIcon();

// The help file every window's help object names.
inline constexpr const char* kWindowHelpFile = "notes.chm";

// Which topics a window's help object gets.
enum class HelpTopics {
  FileOnly,           // none: the help key shows the file's table of contents
  WindowAndControls,  // the window's help id and each control's help id, as "<id>.htm"
};

// INITED flags.
inline constexpr std::uint8_t InitedOpenHandled = 1;
inline constexpr std::uint8_t InitedFirstSizeSeen = 2;

class WindowController {
 public:
  struct ButtonAction {
    int control;
    Response response;
  };

  // Makes the controller for `window` (not owned; it must outlive the controller).
  explicit WindowController(Window& window);
  virtual ~WindowController();
  WindowController(const WindowController&) = delete;
  WindowController& operator=(const WindowController&) = delete;

  // The window's state, shared with the procedures and the framework's
  // managers that drive it.
  bool AUTOREFRESH = false;
  bool AUTOTOOLBAR = false;
  std::vector<ButtonAction> BUTTONS;
  std::vector<WindowComponent*> CL;  // not owned; removed (Kill) at shut-down
  std::uint8_t CANCELACTION = 0;
  std::uint8_t CHANGEACTION = 0;
  bool DEAD = false;
  std::uint8_t DELETEACTION = 0;
  bool BATCHPROCESSING = false;
  ErrorReporter* ERRORS = nullptr;
  bool FILESOPENED = false;
  std::int32_t FIRSTFIELD = 0;
  bool FORCEDRESET = false;
  std::int32_t HISTORYKEY = 0;
  std::uint8_t INITED = 0;
  std::uint8_t INSERTACTION = 0;
  std::string LASTINSERTEDPOSITION;
  std::int32_t OKCONTROL = 0;
  std::int32_t SAVECONTROL = 0;
  bool DISABLECANCELBUTTON = false;
  bool OPENED = false;
  Request ORIGINALREQUEST = Request::None;
  bool RECORDSAVED = false;
  Request BEFORESAVEREQUEST = Request::None;
  RelationManager* PRIMARY = nullptr;
  Request REQUEST = Request::None;
  bool RESETONGAINFOCUS = false;
  WindowResizer* RESIZE = nullptr;
  Response RESPONSE = Response::None;
  std::uint16_t SAVED = 0;
  ToolbarController* TOOLBAR = nullptr;
  std::int32_t* VCRREQUEST = nullptr;
  Window* MYWINDOW = nullptr;
  Window* OWNERWINDOW = nullptr;

  // Virtual operations.
  virtual void WindowEventLoop();
  // The base Init (ORIGINALREQUEST, lists, actions, right-click cleared).
  virtual Severity WindowInit();
  // The base Shutdown: Severity::Notify when already DEAD or never initialised.
  virtual Severity WindowShutdown();
  // A reset of the window, then INITED flag 1.
  virtual void WindowOpen();
  // Opens the window: OPENED on.
  virtual void WindowOpenStructure();
  virtual void WindowPrimeFields() {}
  virtual Severity WindowPrimeUpdate() { return Severity::None; }
  virtual void WindowReset(bool force);
  virtual void WindowRecallField(int /*control*/) {}
  // True for the recall key HISTORYKEY and, on a window that has one, for
  // Ctrl+H as well (message 8 names it).
  bool IsRecallKey(int keyCode) const {
    return HISTORYKEY != 0 && (keyCode == HISTORYKEY || keyCode == KeyCode::RecallAlternate);
  }
  // Init, the event loop when Init gave Severity::None, Shutdown; the response
  // (Response::Cancelled when none was set).
  virtual Response WindowRun();
  // Runs procedure `number` for `request`; the base runs nothing and answers
  // Response::Cancelled.
  virtual Response WindowRunChild(std::uint16_t number, Request request);
  virtual void WindowArmKeys();
  // RESPONSE = `response`, posts EVENT:CloseWindow; a cancel with a tool bar
  // controller clears the thread's PendingVcrRequest.
  virtual void WindowCloseWithResponse(Response response);
  virtual Severity WindowOnAccepted();
  // The completion event: by REQUEST, WindowCompleteInsert, -Change or
  // -Delete; a save (Request::Save) by the request it interrupted,
  // WindowSaveAfterInsert or WindowSaveAfterChange. Other requests: Severity::None.
  virtual Severity WindowOnCompleted();
  // Severity::None at once when RESPONSE is Response::Completed or there is no PRIMARY.
  virtual Severity WindowOnCloseRequest();
  virtual Severity WindowDispatchEvent(const Event& event);
  virtual Severity WindowOnFieldEvent() { return Severity::None; }
  // A chosen tab resets the window.
  virtual Severity WindowOnNewSelection();
  virtual Severity WindowOnNotify() { return Severity::None; }
  // A beep; the control keeps the text refused and the focus.
  virtual Severity WindowOnRejected();
  virtual Severity WindowOnSelected() { return Severity::None; }
  virtual Severity WindowOnWindowEvent();
  virtual void WindowUpdate();
  // The form's completion: every control is accepted in turn, then EVENT:Completed.
  virtual void WindowPostCompletion();

  // --- The form operations (a record form overrides them with its file work
  // and calls these for how a completed request ends) ---
  // Enables (or disables) every fixed-response button whose response is Response::Cancelled.
  virtual void WindowEnableCancelButtons(bool enable);
  // A completed insert, change or delete: RESPONSE = Response::Completed and,
  // with the request's action 2, the window closes. A window without a record
  // of its own has nothing to write. Severity::None; an override answers
  // Severity::Notify when the form stays open.
  virtual Severity WindowCompleteInsert();
  virtual Severity WindowCompleteChange();
  virtual Severity WindowCompleteDelete();
  // Save-and-stay: the form stays open with RECORDSAVED on, REQUEST back to
  // the request the save interrupted (after an insert: Request::Change, the
  // record now exists) and RESPONSE Response::Completed. Severity::None.
  virtual Severity WindowSaveAfterChange();
  virtual Severity WindowSaveAfterInsert();

  void WindowAddButtonAction(int control, Response response);
  void WindowAddItem(WindowComponent& component);
  // The event being dispatched.
  const Event& CurrentEvent() const { return event_; }

  // --- What every procedure's Init and Shutdown share, in their order ---
  // Starts Init: tracks `procedure` with the error reporter, takes the request,
  // runs WindowInit (its result is returned when not Severity::None), sets
  // FIRSTFIELD, VCRREQUEST and ERRORS, attaches the tool bar, clears the
  // thread's PendingRequest and LastResponse.
  Severity InitBegin(std::string_view procedure, int firstField);
  // Answers a window's close button: Response::Cancelled for a select
  // request, else Response::Completed.
  void AddCloseButton(int control);
  // Opens the window, sets the default icon (and the window's
  // when it names none), creates the resizer when `resizable`, restores the
  // geometry saved under the procedure name and lays the controls out for it.
  void InitOpen(bool withResizer);
  // Starts Shutdown: the base shut-down (its result returned when not
  // Severity::None), then the window's geometry saved when it was opened.
  Severity ShutdownBegin();
  // Ends Init: creates the help object for kWindowHelpFile and the help
  // key F12 on the window, with `topics`; every Help button of the window
  // loses its standard help action (its press reaches WindowOnAccepted).
  void InitHelp(HelpTopics topics);
  // The window's help object; null before InitHelp and after ShutdownEnd.
  ContextHelp* Help() { return help_.get(); }
  // Ends Shutdown: stops tracking the procedure name, then shuts
  // the help object down and frees it.
  void ShutdownEnd();
  const std::string& ProcedureName() const { return procedure_; }

 protected:
  Window& window() { return *MYWINDOW; }

 private:
  void RestoreGeometry();
  void SaveGeometry();

  class HelpLink;

  Event event_;
  std::string procedure_;
  std::unique_ptr<HelpLink> helpLink_;
  std::unique_ptr<ContextHelp> help_;
  bool inited_ = false;
  ToolbarController toolbar_;
  WindowResizer resizer_;
};

}  // namespace quillora
