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

// How a completed insert, change or delete ends.
enum class CompletionAction : std::uint8_t {
  StayOpen = 1,  // the response is Response::Completed, the window stays open
  Close = 2,     // the window closes with Response::Completed
};

// What closing a form on a changed record does.
enum class CancelPrompt : std::uint8_t {
  None = 0,        // closes; the changes are dropped
  SaveRecord = 3,  // asks "Save Record" first
};

// Which topics a window's help object gets.
enum class HelpTopics {
  FileOnly,           // none: the help key shows the file's table of contents
  WindowAndControls,  // the window's help id and each control's help id, as "<id>.htm"
};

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

  // The window this controller drives.
  Window& window() { return *window_; }
  const Window& window() const { return *window_; }
  // The request the procedure serves, as WindowRun was given it; a Save
  // stands in for the request it interrupts until the save has completed.
  Request CurrentRequest() const { return request_; }
  // The response the procedure will answer with; Response::None until one is set.
  Response CurrentResponse() const { return response_; }
  // The error reporter, set by InitBegin; null before.
  ErrorReporter* Errors() const { return errors_; }
  // The relation manager of the file the window edits; null when it has none.
  RelationManager* PrimaryFile() const { return primaryFile_; }

  // Virtual operations.
  virtual void WindowEventLoop();
  // The base Init (original request kept, lists cleared, default actions, right-click cleared).
  virtual Severity WindowInit();
  // The base Shutdown: Severity::Notify when already shut down or never initialised.
  virtual Severity WindowShutdown();
  // A reset of the window; the window's first open is then handled.
  virtual void WindowOpen();
  // Opens the window: OPENED on.
  virtual void WindowOpenStructure();
  virtual void WindowPrimeFields() {}
  virtual Severity WindowPrimeUpdate() { return Severity::None; }
  virtual void WindowReset(bool force);
  virtual void WindowRecallField(int /*control*/) {}
  // True for the recall key and, on a window that has one, for
  // Ctrl+H as well (MessageId::ChangedByAnotherStationRecall names it).
  bool IsRecallKey(int keyCode) const {
    return recallKey_ != 0 && (keyCode == recallKey_ || keyCode == KeyCode::RecallAlternate);
  }
  // Serves `request`: Init, the event loop when Init gave Severity::None,
  // Shutdown; the response (Response::Cancelled when none was set).
  virtual Response WindowRun(Request request);
  // Runs procedure `number` for `request`; the base runs nothing and answers
  // Response::Cancelled (a window with procedures of its own answers through
  // its table of them, CallChildProcedure).
  virtual Response WindowRunChild(std::uint16_t number, Request request);
  virtual void WindowArmKeys();
  // Sets the response to `response`, posts EVENT:CloseWindow; a cancel with a tool bar
  // controller clears the thread's PendingVcrRequest.
  virtual void WindowCloseWithResponse(Response response);
  virtual Severity WindowOnAccepted();
  // The completion event: by the current request, WindowCompleteInsert, -Change or
  // -Delete; a save (Request::Save) by the request it interrupted,
  // WindowSaveAfterInsert or WindowSaveAfterChange. Other requests: Severity::None.
  virtual Severity WindowOnCompleted();
  // The base: Severity::None (a form asks about unsaved changes).
  virtual Severity WindowOnCloseRequest();
  virtual Severity WindowDispatchEvent(const Event& event);
  virtual Severity WindowOnFieldEvent() { return Severity::None; }
  // A chosen tab resets the window.
  virtual Severity WindowOnNewSelection();
  virtual Severity WindowOnNotify() { return Severity::None; }
  // The control keeps the text refused and gets the focus. Refused on leaving
  // it: a beep. Refused by a completion (OK): MessageId::FieldContentsError
  // names the field and what it takes (Window::FieldName, Expected).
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
  // A completed insert, change or delete: the response Response::Completed and,
  // with the request's action CompletionAction::Close, the window closes. A
  // window without a record of its own has nothing to write. Severity::None; an override answers
  // Severity::Notify when the form stays open.
  virtual Severity WindowCompleteInsert();
  virtual Severity WindowCompleteChange();
  virtual Severity WindowCompleteDelete();
  // Save-and-stay: the form stays open with RecordSaved() true, the request back to
  // the request the save interrupted (after an insert: Request::Change, the
  // record now exists) and the response Response::Completed. Severity::None.
  virtual Severity WindowSaveAfterChange();
  virtual Severity WindowSaveAfterInsert();

  void WindowAddButtonAction(int control, Response response);
  void WindowAddItem(WindowComponent& component);
  // The event being dispatched.
  const Event& CurrentEvent() const { return event_; }

  // --- What every procedure's Init and Shutdown share, in their order ---
  // Starts Init: tracks `procedure` with the error reporter, runs the base
  // WindowInit (its result is returned when not Severity::None), sets the
  // first field, the navigation request and the error reporter, attaches the
  // tool bar.
  Severity InitBegin(std::string_view procedure, int firstField);
  // Answers a window's close button: Response::Cancelled for a select
  // request, else Response::Completed.
  void AddCloseButton(int control);
  // Opens the window, sets the default icon (and the window's
  // when it names none), creates the resizer when `resizable`, restores the
  // geometry saved under the procedure name and lays the controls out for it.
  void InitOpen(bool withResizer);
  // For a window that places its controls itself, without a resizer: the
  // size it has now, just opened, becomes the smallest the user may give it,
  // so that none of its controls is cut off. Requires: the window is open.
  void KeepOpeningSizeAsSmallest();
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
  // --- What a procedure sets up and reads back ---
  // The request at Init, before any save changed it.
  Request OriginalRequest() const { return originalRequest_; }
  void SetResponse(Response response) { response_ = response; }
  // True once the window has been shut down.
  bool IsShutDown() const { return shutDown_; }
  // True once the window has been opened.
  bool IsOpened() const { return opened_; }
  void MarkOpened() { opened_ = true; }
  // True once the window's first open has been handled (WindowOpen ran).
  bool OpenHandled() const { return openHandled_; }
  // True while the procedure's files are open (it closes them at shut-down).
  bool FilesOpened() const { return filesOpened_; }
  void SetFilesOpened(bool opened) { filesOpened_ = opened; }
  void SetPrimaryFile(RelationManager* file) { primaryFile_ = file; }
  // The control selected when the window opens; 0 for none.
  int FirstField() const { return firstField_; }
  void SetFirstField(int control) { firstField_ = control; }
  // The key that recalls a field's value from the recall record; 0 for none.
  int RecallKey() const { return recallKey_; }
  void SetRecallKey(int keyCode) { recallKey_ = keyCode; }
  // True once a save has written the record and the form stayed open.
  bool RecordSaved() const { return recordSaved_; }
  // How a completed insert, change or delete ends. Init sets all three to
  // CompletionAction::Close.
  CompletionAction InsertAction() const { return insertAction_; }
  CompletionAction ChangeAction() const { return changeAction_; }
  CompletionAction DeleteAction() const { return deleteAction_; }
  void SetCompletionActions(CompletionAction insert, CompletionAction change, CompletionAction remove) {
    insertAction_ = insert;
    changeAction_ = change;
    deleteAction_ = remove;
  }
  // What a cancel of a changed record does; Init sets CancelPrompt::SaveRecord.
  CancelPrompt CancelAction() const { return cancelAction_; }
  void SetCancelAction(CancelPrompt action) { cancelAction_ = action; }
  // The button that completes the form (every control accepted, then
  // EVENT:Completed), and the one that saves and stays; 0 for none.
  int OkControl() const { return okControl_; }
  void SetOkControl(int control) { okControl_ = control; }
  void SetSaveControl(int control) { saveControl_ = control; }
  // The fixed-response buttons, in the order added.
  const std::vector<ButtonAction>& ButtonActions() const { return buttonActions_; }

 private:
  void RestoreGeometry();
  void SaveGeometry();
  // A completed insert, change or delete by its action.
  Severity CompleteBy(CompletionAction action);
  // The last steps of a dispatch: each component takes the event, then the
  // window resets when one of them asks for it.
  Severity OfferToComponents(const Event& event);

  class HelpLink;

  Event event_;
  std::string procedure_;
  std::unique_ptr<HelpLink> helpLink_;
  std::unique_ptr<ContextHelp> help_;
  bool inited_ = false;
  ToolbarController toolbar_;
  WindowResizer resizer_;

  Window* window_;                             // not owned
  std::vector<WindowComponent*> components_;   // not owned; removed (Kill) at shut-down
  std::vector<ButtonAction> buttonActions_;
  Request request_ = Request::None;
  Request originalRequest_ = Request::None;
  Request requestBeforeSave_ = Request::None;  // what a Save interrupted
  Response response_ = Response::None;
  // Before Init nothing completes: the actions only take effect once Init set them.
  CompletionAction insertAction_ = CompletionAction::StayOpen;
  CompletionAction changeAction_ = CompletionAction::StayOpen;
  CompletionAction deleteAction_ = CompletionAction::StayOpen;
  CancelPrompt cancelAction_ = CancelPrompt::None;
  bool resetWhenComponentsAsk_ = false;  // a component's ResetRequired resets the window
  bool shutDown_ = false;
  bool opened_ = false;
  bool openHandled_ = false;
  bool firstSizeSeen_ = false;
  bool filesOpened_ = false;
  bool recordSaved_ = false;
  bool resetOnGainFocus_ = false;  // losing the focus forces a full reset on regaining it
  bool forceNextReset_ = false;
  ErrorReporter* errors_ = nullptr;
  RelationManager* primaryFile_ = nullptr;
  int firstField_ = 0;
  int recallKey_ = 0;
  int okControl_ = 0;
  int saveControl_ = 0;
  WindowResizer* activeResizer_ = nullptr;     // &resizer_ while the window has one
  ToolbarController* activeToolbar_ = nullptr;  // &toolbar_ between Init and shut-down
  std::int32_t* navigationRequest_ = nullptr;  // the thread's PendingVcrRequest
};

}  // namespace quillora
