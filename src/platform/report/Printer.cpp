#include "platform/report/Printer.h"

#include <pwd.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/base/Services.h"
#include "platform/report/DesktopPrinter.h"
#include "platform/report/PdfFile.h"
#include "platform/report/PrintJob.h"
#include "platform/report/PrintServer.h"
#include "platform/report/PrintServerCall.h"
#include "platform/report/internal/PrintServerWire.h"

namespace quillora {

namespace {

// A job name as a file name: letters, digits, '-' and '_' kept, the rest '_'.
std::string FileSafe(const std::string& job) {
  std::string out;
  for (char c : job) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    out.push_back(keep ? c : '_');
  }
  return out.empty() ? std::string("report") : out;
}

std::string Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

QPageLayout SheetLayout(const QPageSize& paper, QPageLayout::Orientation orientation) {
  return QPageLayout(paper.isValid() ? paper : LocalePaper(), orientation, QMarginsF(0, 0, 0, 0));
}

// The pages as a new file in the printout folder.
Result<PrintOutcome> KeepAsPrintout(const PageQueue& queue, const std::string& job, const QPageLayout& layout) {
  Result<std::string> file = NewPrintoutFile(job);
  if (!file.ok()) return file.status();
  Result<int> pages = WritePdfFile(queue, file.value(), job, layout);
  if (!pages.ok()) return pages.status();
  PrintOutcome outcome;
  outcome.pages = pages.value();
  outcome.pdfFile = file.value();
  return outcome;
}

// The printer failed to take the job for `why`: the pages are kept in a
// printout file, or, when even that fails, the error says both.
Result<PrintOutcome> KeepAfterFailure(const PageQueue& queue, const std::string& job, const QPageLayout& layout,
                                      const std::string& why) {
  Result<PrintOutcome> kept = KeepAsPrintout(queue, job, layout);
  std::string sentence = why;
  while (!sentence.empty() && (sentence.back() == '.' || sentence.back() == ' ')) sentence.pop_back();
  if (!kept.ok())
    return Status::Error(PrintCode::PrintFailed, sentence + ". The pages could not be kept either: " + kept.status().text());
  kept->failure = sentence;
  return kept;
}

// A private folder under the temporary folder for the PDF sent to the server.
class SubmissionFolder {
 public:
  SubmissionFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return;
    std::string pattern = (base / "quillora-print-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~SubmissionFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// How often a wait for the print server looks whether it has answered.
constexpr std::chrono::milliseconds kAnswerPoll{20};

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// The PDF the server gets: written in the temporary folder, or, when that is
// full or missing, as a new printout file, which then keeps the pages should
// the printer not take them.
struct PreparedPdf {
  std::string file;
  bool isPrintout = false;  // `file` is a printout file of its own
  int pages = 0;
};

Result<PreparedPdf> PreparePdf(const PageQueue& queue, const std::string& job, const QPageLayout& layout,
                               const SubmissionFolder& folder) {
  std::string why = "no temporary folder could be made";
  if (!folder.path().empty()) {
    const std::string pdf = folder.path() + "/" + FileSafe(job) + ".pdf";
    Result<int> pages = WritePdfFile(queue, pdf, job, layout);
    if (pages.ok()) return PreparedPdf{pdf, false, pages.value()};
    why = pages.status().text();
  }
  Result<PrintOutcome> kept = KeepAsPrintout(queue, job, layout);
  if (!kept.ok())
    return Status::Error(PrintCode::PrintFailed, "The printout could not be prepared (" + why +
                                           ") and the pages could not be kept either: " + kept.status().text());
  return PreparedPdf{kept->pdfFile, true, kept->pages};
}

// The printer `name` (empty: the default printer) as the print server
// describes it, asked on a thread of its own and waited for at most
// `seconds` in all, however many questions it takes and however the server
// behaves; a conversation still going then ends by itself.
Result<ServerPrinter> FindPrinter(const std::string& name, double seconds) {
  QFuture<Result<ServerPrinter>> asked = AskPrintServer([name]() -> Result<ServerPrinter> {
    Result<std::unique_ptr<PrintServerSession>> session = PrintServerSession::Open();
    if (!session.ok()) return session.status();
    return name.empty() ? session.value()->DefaultPrinter() : session.value()->Printer(name);
  });
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
  while (!asked.isFinished()) {
    if (std::chrono::steady_clock::now() >= until)
      return Status::Error(PrintCode::PrintServerSilent, "The print server did not answer within " + SecondsText(seconds) +
                                                   " seconds when asked about " +
                                                   (name.empty() ? std::string("its default printer")
                                                                 : "the printer " + Quoted(name)));
    std::this_thread::sleep_for(kAnswerPoll);
  }
  return asked.result();
}

Result<PrintOutcome> PrintToServer(const PageQueue& queue, const PrinterChoice& choice, const std::string& job) {
  const bool chosen = !choice.printerName.empty();
  const std::string named = "The printer " + Quoted(choice.printerName);
  // The server's whole time, from the first question to the job's state.
  const auto started = std::chrono::steady_clock::now();
  // Until the printer is known, a kept file takes the chosen or the locale's paper.
  QPageLayout layout = SheetLayout(choice.paper, choice.orientation);
  Result<ServerPrinter> printer = FindPrinter(choice.printerName, PrintServerTimeout());
  if (!printer.ok()) {
    const bool noSuchPrinter = printer.status().Is(PrintCode::NoSuchPrinter);
    if (!chosen && noSuchPrinter) {
      Result<PrintOutcome> kept = KeepAsPrintout(queue, job, layout);
      if (kept.ok()) kept->noPrinter = true;
      return kept;
    }
    // A server that is named (or the local one) but does not run is no
    // desktop without printers: the user learns which it is.
    std::string why = printer.status().text();
    if (chosen && noSuchPrinter) why = "The print server has no printer " + Quoted(choice.printerName);
    else if (chosen && !printer.status().Is(PrintCode::PrintServerSilent)) why = named + " could not be reached: " + why;
    return KeepAfterFailure(queue, job, layout, why);
  }
  const double asked = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const std::string name = printer->name;
  const std::string theName = "The printer " + Quoted(name);
  if (!choice.paper.isValid() && printer->paper.isValid()) layout = SheetLayout(printer->paper, choice.orientation);
  SubmissionFolder folder;
  Result<PreparedPdf> pdf = PreparePdf(queue, job, layout, folder);
  if (!pdf.ok()) return pdf.status();
  JobSettings settings;
  settings.copies = choice.copies;
  settings.sides = choice.sides;
  settings.paper = layout.pageSize();
  const double left = std::max(0.0, PrintServerTimeout() - asked);
  const JobReport sent = SendPrintJob(name, pdf->file, job, settings, left);
  PrintOutcome outcome;
  outcome.pages = pdf->pages;
  std::string why;
  switch (sent.fate) {
    case JobFate::Printing:
    case JobFate::Waiting:
      if (pdf->isPrintout) std::remove(pdf->file.c_str());
      outcome.printerName = name;
      outcome.job = sent.job;
      if (sent.fate == JobFate::Waiting)
        outcome.waiting = theName + " has the printout (job " + std::to_string(sent.job) +
                          ") but cannot print it now: " + sent.reason +
                          ". The job waits there and prints once the printer is ready";
      return outcome;
    case JobFate::Refused: why = theName + " did not take the printout: " + sent.reason; break;
    case JobFate::NoSuchPrinter: why = "The print server has no printer " + Quoted(name); break;
    case JobFate::NoServer: why = theName + " could not be reached: " + sent.reason; break;
    case JobFate::NoAnswer:
      why = theName + " did not get the printout: the print server did not answer within " +
            SecondsText(PrintServerTimeout()) + " seconds " + sent.reason;
      break;
  }
  if (!pdf->isPrintout) return KeepAfterFailure(queue, job, layout, why);
  outcome.pdfFile = pdf->file;
  outcome.failure = why;
  return outcome;
}

}  // namespace

Result<std::string> NewPrintoutFile(const std::string& job) {
  std::error_code ec;
  const std::string home = PrintoutFolder();
  if (home.empty()) return Status::Error(PrintCode::PrintFailed, "There is no home folder to keep the printout in");
  std::filesystem::path folder = home;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Status::Error(PrintCode::PrintFailed, "Cannot make the printout folder " + folder.string() + ": " + ec.message());
  std::string stem = FileSafe(job) + "-" + Today() + "-";
  for (int n = 1;; ++n) {
    std::filesystem::path file = folder / (stem + std::to_string(n) + ".pdf");
    if (!std::filesystem::exists(file, ec)) return file.string();
  }
}

std::string PrintoutFolder() {
  std::string home;
  if (const char* variable = std::getenv("HOME"); variable && *variable) {
    home = variable;
  } else {
    // No HOME: the user's own folder from the password database, never a
    // folder that other users can write to.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
      home = found->pw_dir;
  }
  if (home.empty()) return {};
  return (std::filesystem::path(home) / "Quillora" / "printouts").string();
}

Result<PrintOutcome> PrintPagesToPdf(const PageQueue& queue, const std::string& file, const std::string& job,
                                     const QPageSize& paper, QPageLayout::Orientation orientation) {
  Result<int> pages = WritePdfFile(queue, file, job, SheetLayout(paper, orientation));
  if (!pages.ok()) return pages.status();
  PrintOutcome outcome;
  outcome.pages = pages.value();
  if (outcome.pages > 0) outcome.pdfFile = file;
  return outcome;
}

Result<PrintOutcome> PrintPages(const PageQueue& queue, const PrinterChoice& choice, const std::string& job) {
  if (queue.Count() == 0) return PrintOutcome{};
  if (choice.pdfFile.empty()) return PrintToServer(queue, choice, job);
  Result<PrintOutcome> written = PrintPagesToPdf(queue, choice.pdfFile, job, choice.paper, choice.orientation);
  if (written.ok()) return written;
  // The chosen file could not be written (a full disk, a folder gone): the
  // pages go to the printout folder, when it has room.
  return KeepAfterFailure(queue, job, SheetLayout(choice.paper, choice.orientation), written.status().text());
}

Printer& CurrentPrinter() {
  static DesktopPrinter desktop;
  Printer* installed = InstalledServices().printer;
  return installed ? *installed : desktop;
}

}  // namespace quillora
