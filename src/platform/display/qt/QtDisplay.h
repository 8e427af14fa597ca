#pragma once
// The display on real windows. Made on the GUI thread, where it lives; program
// threads call it. Commands are queued to the GUI thread in the order each
// thread sends them; ShowMessage, VisibleListRows and QueryGeometry block the
// calling program thread (as a waiting thread, leaving it when the program
// ends) until the GUI thread answers. The GUI thread never waits for a
// program thread. Only the newest window of a thread takes input: it stands on
// the thread's older windows, modal to them alone; message boxes are modal to
// the asking thread's newest window. See Display.h for the events posted.
// Standard actions are carried out here: "close" posts EVENT:CloseWindow,
// "printsetup" runs the printer's set-up without the GUI thread waiting
// (QtPrinterSetup.h), "copy", "cut" and "paste" act on the focused control.
// Keys typed while a thread deals with what the user asked of it wait for it
// and then go to its newest window (QtTypeAhead.h).

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/qt/ImageStore.h"
#include "platform/display/qt/QtMessageBoxes.h"
#include "platform/display/qt/QtPrinterSetup.h"
#include "platform/display/qt/QtTypeAhead.h"
#include "platform/display/qt/QtX11KeyRelay.h"

namespace quillora {

class QtWindow;

class QtDisplay : public QObject, public Display {
  Q_OBJECT
 public:
  // Requires: a QApplication exists; called on its thread.
  QtDisplay();
  ~QtDisplay() override;

  int ShowMessage(const MessageBoxRequest& request) override;
  int ShowPopupMenu(const PopupMenuRequest& request) override;  // QtPopupMenu.h
  void OpenWindow(const WindowView& view, std::shared_ptr<EventQueue> events) override;
  void UpdateWindow(const WindowProperties& properties) override;
  void UpdateControl(int window, ControlView control) override;
  void RemoveControl(int window, int control) override;
  void SetFocus(int window, int control) override;
  void CloseWindow(int window) override;
  int VisibleListRows(int window, int control) override;
  WindowGeometry QueryGeometry(int window) override;
  void Beep() override;

  // GUI thread: the open window with this id, or null.
  QtWindow* Window(int id) const;
  ImageStore& Images() { return images_; }
  // The printer set-up that windows' "printsetup" items and buttons start.
  QtPrinterSetup& PrinterSetup() { return printerSetup_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Runs `work` on the GUI thread, after the calling thread's earlier commands.
  void Queue(std::function<void()> work);
  // Runs `work` on the GUI thread and waits for the value it hands to its
  // `reply` (at once or later); `fallback` when the program ends first.
  // `forUser`: the answer is the user's (a box, a menu), so the calling
  // thread counts as waiting for the user meanwhile; a question the display
  // answers at once leaves it counted as busy.
  template <class T>
  T Ask(std::function<void(std::function<void(T)> reply)> work, T fallback, bool forUser);

  QtWindow* TopWindowOf(int thread) const;
  void Open(const WindowView& view, std::shared_ptr<EventQueue> events);
  void Close(int id);

  ImageStore images_;
  QtMessageBoxes boxes_;
  QtPrinterSetup printerSetup_;
  // GUI thread only:
  QtTypeAhead typeAhead_;
  QtX11KeyRelay keyRelay_;
  std::map<int, QPointer<QtWindow>> windows_;
  std::vector<int> order_;  // open windows' ids, oldest first
};

}  // namespace quillora
