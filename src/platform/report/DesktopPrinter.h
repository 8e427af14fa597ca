#pragma once
// The desktop's printer: the set-up shows Qt's printer dialog on the GUI
// thread (opened, not exec'd, so no other window freezes) while the calling
// program thread waits for the answer; printing goes through CUPS or to PDF
// (Printer.h). Without a QApplication the set-up is refused (false).

#include <mutex>

#include "platform/report/Printer.h"

namespace quillora {

class DesktopPrinter : public Printer {
 public:
  // Requires: not called on the GUI thread (it would wait on itself).
  bool Setup() override;
  PrinterChoice Target() const override;
  Result<PrintOutcome> Print(const PageQueue& queue, const std::string& job) override;

 private:
  mutable std::mutex mutex_;
  PrinterChoice target_;  // guarded by mutex_
};

}  // namespace quillora
