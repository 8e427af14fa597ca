#pragma once
// The standard "printsetup" action of a button or menu item: the installed
// printer's set-up (CurrentPrinter().Setup(), Printer.h). That set-up waits
// for the user's answer, and the GUI thread never waits: it runs on a helper
// thread of its own, which waits while the GUI thread shows the dialog, so
// every window, the pressing one included, stays usable meanwhile. The
// program hears nothing of it; the chosen target is the printer's to keep.
// One set-up at a time: choosing it again brings the open dialog forward.
// GUI thread only.

#include <QPointer>
#include <atomic>
#include <memory>
#include <thread>

class QWidget;

namespace quillora {

class QtPrinterSetup {
 public:
  QtPrinterSetup() = default;
  // Ends a set-up still open as cancelled and waits for its helper thread.
  ~QtPrinterSetup();
  QtPrinterSetup(const QtPrinterSetup&) = delete;
  QtPrinterSetup& operator=(const QtPrinterSetup&) = delete;

  // Starts the set-up from the window `opener` (its dialog stands on that
  // window); false while one is open, whose dialog is then brought forward.
  bool Start(QWidget* opener);
  // True from Start until the set-up has been answered.
  bool Running() const { return running_ && running_->load(); }

 private:
  std::thread helper_;
  std::shared_ptr<std::atomic<bool>> running_;
};

}  // namespace quillora
