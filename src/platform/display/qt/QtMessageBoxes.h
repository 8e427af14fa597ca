#pragma once
// Message boxes on the GUI thread: each is modal to one window only (the
// asking thread's top window), or to nothing, so that other threads' windows
// stay usable. Shown with open() and answered through a callback; never exec().
// GUI thread only.

#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/display/MessageBox.h"

class QMessageBox;
class QWidget;

namespace quillora {

class QtMessageBoxes : public QObject {
  Q_OBJECT
 public:
  using Answered = std::function<void(int)>;

  // Shows the box for `request` (texts in Windows-1252) over `owner` (null: no
  // owner, not modal) and returns it; `answered` gets the code of the button
  // pressed, or 0 when the box went without one.
  QMessageBox* Show(const MessageBoxRequest& request, QWidget* owner, Answered answered);
};

}  // namespace quillora
