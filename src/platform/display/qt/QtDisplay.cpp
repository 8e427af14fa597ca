#include "platform/display/qt/QtDisplay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWindow>
#include <QPointer>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/display/qt/QtControlWidgets.h"
#include "platform/display/qt/QtKeyCodes.h"
#include "platform/display/qt/QtPopupMenu.h"
#include "platform/display/qt/QtRegionClick.h"
#include "platform/display/qt/QtSharedPaletteStyle.h"
#include "platform/display/qt/QtWindow.h"
#include "platform/thread/ProgramRuntime.h"
#include "platform/thread/ThreadContext.h"

namespace quillora {

namespace {

// How often a program thread waiting for the GUI thread looks whether the
// program is ending.
constexpr auto kEndingCheck = std::chrono::milliseconds(50);

template <class T>
struct Reply {
  std::mutex mutex;
  std::condition_variable ready;
  bool answered = false;  // guarded by mutex
  T value{};              // guarded by mutex
};

}  // namespace

QtDisplay::QtDisplay()
    : typeAhead_([this](int thread) { return TopWindowOf(thread); }),
      keyRelay_([this](quintptr nativeId) -> QWidget* {
        for (const auto& [id, window] : windows_)
          if (window && window->internalWinId() == nativeId) {
            QtWindow* top = TopWindowOf(window->Thread());
            return top && top != window && top->isVisible() ? top : nullptr;
          }
        return nullptr;
      }) {
  SharedPaletteStyle::Install();
  qApp->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (!now) return;
    if (auto* window = qobject_cast<QtWindow*>(now->window())) window->FocusArrived(now);
  });
}

QtDisplay::~QtDisplay() {
  if (qApp) qApp->removeEventFilter(this);
  for (auto& [id, window] : windows_) delete window.data();
}

void QtDisplay::Queue(std::function<void()> work) {
  if (QThread::currentThread() == thread()) {
    work();
    return;
  }
  QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

template <class T>
T QtDisplay::Ask(std::function<void(std::function<void(T)> reply)> work, T fallback, bool forUser) {
  auto reply = std::make_shared<Reply<T>>();
  auto answer = [reply](T value) {
    std::lock_guard<std::mutex> lock(reply->mutex);
    if (reply->answered) return;
    reply->value = std::move(value);
    reply->answered = true;
    reply->ready.notify_all();
  };
  if (QThread::currentThread() == thread()) {
    // On the GUI thread itself only an answer given at once can be had.
    work(answer);
    std::lock_guard<std::mutex> lock(reply->mutex);
    return reply->answered ? reply->value : fallback;
  }
  Queue([work = std::move(work), answer] { work(answer); });
  std::unique_lock<std::mutex> lock(reply->mutex);
  {
    // Counted as busy, a thread whose question the GUI has answered but which
    // has not yet run on never looks idle to those who wait for it to be.
    std::optional<ThreadWaitScope> waiting;
    if (forUser) waiting.emplace();
    while (!reply->answered && !ProgramIsEnding()) reply->ready.wait_for(lock, kEndingCheck);
  }
  if (reply->answered) return reply->value;
  lock.unlock();
  LeaveIfProgramEnding();
  return fallback;
}

QtWindow* QtDisplay::Window(int id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.data();
}

QtWindow* QtDisplay::TopWindowOf(int thread) const {
  for (auto id = order_.rbegin(); id != order_.rend(); ++id)
    if (QtWindow* window = Window(*id); window && window->Thread() == thread) return window;
  return nullptr;
}

// ---- Message boxes ----

int QtDisplay::ShowMessage(const MessageBoxRequest& request) {
  int thread = ThreadNumber();
  auto box = std::make_shared<QPointer<QMessageBox>>();
  int answer = Ask<int>(
      [this, request, thread, box](std::function<void(int)> reply) {
        *box = boxes_.Show(request, TopWindowOf(thread), std::move(reply));
        typeAhead_.AnsweringIn(thread, box->data());
      },
      0, true);
  if (ProgramIsEnding()) Queue([box] { delete box->data(); });
  return answer;
}

int QtDisplay::ShowPopupMenu(const PopupMenuRequest& request) {
  return Ask<int>([this, request](std::function<void(int)> reply) {
    QtWindow* window = Window(request.window);
    QPointer<QtWindow> over = window;
    ShowQtPopupMenu(request, window, images_, [this, over, reply = std::move(reply)](int chosen) {
      // A chosen item is a request like a pressed button: what is typed next waits for it.
      if (chosen != 0 && over && over->Events()) typeAhead_.RequestedThrough(over->Thread(), *over->Events());
      reply(chosen);
    });
    if (window) typeAhead_.AnsweringIn(window->Thread(), QApplication::activePopupWidget());
  }, 0, true);
}

// ---- Windows ----

void QtDisplay::OpenWindow(const WindowView& view, std::shared_ptr<EventQueue> events) {
  Queue([this, view, events = std::move(events)] { Open(view, events); });
}

void QtDisplay::Open(const WindowView& view, std::shared_ptr<EventQueue> events) {
  if (Window(view.window.id)) return;
  // Standing on the thread's newest window, modal to it (and so to the thread's
  // older windows below it), leaves other threads' windows free.
  QtWindow* below = TopWindowOf(view.window.thread);
  auto* window = new QtWindow(view, std::move(events), images_, below);
  window->SetPrinterSetup(&printerSetup_);
  window->SetTypeAhead(&typeAhead_);
  if (below) window->setWindowModality(Qt::WindowModal);
  windows_[view.window.id] = window;
  order_.push_back(view.window.id);
  window->Open();
}

void QtDisplay::UpdateWindow(const WindowProperties& properties) {
  Queue([this, properties] {
    QtWindow* window = Window(properties.id);
    if (!window) return;
    WindowProperties kept = properties;  // unplaced: the window stays where the user has it
    if (!properties.placeWindow) kept.geometry = window->View().window.geometry;
    window->ApplyWindow(kept);
  });
}

void QtDisplay::UpdateControl(int window, ControlView control) {
  Queue([this, window, control = std::move(control)] {
    if (QtWindow* w = Window(window)) w->ApplyControl(control);
  });
}

void QtDisplay::RemoveControl(int window, int control) {
  Queue([this, window, control] {
    if (QtWindow* w = Window(window)) w->RemoveControl(control);
  });
}

void QtDisplay::SetFocus(int window, int control) {
  Queue([this, window, control] {
    QtWindow* w = Window(window);
    if (w && TopWindowOf(w->Thread()) == w) w->FocusControl(control);
  });
}

void QtDisplay::CloseWindow(int window) {
  Queue([this, window] { Close(window); });
}

void QtDisplay::Close(int id) {
  QtWindow* window = Window(id);
  windows_.erase(id);
  std::erase(order_, id);
  if (!window) return;
  // Windows standing on this one move down to what it stood on.
  QWidget* below = window->parentWidget();
  for (auto& [otherId, other] : windows_)
    if (other && other->parentWidget() == window) {
      bool visible = other->isVisible();
      other->setParent(below, other->windowFlags());
      other->setWindowModality(below ? Qt::WindowModal : Qt::NonModal);
      if (visible) other->show();
    }
  window->hide();
  window->deleteLater();
  if (QtWindow* top = TopWindowOf(window->Thread())) top->activateWindow();
}

int QtDisplay::VisibleListRows(int window, int control) {
  return Ask<int>(
      [this, window, control](std::function<void(int)> reply) {
        QtWindow* w = Window(window);
        reply(w ? w->VisibleListRows(control) : 1);
      },
      1, false);
}

WindowGeometry QtDisplay::QueryGeometry(int window) {
  return Ask<WindowGeometry>(
      [this, window](std::function<void(WindowGeometry)> reply) {
        QtWindow* w = Window(window);
        reply(w ? w->Geometry() : WindowGeometry{});
      },
      WindowGeometry{}, false);
}

void QtDisplay::Beep() {
  Queue([] { QApplication::beep(); });
}

// ---- Keys ----

namespace {

// An Alt letter that reaches a control as a key press was answered by no
// button, label or menu of its window (those take it as a shortcut first):
// it names nothing there, so it beeps and goes no further. Left to Qt's text
// controls, Alt+O would put an "o" in the text. Ctrl+Alt is left alone: some
// keyboards type characters with it. True when the key was refused.
bool RefuseUnansweredAltLetter(const QKeyEvent& key) {
  const Qt::KeyboardModifiers held = key.modifiers();
  const QString text = key.text();
  if (!(held & Qt::AltModifier) || (held & Qt::ControlModifier) || text.isEmpty() || !text[0].isPrint()) return false;
  BeepRefusedArrival();
  return true;
}

}  // namespace

bool QtDisplay::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && event->spontaneous())
    if (auto* widget = qobject_cast<QWidget*>(watched))
      if (auto* window = qobject_cast<QtWindow*>(widget->window())) typeAhead_.BeforeClick(window->Thread());
  if (PassRegionClick(watched, event)) return true;
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::Shortcut) return false;
  // A key for a window without a focused control goes to the window itself.
  QtWindow* window = nullptr;
  QWidget* widget = nullptr;
  if (watched->isWidgetType()) {
    widget = static_cast<QWidget*>(watched);
    window = qobject_cast<QtWindow*>(widget->window());
    // Keys typed right after a popup menu's choice may still be on their way
    // to the menu, which the choice has closed: they belong to its window
    // (and so wait for what the choice asked), not to a menu that is gone.
    if (auto* menu = qobject_cast<QMenu*>(widget); menu && !menu->isVisible() && menu->parentWidget())
      window = qobject_cast<QtWindow*>(menu->parentWidget()->window());
  } else if (watched->isWindowType()) {
    for (const auto& [id, shown] : windows_)
      if (shown && shown->windowHandle() == watched) window = shown;
    widget = window;
  }
  if (!window) {
    // The program's other windows (message boxes, Printer Setup, help) keep
    // the same rule for their focused control; a popup menu takes Alt letters
    // as its own items' letters.
    if (type != QEvent::KeyPress || !widget || widget->window()->windowType() == Qt::Popup) return false;
    if (widget->window()->focusWidget() != widget) return false;
    return RefuseUnansweredAltLetter(*static_cast<QKeyEvent*>(event));
  }
  if (type == QEvent::Shortcut) {
    if (qobject_cast<QAbstractButton*>(widget)) typeAhead_.ButtonShortcut(window->Thread());
    return false;
  }
  auto* key = static_cast<QKeyEvent*>(event);
  // Keys from the keyboard may have to wait for the program, or belong to a
  // newer window; the keys delivered later come back here as sent events.
  if (event->spontaneous() && typeAhead_.Take(*window, *key)) return true;
  // A key the window (not yet a widget of it) sees is seen again by the widget.
  if (type != QEvent::KeyPress || !watched->isWidgetType()) return false;
  // The first to see a key is the window's focused control (or the window
  // without one). The window's own focus, not the application's: a key typed
  // ahead reaches a window before the window manager has made it active.
  QWidget* focused = window->focusWidget();
  if (focused ? widget != focused : widget != window) return false;
  // With Ctrl or Alt held a key commands rather than types.
  const Qt::KeyboardModifiers held = key->modifiers();
  bool commands = held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (window->TakeAlertKey(KeyCodeOf(*key), commands ? QString() : key->text())) return true;
  return RefuseUnansweredAltLetter(*key);
}

}  // namespace quillora
