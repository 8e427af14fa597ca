#pragma once
// The desktop's printer: the set-up shows the "Printer Setup" dialog
// (PrinterSetupDialog.h) on the GUI thread, window-modal to the window it was
// chosen in and opened, not exec'd, so no other window waits, while the
// calling thread waits for the answer; what the user chose there (printer or
// PDF file, paper, orientation, copies, sides) holds for every later printout
// of the session. Printing goes to the print server or to PDF (Printer.h).
// Without a QApplication the set-up is refused (false).

#include <mutex>

#include "platform/report/Printer.h"

namespace quillora {

class DesktopPrinter : public Printer {
 public:
  // Requires: not called on the GUI thread (it would wait on itself). A
  // dialog that goes without an answer (its window closed under it) counts
  // as cancelled.
  bool Setup(const QPointer<QWidget>& opener) override;
  PrinterChoice Target() const override;
  Result<PrintOutcome> Print(const PageQueue& queue, const std::string& job) override;

 private:
  mutable std::mutex mutex_;
  PrinterChoice target_;  // guarded by mutex_
};

}  // namespace quillora
