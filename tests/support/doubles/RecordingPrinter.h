#pragma once
// A test's printer: set-up answers as scripted; printing renders real PDF
// files (the chosen one, or a new one in PrintoutFolder()), never a printer.
// Thread-safe.

#include <mutex>
#include <string>
#include <vector>

#include "platform/report/Printer.h"

namespace quillora {

class RecordingPrinter : public Printer {
 public:
  // The next set-ups choose `choice`; CancelSetups() makes them cancel.
  void ChooseOnSetup(PrinterChoice choice);
  // From now on the desktop has no printer: printing to the default printer
  // falls back to a new printout file, as on such a desktop.
  void HaveNoPrinter();
  void CancelSetups();
  bool Setup(const QPointer<QWidget>& opener) override;  // the opener is not looked at
  PrinterChoice Target() const override;
  Result<PrintOutcome> Print(const PageQueue& queue, const std::string& job) override;

  int Setups() const;
  std::vector<std::string> Jobs() const;  // job names printed, in order
  std::vector<PrintOutcome> Outcomes() const;

 private:
  mutable std::mutex mutex_;
  bool cancel_ = true;              // guarded by mutex_
  bool noPrinter_ = false;          // guarded by mutex_
  PrinterChoice scripted_;          // guarded by mutex_
  PrinterChoice target_;            // guarded by mutex_
  int setups_ = 0;                  // guarded by mutex_
  std::vector<std::string> jobs_;   // guarded by mutex_
  std::vector<PrintOutcome> outcomes_;  // guarded by mutex_
};

}  // namespace quillora
