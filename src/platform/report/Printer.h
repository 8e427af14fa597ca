#pragma once
// The printer: one more desktop service behind an interface, with the
// desktop's implementation (DesktopPrinter: the printer set-up dialog and
// the print server); tests install a double of their own.
//
// Where pages go: the target chosen in the last printer set-up (a named
// printer or a PDF file, with its paper, orientation, copies and sides); with
// no choice, the print server's default printer, or its first printer when
// none is the default. A job goes to the server as a PDF on the printer's
// paper and counts as printed only once the server has taken it; a job the
// server took for a printer that cannot print now (stopped, its device out of
// reach) is told as waiting. When the server answers but has no printer at
// all, the pages go to a new PDF file in PrintoutFolder() named
// "<job>-<yyyy-mm-dd>-<n>.pdf"; when the server does not run or answer, or the
// printer cannot be reached or refuses the job, or the chosen PDF file cannot
// be written, they are kept in such a file too and the outcome says why.
// Thread-safe to call; a call waits for the print server at most
// PrintServerTimeout() seconds in all (the time it takes to write the pages
// aside), and a job it gave up on is cancelled on the server.

#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <string>

#include "platform/base/Status.h"
#include "platform/report/PageQueue.h"
#include "platform/report/PrintCode.h"

class QWidget;

namespace quillora {

struct PrinterChoice {
  std::string printerName;  // a desktop printer; empty: the default printer
  std::string pdfFile;      // when set, pages go to this PDF file instead
  QPageSize paper;          // invalid: the printer's own paper (for a PDF, the locale's)
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  int copies = 0;           // 0: the printer's own default
  std::string sides;        // "one-sided", "two-sided-long-edge", ...; empty: the printer's default
  friend bool operator==(const PrinterChoice&, const PrinterChoice&) = default;
};

struct PrintOutcome {
  int pages = 0;
  std::string printerName;  // the printer that took the job; empty when it went to a file
  int job = 0;              // the print server's id of the job it took
  std::string pdfFile;      // the PDF file written; empty when a printer took it
  bool noPrinter = false;   // the server has no printer: pdfFile is a new file in PrintoutFolder()
  // The printer could not take the job (no server, unreachable, refused, no
  // answer) or the chosen file could not be written: why, in a sentence
  // naming the printer or file; pdfFile is then a new file in
  // PrintoutFolder() that keeps the pages.
  std::string failure;
  // The printer took the job but cannot print it now: a sentence naming the
  // printer, the job and why; empty when it prints.
  std::string waiting;
};

class Printer {
 public:
  virtual ~Printer() = default;
  // The printer set-up: lets the user choose where later printouts go. Blocks
  // the calling thread (never the GUI thread) until answered; true when a
  // choice was made, false when cancelled (the target stays). `opener` is the
  // window the set-up was chosen in, which a dialog stands on (null: none); it
  // is only looked at on the GUI thread.
  virtual bool Setup(const QPointer<QWidget>& opener) = 0;
  // The target chosen by the last set-up (empty: the default printer).
  virtual PrinterChoice Target() const = 0;
  // Sends every page of `queue`, in order, to the target as one job named
  // `job`. The outcome says where the pages went (with `failure` set when the
  // printer did not take them and a printout file keeps them); an error
  // (PrintCode::PrintFailed) when they reached neither a printer nor a file. An
  // empty queue prints nothing.
  virtual Result<PrintOutcome> Print(const PageQueue& queue, const std::string& job) = 0;
};

// "<home>/Quillora/printouts": where printouts go when no printer takes
// them. The home folder is $HOME or, when that is unset, the user's entry in
// the password database; empty when the user has none.
std::string PrintoutFolder();

// Prints `queue` as `job` to `choice` (a PDF file, a named printer, the default
// printer, or with none a new file in PrintoutFolder()). The worker under both
// implementations. An error (PrintCode::PrintFailed) only when the pages
// reached neither a printer nor a file; its text says why.
Result<PrintOutcome> PrintPages(const PageQueue& queue, const PrinterChoice& choice, const std::string& job);

// A new file in PrintoutFolder() for a printout of `job`,
// "<job>-<yyyy-mm-dd>-<n>.pdf" with n the first number free; the folder is made
// when missing. An error (PrintCode::PrintFailed) when there is no home folder
// or the folder cannot be made.
Result<std::string> NewPrintoutFile(const std::string& job);

// Writes `queue` as `job` to the PDF file `file` (no printer involved) on the
// paper of the user's locale, or on `paper` when it is valid.
Result<PrintOutcome> PrintPagesToPdf(const PageQueue& queue, const std::string& file, const std::string& job,
                                     const QPageSize& paper = QPageSize(),
                                     QPageLayout::Orientation orientation = QPageLayout::Portrait);

// The installed printer: the services' printer slot (platform/base/Services.h);
// until one is installed, the desktop's.
Printer& CurrentPrinter();

}  // namespace quillora
