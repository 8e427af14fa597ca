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
#include "platform/ui/Window.h"

namespace quillora {

class ErrorReporter;
class RelationManager;

// Request and response codes.
inline constexpr std::uint8_t RequestNone = 0;
inline constexpr std::uint8_t RequestInsert = 1;
inline constexpr std::uint8_t RequestChange = 2;
inline constexpr std::uint8_t RequestDelete = 3;
inline constexpr std::uint8_t RequestSelect = 4;
inline constexpr std::uint8_t RequestProcess = 5;
inline constexpr std::uint8_t RequestView = 6;
inline constexpr std::uint8_t RequestSave = 7;
inline constexpr std::uint8_t ResponseCompleted = 1;
inline constexpr std::uint8_t ResponseCancelled = 2;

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
    std::uint8_t response;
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
  std::uint8_t ORIGINALREQUEST = 0;
  bool RECORDSAVED = false;
  std::uint8_t BEFORESAVEREQUEST = 0;
  RelationManager* PRIMARY = nullptr;
  std::uint8_t REQUEST = 0;
  bool RESETONGAINFOCUS = false;
  WindowResizer* RESIZE = nullptr;
  std::uint8_t RESPONSE = 0;
  std::uint16_t SAVED = 0;
  ToolbarController* TOOLBAR = nullptr;
  std::int32_t* VCRREQUEST = nullptr;
  Window* MYWINDOW = nullptr;
  Window* OWNERWINDOW = nullptr;

  // Virtual operations.
  virtual void WindowEventLoop();
  // The base Init (ORIGINALREQUEST, lists, actions, right-click cleared).
  virtual int WindowInit();
  // The base Shutdown: SeverityNotify when already DEAD or never initialised.
  virtual int WindowShutdown();
  // A reset of the window, then INITED flag 1.
  virtual void WindowOpen();
  // Opens the window: OPENED on.
  virtual void WindowOpenStructure();
  virtual void WindowPrimeFields() {}
  virtual int WindowPrimeUpdate() { return SeverityNone; }
  virtual void WindowReset(bool force);
  virtual void WindowRecallField(int /*control*/) {}
  // True for the recall key HISTORYKEY and, on a window that has one, for
  // Ctrl+H as well (message 8 names it).
  bool IsRecallKey(int keyCode) const {
    return HISTORYKEY != 0 && (keyCode == HISTORYKEY || keyCode == KeyCode::RecallAlternate);
  }
  // Init, the event loop when Init gave SeverityNone, Shutdown; the response
  // (ResponseCancelled when none was set).
  virtual std::uint8_t WindowRun();
  // Runs procedure `number` for `request`; the base runs nothing and answers
  // ResponseCancelled.
  virtual std::uint8_t WindowRunChild(std::uint16_t number, std::uint8_t request);
  virtual void WindowArmKeys();
  // RESPONSE = `response`, posts EVENT:CloseWindow; a cancel with a tool bar
  // controller clears the thread's PendingVcrRequest.
  virtual void WindowCloseWithResponse(std::uint8_t response);
  virtual int WindowOnAccepted();
  // The completion event: by REQUEST, WindowCompleteInsert, -Change or
  // -Delete; a save (RequestSave) by the request it interrupted,
  // WindowSaveAfterInsert or WindowSaveAfterChange. Other requests: SeverityNone.
  virtual int WindowOnCompleted();
  // SeverityNone at once when RESPONSE is ResponseCompleted or there is no PRIMARY.
  virtual int WindowOnCloseRequest();
  virtual int WindowDispatchEvent(const Event& event);
  virtual int WindowOnFieldEvent() { return SeverityNone; }
  // A chosen tab resets the window.
  virtual int WindowOnNewSelection();
  virtual int WindowOnNotify() { return SeverityNone; }
  // A beep; the control keeps the text refused and the focus.
  virtual int WindowOnRejected();
  virtual int WindowOnSelected() { return SeverityNone; }
  virtual int WindowOnWindowEvent();
  virtual void WindowUpdate();
  // The form's completion: every control is accepted in turn, then EVENT:Completed.
  virtual void WindowPostCompletion();

  // --- The form operations (a record form overrides them with its file work
  // and calls these for how a completed request ends) ---
  // Enables (or disables) every fixed-response button whose response is ResponseCancelled.
  virtual void WindowEnableCancelButtons(bool enable);
  // A completed insert, change or delete: RESPONSE = ResponseCompleted and,
  // with the request's action 2, the window closes. A window without a record
  // of its own has nothing to write. SeverityNone; an override answers
  // SeverityNotify when the form stays open.
  virtual int WindowCompleteInsert();
  virtual int WindowCompleteChange();
  virtual int WindowCompleteDelete();
  // Save-and-stay: the form stays open with RECORDSAVED on, REQUEST back to
  // the request the save interrupted (after an insert: RequestChange, the
  // record now exists) and RESPONSE ResponseCompleted. SeverityNone.
  virtual int WindowSaveAfterChange();
  virtual int WindowSaveAfterInsert();

  void WindowAddButtonAction(int control, std::uint8_t response);
  void WindowAddItem(WindowComponent& component);
  // The event being dispatched.
  const Event& CurrentEvent() const { return event_; }

  // --- What every procedure's Init and Shutdown share, in their order ---
  // Starts Init: tracks `procedure` with the error reporter, takes the request,
  // runs WindowInit (its result is returned when not SeverityNone), sets
  // FIRSTFIELD, VCRREQUEST and ERRORS, attaches the tool bar, clears the
  // thread's PendingRequest and LastResponse.
  int InitBegin(std::string_view procedure, int firstField);
  // Answers a window's close button: ResponseCancelled for a select
  // request, else ResponseCompleted.
  void AddCloseButton(int control);
  // Opens the window, sets the default icon (and the window's
  // when it names none), creates the resizer when `resizable`, restores the
  // geometry saved under the procedure name and lays the controls out for it.
  void InitOpen(bool withResizer);
  // Starts Shutdown: the base shut-down (its result returned when not
  // SeverityNone), then the window's geometry saved when it was opened.
  int ShutdownBegin();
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
