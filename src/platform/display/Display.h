#pragma once
// The display: everything a program thread asks of the screen goes through
// this one interface. QtDisplay shows real windows on the GUI thread;
// ScriptedDisplay lets tests act as the user. Program threads call it; an
// implementation never runs program code on the GUI thread and never blocks
// the GUI thread on a program thread.
//
// Windows. A program thread's window model (platform/ui) opens a window with
// its whole WindowView and then sends every change as a command carrying the
// whole state of what changed (a control, or the window's properties). The
// commands without a result are asynchronous: the implementation copies the
// arguments, queues the work for the GUI thread and returns at once, and
// commands of one thread are carried out in the order sent. Only the calls
// that return an answer (VisibleListRows, QueryGeometry, ShowMessage) block
// the calling program thread until the GUI thread has answered (and
// ShowPopupMenu).
//
// User input never changes the program's data directly: the display posts it
// as an Event (Event::window = the window's id) to the EventQueue given when
// the window was opened, and shows it the way a window does meanwhile (typed
// text stays in the control until the program sends the control again).
// Events the display posts:
//   EVENT:Accepted    a button, flat button or menu item pressed (not one with
//                     a standardAction, which the display carries out itself:
//                     "close" posts EVENT:CloseWindow instead), also by Enter
//                     (the default button; keyCode Enter) or Escape (the
//                     cancel button; keyCode Esc); an entry, text,
//                     spin or combo left after its text changed, or Enter in
//                     it (Event::text = the control's whole text); a check box
//                     toggled (Event::data = 1 ticked, 0 clear); a drop list
//                     choice (data = item, 1-based); a list row double-clicked
//                     or Enter in a list (keyCode MouseLeft2 or Enter); a
//                     scroll bar moved by the user, by its arrows, a click
//                     beside its thumb, a drag or the wheel (data = the new
//                     position; the bar shows it meanwhile). A wheel turn over
//                     the window that no control takes moves the window's
//                     upright scroll bar, when one is shown and enabled.
//                     Text reaching an entry, text or combo, whether typed,
//                     pasted, dropped or composed, passes one check: text
//                     holding a character Windows-1252 cannot hold is refused
//                     with a beep; past the control's maxLength only what fits
//                     goes in, with a beep; a one-line control takes line
//                     breaks as blanks.
//   EVENT:NewSelection  list: a visible row highlighted by mouse or by Up or
//                     Down (data = row, 1-based among the rows shown; keyCode
//                     MouseLeft, MouseRight, Up or Down); sheet: a tab chosen
//                     (data = the tab's control number); an immediate entry's
//                     text changed (text = the whole text).
//   EVENT:ScrollUp/ScrollDown/PageUp/PageDown/ScrollTop/ScrollBottom  a list's
//                     keys (Up at the top row, Down at the bottom row, PgUp,
//                     PgDn, Ctrl+Home, Ctrl+End), wheel and scroll bar arrows;
//                     EVENT:ScrollDrag the thumb dropped (data = 0..100).
//   EVENT:Selected    a control took the focus (Event::control). A sheet's row
//                     of tabs stands for the tab chosen: it is posted with the
//                     tab's number, and again with the new tab's when another
//                     tab is chosen while the row has the focus.
//   EVENT:AlertKey    a key in the window's alertKeys, or in the focused
//                     control's alertKeys, pressed (keyCode with modifier
//                     bits; control = the focused control). The control does
//                     not see the key itself. Where KeyCode::TypedCharacter
//                     is alerted, a key typing a printable character comes
//                     with that code and the character in Event::text.
// Keys typed after a request (an event above that asks the program for
// something: a press, Enter, Escape, an alerted key, a close) wait until the
// thread has dealt with it, then go to its newest window.
//   EVENT:MouseUp     the mouse button released over a region (keyCode
//                     MouseLeft or MouseRight). One click does one thing: a
//                     left click over an enabled button beneath the region
//                     presses that button instead, and posts no MouseUp.
//                     Either way, as with any click, what was typed into the
//                     focused entry is accepted (EVENT:Accepted) first.
//                     The right button released over a list: its row (if any)
//                     is highlighted first (EVENT:NewSelection), then MouseUp
//                     with keyCode MouseRight and data = that row (0 none).
//   EVENT:CloseWindow the close box, the system menu's Close, the window
//                     manager's close (Alt+F4) or a "close" item; Escape in a
//                     window with escapeCloses and no cancel button (keyCode
//                     Esc). Escape does nothing in other windows: a list keeps it.
// Whatever presses a button or menu item (a click, its Alt letter, Enter,
// Escape, a menu) or asks the window to close, what was typed into the
// focused entry, text, spin or combo is accepted (EVENT:Accepted) first, so
// the program acts on what the user sees.
//   EVENT:Sized       the user finished resizing (data = PackSize(w, h)).
//   EVENT:Maximized / EVENT:Restored  likewise, with the new size.
//   EVENT:GainFocus / EVENT:LoseFocus  the window became / stopped being the
//                     active window.
// The model itself posts EVENT:OpenWindow and timer events; the display never does.

#include <memory>

#include "platform/display/MessageBox.h"
#include "platform/display/PopupMenuRequest.h"
#include "platform/display/WindowView.h"

namespace quillora {

class EventQueue;

class Display {
 public:
  virtual ~Display() = default;

  // Shows a message box, modal to the calling thread's windows only, and waits
  // for the answer: the code of the button pressed. Escape and the close box
  // answer Cancel when the box has it, else No when it has that, else OK when
  // OK is its only button; any other box cannot be closed without a choice.
  // Called on a program thread.
  virtual int ShowMessage(const MessageBoxRequest& request) = 0;

  // Shows a popup menu over the request's window and waits until the user
  // chose an entry or dismissed the menu: the chosen entry's id, or 0. Only
  // the calling thread waits; the GUI thread and other threads' windows go on.
  // Called on a program thread.
  virtual int ShowPopupMenu(const PopupMenuRequest& request) = 0;

  // Shows a new window as `view` describes it, on top of the calling thread's
  // other windows (which stop taking input until it closes). User input for it
  // is posted to `events`. Requires: view.window.id is not in use.
  virtual void OpenWindow(const WindowView& view, std::shared_ptr<EventQueue> events) = 0;

  // Replaces the window's own properties (title, icon, cursor, status texts,
  // alert keys, ...). With placeWindow set it also moves or resizes the window
  // to `geometry` without posting EVENT:Sized back; without, the window stays
  // where it is.
  virtual void UpdateWindow(const WindowProperties& properties) = 0;

  // Replaces the whole state of control `control.number` in `window`; adds the
  // control when it did not exist (controls made at run time). Tab selection
  // is the sheet's `selected`, a list's rows and highlight are its `rows` and
  // `selected`, a check box's value is `checked`.
  virtual void UpdateControl(int window, ControlView control) = 0;

  // Removes a control made at run time.
  virtual void RemoveControl(int window, int control) = 0;

  // Moves the keyboard focus to the control (when the window is its thread's
  // top window). Posts no EVENT:Selected back.
  virtual void SetFocus(int window, int control) = 0;

  // Closes the window for good; events of it still queued are the model's to drop.
  virtual void CloseWindow(int window) = 0;

  // Blocks: how many whole rows the list control shows at its present size
  // (at least 1). The list shows no more rows than this.
  virtual int VisibleListRows(int window, int control) = 0;

  // Blocks: the window's present position, size and state, in its dialog units.
  virtual WindowGeometry QueryGeometry(int window) = 0;

  // The desktop's warning sound.
  virtual void Beep() = 0;
};

// The installed display: the services' display slot (platform/base/Services.h).
// Requires: one is installed (at start-up or by a test); replace it only while
// no program thread uses it.
Display& CurrentDisplay();
bool HasDisplay();

}  // namespace quillora
