#include "platform/display/qt/QtTypeAhead.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <vector>

#include "platform/display/qt/QtWindow.h"
#include "platform/event/EventQueue.h"

namespace quillora {

namespace {

// How long the newest window is given to get the keyboard from the window
// manager before the keys typed ahead go to it all the same.
constexpr int kActivationWaitMs = 500;
// How often, meanwhile, whether it has it is looked at again.
constexpr int kActivationRetryMs = 20;
// An Alt letter clicks its button this long after the key (the button shows
// itself pressed meanwhile); a click that never comes (the button went away)
// lets the keys go after this.
constexpr int kShortcutClickWaitMs = 1000;

}  // namespace

QtTypeAhead::QtTypeAhead(std::function<QtWindow*(int thread)> topWindow) : topWindow_(std::move(topWindow)) {
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { DeliverAll(); });
}

std::function<void()> QtTypeAhead::Requested(int thread) {
  Thread& t = threads_[thread];
  t.waiting = true;
  const int generation = ++t.generation;
  // Called on the program thread: handed to the GUI thread behind whatever
  // that thread sent the display before (its new window among it).
  return [this, thread, generation] {
    QMetaObject::invokeMethod(this, [this, thread, generation] { Looked(thread, generation); }, Qt::QueuedConnection);
  };
}

void QtTypeAhead::RequestedThrough(int thread, EventQueue& queue) {
  queue.CallWhenLooking(Requested(thread));
}

void QtTypeAhead::ButtonShortcut(int thread) {
  Thread& t = threads_[thread];
  if (t.waiting) return;
  t.waiting = true;
  const int generation = ++t.generation;
  QTimer::singleShot(kShortcutClickWaitMs, this, [this, thread, generation] { Looked(thread, generation); });
}

void QtTypeAhead::Looked(int thread, int generation) {
  auto it = threads_.find(thread);
  if (it == threads_.end() || it->second.generation != generation || !it->second.waiting) return;
  it->second.waiting = false;
  it->second.looked.start();
  Deliver(thread);
}

bool QtTypeAhead::Take(QtWindow& window, QKeyEvent& key) {
  const int thread = window.Thread();
  QtWindow* top = topWindow_(thread);
  // A window held up by a newer one of its thread still gets the keys the
  // keyboard sends it until the window manager moves the keyboard on; Qt
  // would drop them.
  const bool heldUp = top && top != &window;
  Thread& t = threads_[thread];
  const bool holding = t.waiting || !t.keys.empty();
  if (!heldUp && !holding) return false;
  if (key.type() == QEvent::ShortcutOverride) {
    // No shortcut acts on a key that is not yet the window's own; the key
    // press that follows is taken below.
    key.accept();
    return true;
  }
  if (key.type() != QEvent::KeyPress) return false;
  t.keys.push_back(Key{key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                       key.nativeModifiers(), key.text(), key.isAutoRepeat(), static_cast<ushort>(key.count())});
  if (!t.waiting) {
    Deliver(thread);
  } else if (QWidget* popup = QApplication::activePopupWidget(); popup && top && top->isAncestorOf(popup)) {
    // A popup menu of the thread is up: it waits for this key, as the user does.
    AnsweringIn(thread, popup);
  }
  return true;
}

void QtTypeAhead::Deliver(int thread) {
  auto it = threads_.find(thread);
  if (it == threads_.end()) return;
  Thread& t = it->second;
  while (!t.waiting && !t.keys.empty()) {
    QtWindow* top = topWindow_(thread);
    if (!top) {
      t.keys.clear();
      return;
    }
    if (!top->isActiveWindow() && t.looked.isValid() && t.looked.elapsed() < kActivationWaitMs) {
      // Shortcuts act only in the active window: the keys wait for it a moment.
      QTimer::singleShot(kActivationRetryMs, this, [this, thread] { Deliver(thread); });
      return;
    }
    Key k = t.keys.front();
    t.keys.pop_front();
    // A key may itself ask the thread for something (Enter, Insert): the
    // keys after it wait again.
    Send(k, top->focusWidget() ? top->focusWidget() : top);
  }
}

void QtTypeAhead::AnsweringIn(int thread, QWidget* box) {
  auto it = threads_.find(thread);
  if (it == threads_.end() || !box) return;
  QPointer<QWidget> shown = box;
  while (!it->second.keys.empty() && shown && shown->isVisible()) {
    Key k = it->second.keys.front();
    it->second.keys.pop_front();
    Send(k, shown->focusWidget() ? shown->focusWidget() : shown.data());
  }
}

void QtTypeAhead::BeforeClick(int thread) {
  auto it = threads_.find(thread);
  if (it == threads_.end()) return;
  while (!it->second.keys.empty()) {
    QtWindow* top = topWindow_(thread);
    if (!top) {
      it->second.keys.clear();
      return;
    }
    Key k = it->second.keys.front();
    it->second.keys.pop_front();
    Send(k, top->focusWidget() ? top->focusWidget() : top);
  }
}

void QtTypeAhead::Send(const Key& k, QWidget* target) {
  QPointer<QWidget> at = target;
  QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.scanCode, k.virtualKey, k.nativeModifiers, k.text,
                  k.autoRepeat, k.count);
  QApplication::sendEvent(target, &press);
  if (!at) return;  // the key closed its window
  QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.scanCode, k.virtualKey, k.nativeModifiers, k.text,
                    k.autoRepeat, k.count);
  QApplication::sendEvent(at, &release);
}

void QtTypeAhead::DeliverAll() {
  std::vector<int> waiting;
  for (const auto& [thread, t] : threads_)
    if (!t.waiting && !t.keys.empty()) waiting.push_back(thread);
  for (int thread : waiting) Deliver(thread);
}

}  // namespace quillora
