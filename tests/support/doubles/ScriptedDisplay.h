#pragma once
// A display without pixels for tests: the test acts as the user. Message boxes
// are answered from answers queued in advance, or wait until the test answers.
// Windows are kept as their last WindowView; the user's actions post the events
// a real display would (see Display.h) to the window's queue. A control is
// named by its label ("?OK", case ignored), its number ("#100") or its text ("&OK", or "OK" without
// the '&'). An action returns false, posting nothing, when a real user could
// not do it: no such window or control, the control hidden or disabled, the
// window not the top window of its thread, or a message box of that thread
// waiting. Thread-safe: program threads show, the test thread acts and reads.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/Display.h"
#include "platform/event/EventQueue.h"

namespace quillora {

class ScriptedDisplay : public Display {
 public:
  struct ShownMessage {
    MessageBoxRequest request;
    int thread = 0;  // the program thread that showed it
    int answer = 0;
  };

  struct ShownPopup {
    PopupMenuRequest request;
    int thread = 0;
    int answer = 0;  // the chosen entry's id, 0 none
  };

  int ShowMessage(const MessageBoxRequest& request) override;
  // Answers at once from the answers queued by AnswerNextPopup; without one
  // the menu is dismissed (0).
  int ShowPopupMenu(const PopupMenuRequest& request) override;
  void OpenWindow(const WindowView& view, std::shared_ptr<EventQueue> events) override;
  void UpdateWindow(const WindowProperties& properties) override;
  void UpdateControl(int window, ControlView control) override;
  void RemoveControl(int window, int control) override;
  void SetFocus(int window, int control) override;
  void CloseWindow(int window) override;
  int VisibleListRows(int window, int control) override;
  WindowGeometry QueryGeometry(int window) override;
  void Beep() override;

  // --- Reading what is shown ---
  // Open windows' ids, oldest first.
  std::vector<int> OpenWindows() const;
  // The newest open window with this title, or 0.
  int WindowTitled(std::string_view title) const;
  // The newest open window, or 0.
  int NewestWindow() const;
  bool IsOpen(int window) const;
  // The window as last sent (also after it closed); nothing for an unknown id.
  std::optional<WindowView> View(int window) const;
  std::string Title(int window) const;
  WindowGeometry Geometry(int window) const;
  // The focused control's number (0 none).
  int Focus(int window) const;
  // The control's text as shown (UTF-8); empty when there is no such control.
  std::string Text(int window, std::string_view control) const;
  // The texts of the rows the list shows, cell by cell.
  std::vector<std::vector<std::string>> Rows(int window, std::string_view list) const;
  // Beeps so far.
  int Beeps() const;
  // Standard actions the display carried out itself ("help", "copy", ...).
  std::vector<std::string> StandardActions() const;

  // --- Acting as the user ---
  // Clicks a button, flat button, check box or menu item.
  bool Press(int window, std::string_view control);
  // Replaces an entry's (text's, spin's, combo's) text and leaves it: posts
  // EVENT:Accepted with the text. Refused (false, a beep) when the text holds a
  // character Windows-1252 cannot hold; cut to the control's maxLength. A
  // multi-line text takes LF, CR LF and CR alike as line breaks and holds
  // each as CR LF, two of its maxLength.
  bool Type(int window, std::string_view control, std::string_view utf8);
  // Chooses a tab (by the tab's label or text).
  bool ChooseTab(int window, std::string_view tab);
  // Highlights shown row `row` (1-based) of a list; `doubleClick` also accepts it.
  bool ChooseRow(int window, std::string_view list, int row, bool doubleClick = false);
  // Posts a list's scroll event (EventCode::ScrollUp ... ScrollDrag with `data`).
  bool Scroll(int window, std::string_view list, int eventCode, int data = 0);
  // Moves a scroll bar to `position` (kept within its range) and posts
  // EVENT:Accepted with the position reached.
  bool MoveScrollBar(int window, std::string_view bar, int position);
  // A key press with modifier bits: a key alerted on the window or on the
  // focused control posts EVENT:AlertKey for the focused control; a focused
  // list takes Up, Down, PgUp, PgDn, Ctrl+Home, Ctrl+End and Enter on a
  // highlighted row as the list control does (Display.h); Enter otherwise
  // presses the default button, Escape the cancel button (or, in a window
  // marked so, does what the close box does). False when the key did nothing.
  // Keys are not typed into entries here: use Type.
  bool PressKey(int window, int keyCode);
  // Characters typed, one key each, while the window's focused control takes
  // no text (a list): each is posted as EVENT:AlertKey with
  // KeyCode::TypedCharacter and the character, when the focused control or
  // the window alerts on that code. False when nothing took them.
  bool TypeKeys(int window, std::string_view utf8);
  // A left click in the middle of a region (by label or number "#100"): an
  // enabled button beneath takes it (one click does one thing), else the
  // region gets EVENT:MouseUp, as a real click does. False when the region is
  // hidden or unreachable.
  bool Click(int window, std::string_view region);
  // The right mouse button released over shown row `row` of a list (0: below
  // the rows): the row is highlighted (EVENT:NewSelection), then EVENT:MouseUp
  // with keyCode MouseRight and data = the row.
  bool RightClickRow(int window, std::string_view list, int row);
  // Gives a control the focus (posts EVENT:Selected).
  bool Focus(int window, std::string_view control);
  bool PressCloseBox(int window);
  // The user resizes (posts EVENT:Sized; refused below the window's minimum).
  bool Resize(int window, int width, int height);
  bool Maximize(int window);
  bool Restore(int window);
  // The user drags the window to (x, y); posts nothing.
  bool Move(int window, int x, int y);
  // How many rows VisibleListRows reports for the list (default: its height / 10 - 1).
  void SetVisibleRows(int window, std::string_view list, int rows);

  // Waits until every program thread waits for an event or an answer (or the
  // program ended). False on time-out.
  static bool WaitUntilIdle(std::chrono::milliseconds timeout = std::chrono::seconds(30));

  // Queues the answer for the next box shown (answers are used in order).
  void AnswerNextMessage(int button);
  // Answers the box waiting now (the oldest); false when none waits.
  bool AnswerWaitingMessage(int button);
  // The box waiting for an answer now, when there is one.
  std::optional<MessageBoxRequest> WaitingMessage() const;

  // Ends a program that a failed test left half-way: answers every waiting
  // box with No and presses the close box of every open window, newest
  // first, round after round, until the program has ended. False when it
  // is still running after that; a fixture must not then destroy what the
  // program's threads use.
  bool CloseEverythingUntilProgramEnds();

  // Queues the choice for the next popup menu shown: the first entry, sub-menus
  // searched, whose text is `text` (with or without its '&'). A text matching
  // no enabled entry, or empty, dismisses that menu.
  void AnswerNextPopup(std::string text);
  // Every popup menu shown so far, in order, with the answer given.
  std::vector<ShownPopup> Popups() const;

  // Every box shown so far, answered or not, in order.
  std::vector<ShownMessage> Messages() const;
  // Forgets the boxes shown and the queued answers; does nothing while a box waits.
  void ClearMessages();

 private:
  mutable std::mutex mutex_;
  std::condition_variable answered_;
  std::deque<int> answers_;                // guarded by mutex_
  std::vector<ShownMessage> shown_;        // guarded by mutex_
  std::deque<std::size_t> waiting_;        // indexes into shown_; guarded by mutex_
  std::deque<std::string> popupAnswers_;   // guarded by mutex_
  std::vector<ShownPopup> popups_;         // guarded by mutex_

  struct ScriptedWindow {
    WindowView view;
    std::shared_ptr<EventQueue> events;
    bool open = true;
    bool moved = false;
    int focus = 0;
    std::map<int, int> visibleRows;  // list control -> rows reported
  };
  // All below guarded by mutex_.
  std::map<int, ScriptedWindow> windows_;
  std::vector<int> order_;  // ids in opening order
  int beeps_ = 0;
  std::vector<std::string> actions_;

  ScriptedWindow* Usable(int window);  // open, top of its thread, no box waiting
  const ScriptedWindow* Find(int window) const;
  static ControlView* Named(ScriptedWindow& w, std::string_view name);
  static const ControlView* Named(const ScriptedWindow& w, std::string_view name);
  static bool Reachable(const ScriptedWindow& w, const ControlView& c);
  void Post(ScriptedWindow& w, Event event);
  void MoveFocus(ScriptedWindow& w, int control);
};

}  // namespace quillora
