#pragma once
// The printer: one more desktop service behind an interface, with the
// desktop's implementation (DesktopPrinter: the printer set-up dialog and
// CUPS through Qt) and a recording double for tests (RecordingPrinter).
//
// Where pages go: the target chosen in the last printer set-up (a named
// printer or a PDF file); with no choice, the desktop's default printer; and
// when the desktop has no printer at all, a new PDF file in PrintoutFolder()
// named "<job>-<yyyy-mm-dd>-<n>.pdf", whose path comes back in PrintOutcome so
// the caller can tell the user where the printout is. Thread-safe to call.

#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Status.h"
#include "platform/report/PageQueue.h"

namespace quillora {

inline constexpr int kPrintFailed = 7110;

struct PrinterChoice {
  std::string printerName;  // a desktop printer; empty: the default printer
  std::string pdfFile;      // when set, pages go to this PDF file instead
  friend bool operator==(const PrinterChoice&, const PrinterChoice&) = default;
};

struct PrintOutcome {
  int pages = 0;
  std::string printerName;  // the printer that took the job; empty when it went to a file
  std::string pdfFile;      // the PDF file written; empty when a printer took it
  bool noPrinter = false;   // no printer existed: pdfFile is a new file in PrintoutFolder()
};

class Printer {
 public:
  virtual ~Printer() = default;
  // The printer set-up: lets the user choose where later printouts go. Blocks
  // the calling program thread (never the GUI thread) until answered; true
  // when a choice was made, false when cancelled (the target stays).
  virtual bool Setup() = 0;
  // The target chosen by the last set-up (empty: the default printer).
  virtual PrinterChoice Target() const = 0;
  // Sends every page of `queue`, in order, to the target as one job named
  // `job`. The outcome says where the pages went; an error (kPrintFailed)
  // when they could not be sent or written. An empty queue prints nothing.
  virtual Result<PrintOutcome> Print(const PageQueue& queue, const std::string& job) = 0;
};

// "$HOME/Quillora/printouts": where printouts go when there is no printer.
std::string PrintoutFolder();

// Prints `queue` as `job` to `choice` through Qt (a PDF file, a named printer,
// the default printer, or with none a new file in PrintoutFolder()). The
// worker under both implementations.
Result<PrintOutcome> PrintPages(const PageQueue& queue, const PrinterChoice& choice, const std::string& job);

// Writes `queue` as `job` to the PDF file `file` (no printer involved).
Result<PrintOutcome> PrintPagesToPdf(const PageQueue& queue, const std::string& file, const std::string& job);

// A test's printer: set-up answers as scripted; printing renders real PDF
// files (the chosen one, or a new one in PrintoutFolder()), never a printer.
class RecordingPrinter : public Printer {
 public:
  // The next set-ups choose `choice`; CancelSetups() makes them cancel.
  void ChooseOnSetup(PrinterChoice choice);
  // From now on the desktop has no printer: printing to the default printer
  // falls back to a new printout file, as on such a desktop.
  void HaveNoPrinter();
  void CancelSetups();
  bool Setup() override;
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

// The installed printer (not owned). Until one is installed, the desktop's.
Printer& CurrentPrinter();
void InstallPrinter(Printer* printer);

}  // namespace quillora
