#include "platform/display/qt/QtX11KeyRelay.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstring>
#include <xcb/xcb.h>

namespace quillora {

namespace {

// How often held keys are looked at again while their window waits for the
// keyboard, and how long they wait at most: a window the window manager
// never activates does not get them (they are dropped, as Qt would).
constexpr int kRetryMs = 20;
constexpr qint64 kGiveUpMs = 1000;

xcb_connection_t* Connection() {
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

}  // namespace

QtX11KeyRelay::QtX11KeyRelay(std::function<QWidget*(quintptr nativeId)> heldUpBy) : heldUpBy_(std::move(heldUpBy)) {
  clock_.start();
  retry_.setInterval(kRetryMs);
  connect(&retry_, &QTimer::timeout, this, [this] { Relay(); });
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { Relay(); });
  if (Connection()) qApp->installNativeEventFilter(this);
}

QtX11KeyRelay::~QtX11KeyRelay() {
  if (qApp) qApp->removeNativeEventFilter(this);
}

bool QtX11KeyRelay::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  auto* event = static_cast<xcb_generic_event_t*>(message);
  const std::uint8_t kind = event->response_type & 0x7F;
  if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
  auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
  if (event->response_type & 0x80) {
    // One of ours back from the server: it goes on to Qt.
    if (inFlight_ > 0) --inFlight_;
    return false;
  }
  QWidget* to = heldUpBy_(key->event);
  // A key reaching the newer window while keys for it are still held or on
  // their way back waits behind them: the order typed is kept.
  if (!to && (inFlight_ > 0 || !held_.empty()) && lastTo_ && lastTo_->internalWinId() == key->event) to = lastTo_;
  if (!to) return false;
  Held held{{}, to, clock_.elapsed()};
  static_assert(sizeof(xcb_key_press_event_t) <= sizeof(held.event));
  std::memcpy(held.event.data(), key, sizeof(xcb_key_press_event_t));
  held_.push_back(held);
  lastTo_ = to;
  Relay();
  if (!held_.empty() && !retry_.isActive()) retry_.start();
  return true;
}

void QtX11KeyRelay::Relay() {
  xcb_connection_t* connection = Connection();
  bool sent = false;
  while (!held_.empty() && connection) {
    Held& first = held_.front();
    if (!first.to || clock_.elapsed() - first.at > kGiveUpMs) {
      held_.pop_front();
      continue;
    }
    if (!first.to->isActiveWindow()) break;
    xcb_key_press_event_t key;
    std::memcpy(&key, first.event.data(), sizeof(key));
    key.event = static_cast<xcb_window_t>(first.to->winId());
    key.child = XCB_NONE;
    // With no event mask the server hands it to the window's own client: us.
    xcb_send_event(connection, false, key.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
    held_.pop_front();
    ++inFlight_;
    sent = true;
  }
  if (sent) xcb_flush(connection);
  if (held_.empty()) retry_.stop();
}

}  // namespace quillora
