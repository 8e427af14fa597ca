#include "platform/report/Printer.h"

#include <pwd.h>
#include <unistd.h>

#include <QString>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/base/Services.h"
#include "platform/report/DesktopPrinter.h"
#include "platform/report/PdfFile.h"
#include "platform/report/PrintServer.h"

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
  if (!kept.ok()) return Status::Error(kPrintFailed, why + ". " + kept.status().text());
  kept->failure = why;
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

Result<PrintOutcome> PrintToServer(const PageQueue& queue, const PrinterChoice& choice, const std::string& job) {
  const bool chosen = !choice.printerName.empty();
  const std::string named = "The printer \"" + choice.printerName + "\"";
  // Until the printer is known, a kept file takes the chosen or the locale's paper.
  QPageLayout layout = SheetLayout(choice.paper, choice.orientation);
  Result<std::unique_ptr<PrintServerSession>> session = PrintServerSession::Open();
  if (!session.ok()) {
    if (!chosen) {
      Result<PrintOutcome> kept = KeepAsPrintout(queue, job, layout);
      if (kept.ok()) kept->noPrinter = true;
      return kept;
    }
    return KeepAfterFailure(queue, job, layout, named + " could not be reached: " + session.status().text());
  }
  Result<ServerPrinter> printer = chosen ? session.value()->Printer(choice.printerName) : session.value()->DefaultPrinter();
  if (!printer.ok()) {
    const int code = printer.status().code();
    if (!chosen && code == kNoSuchPrinter) {
      Result<PrintOutcome> kept = KeepAsPrintout(queue, job, layout);
      if (kept.ok()) kept->noPrinter = true;
      return kept;
    }
    std::string why = printer.status().text();
    if (chosen && code != kPrintServerSilent) why = named + " could not be reached: " + why;
    return KeepAfterFailure(queue, job, layout, why);
  }
  const std::string name = printer->name;
  if (!choice.paper.isValid() && printer->paper.isValid()) layout = SheetLayout(printer->paper, choice.orientation);
  SubmissionFolder folder;
  if (folder.path().empty())
    return KeepAfterFailure(queue, job, layout, "No temporary folder could be made for the printout");
  const std::string pdf = folder.path() + "/" + FileSafe(job) + ".pdf";
  Result<int> pages = WritePdfFile(queue, pdf, job, layout);
  if (!pages.ok())
    return Status::Error(kPrintFailed, "The printout for the printer \"" + name + "\" could not be prepared. " +
                                           pages.status().text());
  JobSettings settings;
  settings.copies = choice.copies;
  settings.sides = choice.sides;
  settings.paper = layout.pageSize();
  Result<int> submitted = session.value()->SubmitPdf(name, pdf, job, settings);
  if (!submitted.ok()) {
    std::string why = submitted.status().text();
    if (submitted.status().code() == kPrintServerRefused)
      why = "The printer \"" + name + "\" did not take the printout: " + why;
    else if (submitted.status().code() != kPrintServerSilent)
      why = "The printer \"" + name + "\" could not be reached: " + why;
    return KeepAfterFailure(queue, job, layout, why);
  }
  PrintOutcome outcome;
  outcome.pages = pages.value();
  outcome.printerName = name;
  outcome.job = submitted.value();
  return outcome;
}

}  // namespace

Result<std::string> NewPrintoutFile(const std::string& job) {
  std::error_code ec;
  const std::string home = PrintoutFolder();
  if (home.empty()) return Status::Error(kPrintFailed, "There is no home folder to keep the printout in");
  std::filesystem::path folder = home;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Status::Error(kPrintFailed, "Cannot make the printout folder " + folder.string() + ": " + ec.message());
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
  if (!choice.pdfFile.empty()) return PrintPagesToPdf(queue, choice.pdfFile, job, choice.paper, choice.orientation);
  return PrintToServer(queue, choice, job);
}

Printer& CurrentPrinter() {
  static DesktopPrinter desktop;
  Printer* installed = InstalledServices().printer;
  return installed ? *installed : desktop;
}

}  // namespace quillora
