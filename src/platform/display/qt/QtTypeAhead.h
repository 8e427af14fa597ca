#pragma once
// Keys typed while a program thread deals with what the user asked of it.
// Once the user has asked a thread for something (pressed a button by click
// or Alt letter, chose a menu or popup item, pressed an alerted key such as
// Insert, pressed Enter or double-clicked a row, closed a window), the keys
// typed next wait until that thread has dealt with it and looks for input
// again; they then go, in the order typed, to the control that has the focus
// in the thread's newest window. A form asked for with Alt+A gets what the
// user typed while it was being opened, as a person expects, instead of the
// list it was asked from. Keys that reach a window held up by a newer window
// of its thread (the window manager has not yet given the newer one the
// keyboard) belong to the newer window as well. Other threads' windows are
// not concerned. GUI thread only.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <map>

class QKeyEvent;
class QWidget;

namespace quillora {

class EventQueue;
class QtWindow;

class QtTypeAhead : public QObject {
  Q_OBJECT
 public:
  // `topWindow` gives a thread's newest open window (null when it has none).
  explicit QtTypeAhead(std::function<QtWindow*(int thread)> topWindow);

  // The user asked `thread` for something: keys wait from now on. Gives what
  // the thread must call the next time it looks for input (EventQueue's
  // whenLooking), posted with the request.
  std::function<void()> Requested(int thread);
  // Likewise for a request that reaches the thread without an event (a popup
  // menu's choice): arms `queue` itself. Call before the thread has the answer.
  void RequestedThrough(int thread, EventQueue& queue);
  // A button's Alt letter: the button clicks itself a moment later, and
  // what is typed meanwhile waits for what the click asks.
  void ButtonShortcut(int thread);

  // The thread waits for the user's answer in `box` (a message box or popup
  // menu just shown over its windows): the keys typed ahead go to the box
  // while it is shown; any left wait on for the thread.
  void AnsweringIn(int thread, QWidget* box);

  // The user presses a mouse button over a window of the thread: the keys
  // typed before go first, to the focused control of the thread's newest
  // window, so that keys and the click keep the order they came in.
  void BeforeClick(int thread);

  // A key that reached `window` from the keyboard (a key press, or the
  // shortcut check that comes first): true when it was taken here, to be
  // delivered later or to a newer window of the thread.
  bool Take(QtWindow& window, QKeyEvent& key);

 private:
  struct Key {
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode, virtualKey, nativeModifiers;
    QString text;
    bool autoRepeat;
    ushort count;
  };
  struct Thread {
    bool waiting = false;  // a request is being dealt with
    int generation = 0;    // of the latest request
    std::deque<Key> keys;  // typed meanwhile, oldest first
    QElapsedTimer looked;  // since the thread looked for input again
  };

  // The thread looked for input after request `generation`.
  void Looked(int thread, int generation);
  // Sends the waiting keys to the thread's newest window, while no request
  // is being dealt with; the newest window is first given a moment to get
  // the keyboard from the window manager.
  void Deliver(int thread);
  void DeliverAll();
  // Sends one key, pressed and released, to `target`.
  static void Send(const Key& key, QWidget* target);

  std::function<QtWindow*(int)> topWindow_;
  std::map<int, Thread> threads_;
};

}  // namespace quillora
