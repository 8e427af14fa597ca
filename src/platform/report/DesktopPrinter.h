#pragma once
// The desktop's printer: the set-up shows Qt's printer dialog on the GUI
// thread (opened, not exec'd, so no other window freezes) while the calling
// program thread waits for the answer; what the user chose there (printer or
// PDF file, paper, orientation, copies, sides) holds for every later
// printout of the session. Printing goes to the print server or to PDF
// (Printer.h). A print server that does not answer (PrintServerTimeout())
// is reported in a "Print Error" box instead of the dialog, which would
// otherwise wait for it on the GUI thread. Without a QApplication the set-up
// is refused (false).

#include <mutex>

#include "platform/report/Printer.h"

class QPrinter;

namespace quillora {

// What a printer set up in the dialog stands for, and the reverse (the
// dialog opens on the last choice).
PrinterChoice ChoiceOfPrinter(const QPrinter& printer);
void ApplyChoice(const PrinterChoice& choice, QPrinter& printer);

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
