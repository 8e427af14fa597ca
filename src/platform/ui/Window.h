#pragma once
// The window model: one window with its controls, their properties and their
// use bindings, as a program thread sees it. Every change of a property is
// sent to the installed Display while the window is open; user input comes
// back as events through NextEvent, which first brings the model up to date
// (an accepted entry deformatted into its field, a chosen row or tab, the
// focus, the size). Texts the program reads and writes are Windows-1252.
//
// A Window belongs to the thread that built it: only that thread may call it.
// Requires for Open and NextEvent: a program thread and an installed display.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Status.h"
#include "platform/display/PopupMenuRequest.h"
#include "platform/event/Event.h"
#include "platform/picture/Picture.h"
#include "platform/ui/UseBinding.h"
#include "platform/ui/WindowDescription.h"

namespace quillora {

class EventQueue;

class Window {
 public:
  // `pictures` holds one parsed picture per control of `description` (in the
  // same order; empty where the control has none). WindowBuilder makes these.
  Window(WindowDescription description, std::vector<std::optional<Picture>> pictures);
  ~Window();  // closes the window when it is open
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  int Id() const { return props_.id; }
  const std::string& Name() const { return name_; }
  const std::string& HelpId() const { return helpId_; }
  const WindowProperties& Properties() const { return props_; }

  // --- The window ---
  std::string Title() const;
  void SetTitle(std::string_view cp1252);
  const std::string& Icon() const { return props_.icon; }
  void SetIcon(std::string name);
  void SetCursor(std::string name);
  bool Resizable() const { return props_.resizable; }
  // The size the description gives.
  int DesignedWidth() const { return designedWidth_; }
  int DesignedHeight() const { return designedHeight_; }
  // Where the window is now (asked of the display while open).
  WindowGeometry Geometry();
  // Moves/resizes the window; no EVENT:Sized follows.
  void SetGeometry(const WindowGeometry& geometry);
  void SetMinimumSize(int width, int height);
  void SetMaximumSize(int width, int height);
  void SetStatusText(int part, std::string_view cp1252);
  // The window's timer in hundredths of a second (0: none). While the window
  // is open and its timer runs, EVENT:Timer arrives once every period; the
  // timer stops when the window closes and starts again when it reopens.
  int Timer() const { return timer_; }
  void SetTimer(int hundredths);

  // --- Controls ---
  std::vector<int> ControlNumbers() const;
  // The control numbered `label`'s label ("?OK", case ignored), or 0.
  int ControlNumber(std::string_view label) const;
  // The control's present state, or null.
  const ControlView* Control(int control) const;
  std::string Text(int control) const;  // Windows-1252
  void SetText(int control, std::string_view cp1252);
  void SetHide(int control, bool hide);
  void SetDisable(int control, bool disable);
  void SetRect(int control, const DialogRect& rect);
  void SetSelected(int control, int selected);
  void SetChecked(int control, bool checked);
  void SetIcon(int control, std::string name);
  void SetValue(int control, int value);
  // Cell texts are Windows-1252, like every other text the window is given.
  // With `vScroll`, the list's scroll bar is shown or hidden in the same
  // update as the rows.
  void SetRows(int control, std::vector<ListRow> rows, int selected, int thumb,
               std::optional<bool> vScroll = std::nullopt);
  // Replaces the control's whole state (the number must exist).
  void SetControl(const ControlView& view);
  // Makes a control at run time; false when the number is taken.
  bool CreateControl(const ControlView& view);
  void DestroyControl(int control);
  const std::string& Picture(int control) const;

  // Binds the control to a variable; Display shows it.
  void Bind(int control, std::shared_ptr<UseBinding> binding);
  // Redraws the control (every control when 0) from its bound variable.
  void Display(int control = 0);
  // How many rows the list shows at its present size (1 while not open).
  int VisibleRows(int list);

  // --- Open and close ---
  // Shows the window and posts EVENT:OpenWindow to it. It becomes the
  // thread's current (top) window.
  void Open();
  bool IsOpen() const { return open_; }
  // Closes the window; the thread's previous window becomes current again.
  void Close();
  // The calling thread's top open window, or null.
  static Window* Current();
  // The key code of the calling thread's latest event taken (0 none), and its clearing.
  static int LastKeyCode();
  static void ClearLastKeyCode();

  // --- Events ---
  // The window's next event: waits on the thread's queue; events of the
  // thread's other windows are dropped (only the top window takes input). An
  // accepted entry whose text its picture refuses, that is longer than the
  // control's maxLength (a multi-line text's line breaks stored as CR LF,
  // two each), or that holds a character Windows-1252 cannot, comes back as
  // EVENT:Rejected (Event::text = the text refused); its field keeps its
  // value and the control keeps the text refused.
  Event NextEvent();
  const Event& CurrentEvent() const { return current_; }
  // Posts an event to this window.
  void Post(int code, int control = 0, std::int64_t data = 0);
  int Focus() const { return focus_; }
  // Moves the focus to the control.
  void Select(int control);
  // Presses of `keyCode` on this window arrive as EVENT:AlertKey (so do keys
  // aliased to it, delivered as it).
  void Alert(int keyCode);
  void Unalert(int keyCode);
  // Whether presses of `keyCode` on this window arrive as EVENT:AlertKey.
  bool IsAlerted(int keyCode) const;
  // Likewise, but only while `control` has the focus; elsewhere the key does
  // what it always does (a letter typed into an entry stays a letter).
  void AlertOn(int control, int keyCode);
  void UnalertOn(int control, int keyCode);
  // Shows a popup menu over this window (at the mouse, or at `request.control`
  // when request.atMouse is off) and waits for the user: the chosen entry's
  // id, or 0 when the menu was dismissed or the window is not open.
  int ShowPopup(PopupMenuRequest request);
  // Calls `handler` for each event of `code` NextEvent returns, before the
  // caller sees it. Returns an id for RemoveHandler.
  int AddHandler(int code, std::function<void(const Event&)> handler);
  void RemoveHandler(int id);
  // Accepts every entry, text and check box in control order, then posts
  // EVENT:Completed; a rejected control ends the run at that control.
  void AcceptAll();
  bool AcceptingAll() const { return acceptingAll_; }
  // Whether `event`, an EVENT:Rejected, is the refusal that ended an
  // AcceptAll run (a form's OK), rather than one of the user leaving the control.
  static bool EndedAcceptAll(const Event& event);
  // Whether a shown control holds text its field refused (kept for the user
  // to correct; cleared when a text is taken or the control is redrawn from
  // its field): what the user typed there is not in the record.
  bool HoldsRefusedText() const;
  // The name the user knows the control by: the text of the prompt or string
  // on its row just left of it ("Reminder Date"), without '&' and the closing
  // ':'; failing that, the field part of its label ("REMINDERDATE").
  std::string FieldName(int control) const;
  // What the control takes, in words: its picture's (Picture::Expected), else
  // "text of at most N characters" for a control with maxLength, else "text".
  std::string Expected(int control) const;
  void Beep();

 private:
  struct Slot {
    ControlDescription description;
    ControlView view;
    std::optional<quillora::Picture> picture;
    std::shared_ptr<UseBinding> binding;
    bool refused = false;  // shows a text its field refused, until taken or redrawn
  };
  Slot* Find(int control);
  const Slot* Find(int control) const;
  void Push(const Slot& slot);
  // Sends the window's properties; `placed` when the program changed its geometry.
  void PushWindow(bool placed = false);
  ControlView Shown(const Slot& slot) const;  // the view with its alerted keys' aliases
  WindowProperties Shown() const;  // props_ with every alerted key
  void ShowValue(Slot& slot);
  // Brings the model up to date with `event`; false drops the event.
  bool Apply(Event& event);
  bool Take(Slot& slot, Event& event);

  std::string name_;
  std::string helpId_;
  WindowProperties props_;
  int designedWidth_ = 0;
  int designedHeight_ = 0;
  int timer_ = 0;  // hundredths of a second
  std::vector<Slot> slots_;
  std::vector<int> alerts_;
  std::shared_ptr<EventQueue> queue_;
  bool open_ = false;
  int focus_ = 0;
  Event current_;
  bool acceptingAll_ = false;
  int acceptRun_ = 0;
  struct Handler {
    int id;
    int code;
    std::function<void(const Event&)> fn;
  };
  std::vector<Handler> handlers_;
  int nextHandler_ = 1;
};

}  // namespace quillora
