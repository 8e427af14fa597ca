#pragma once
// Keys the X server sends to a window that a newer window of its thread
// holds up, in the moment after the newer window is shown and before the
// window manager has given it the keyboard. Qt drops such keys before any
// event filter sees them (the older window is blocked), so a name typed
// right after asking for a form would lose its first letters. On X11 this
// takes them first and sends them again to the newer window once it has the
// keyboard, in the order typed; there they go the way of every other key
// (QtTypeAhead.h). Without X11 it does nothing. GUI thread only.

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>

namespace quillora {

class QtX11KeyRelay : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT
 public:
  // `heldUpBy` gives, for the native id of a program window, the newer
  // window of its thread standing on it, or null when none does.
  explicit QtX11KeyRelay(std::function<QWidget*(quintptr nativeId)> heldUpBy);
  ~QtX11KeyRelay() override;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  struct Held {
    std::array<std::uint8_t, 32> event;  // the X key event as received
    QPointer<QWidget> to;
    qint64 at;  // milliseconds on `clock_`
  };
  // Sends the held keys, oldest first, as far as their windows have the keyboard.
  void Relay();

  std::function<QWidget*(quintptr)> heldUpBy_;
  std::deque<Held> held_;
  QPointer<QWidget> lastTo_;  // the window the latest key held was for
  int inFlight_ = 0;          // keys sent again, not yet back from the server
  QTimer retry_;
  QElapsedTimer clock_;
};

}  // namespace quillora
