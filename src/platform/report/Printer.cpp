#include "platform/report/Printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/base/Clock.h"
#include "platform/base/Date.h"
#include "platform/report/DesktopPrinter.h"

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

// A new file name in the printout folder: "<job>-<date>-<n>.pdf", n the first free.
Result<std::string> NewPrintoutFile(const std::string& job) {
  std::error_code ec;
  std::filesystem::path folder = PrintoutFolder();
  std::filesystem::create_directories(folder, ec);
  if (ec) return Status::Error(kPrintFailed, "Cannot make the printout folder " + folder.string() + ": " + ec.message());
  std::string stem = FileSafe(job) + "-" + Today() + "-";
  for (int n = 1;; ++n) {
    std::filesystem::path file = folder / (stem + std::to_string(n) + ".pdf");
    if (!std::filesystem::exists(file, ec)) return file.string();
  }
}

Result<PrintOutcome> Render(const PageQueue& queue, QPrinter& printer, const std::string& job) {
  PrintOutcome outcome;
  if (queue.Count() == 0) return outcome;
  printer.setDocName(QString::fromStdString(job));
  printer.setFullPage(true);
  QPageSize paper(QSizeF(queue.PaperWidth() / 1000.0, queue.PaperHeight() / 1000.0), QPageSize::Inch);
  printer.setPageLayout(QPageLayout(paper, queue.PaperWidth() > queue.PaperHeight() ? QPageLayout::Landscape
                                                                                       : QPageLayout::Portrait,
                                    QMarginsF(0, 0, 0, 0)));
  QPainter painter;
  if (!painter.begin(&printer)) return Status::Error(kPrintFailed, "The printer cannot print \"" + job + "\"");
  double scale = printer.resolution() / 1000.0;
  for (int page = 1; page <= queue.Count(); ++page) {
    Result<QPicture> picture = queue.Load(page);
    if (!picture.ok()) {
      painter.end();
      return Status::Error(kPrintFailed, picture.status().text());
    }
    if (page > 1 && !printer.newPage()) {
      painter.end();
      return Status::Error(kPrintFailed, "The printer refused page " + std::to_string(page) + " of \"" + job + "\"");
    }
    // Replaying a picture scales it by the device's resolution over the
    // picture's own; undo that, then map thousandths of an inch to the device.
    double replay = static_cast<double>(picture.value().logicalDpiX()) / printer.logicalDpiX();
    painter.save();
    painter.scale(scale * replay, scale * replay);
    painter.drawPicture(0, 0, picture.value());
    painter.restore();
    ++outcome.pages;
  }
  if (!painter.end()) return Status::Error(kPrintFailed, "The printer could not finish \"" + job + "\"");
  return outcome;
}

Printer* installed = nullptr;
std::mutex installedMutex;  // guards `installed`

}  // namespace

std::string PrintoutFolder() {
  const char* home = std::getenv("HOME");
  std::filesystem::path base = home && *home ? home : std::filesystem::temp_directory_path().string();
  return (base / "Quillora" / "printouts").string();
}

Result<PrintOutcome> PrintPagesToPdf(const PageQueue& queue, const std::string& file, const std::string& job) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(file));
  Result<PrintOutcome> outcome = Render(queue, printer, job);
  if (outcome.ok()) outcome->pdfFile = file;
  return outcome;
}

Result<PrintOutcome> PrintPages(const PageQueue& queue, const PrinterChoice& choice, const std::string& job) {
  if (!choice.pdfFile.empty()) return PrintPagesToPdf(queue, choice.pdfFile, job);
  QPrinterInfo info = choice.printerName.empty() ? QPrinterInfo::defaultPrinter()
                                                 : QPrinterInfo::printerInfo(QString::fromStdString(choice.printerName));
  if (info.isNull()) {
    // No printer: the pages are kept as a PDF file the user is told about.
    Result<std::string> file = NewPrintoutFile(job);
    if (!file.ok()) return file.status();
    Result<PrintOutcome> outcome = PrintPagesToPdf(queue, file.value(), job);
    if (outcome.ok()) outcome->noPrinter = true;
    return outcome;
  }
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::NativeFormat);
  Result<PrintOutcome> outcome = Render(queue, printer, job);
  if (outcome.ok()) outcome->printerName = info.printerName().toStdString();
  return outcome;
}

void RecordingPrinter::ChooseOnSetup(PrinterChoice choice) {
  std::lock_guard lock(mutex_);
  scripted_ = std::move(choice);
  cancel_ = false;
}

void RecordingPrinter::HaveNoPrinter() {
  std::lock_guard lock(mutex_);
  noPrinter_ = true;
}

void RecordingPrinter::CancelSetups() {
  std::lock_guard lock(mutex_);
  cancel_ = true;
}

bool RecordingPrinter::Setup() {
  std::lock_guard lock(mutex_);
  ++setups_;
  if (cancel_) return false;
  target_ = scripted_;
  return true;
}

PrinterChoice RecordingPrinter::Target() const {
  std::lock_guard lock(mutex_);
  return target_;
}

Result<PrintOutcome> RecordingPrinter::Print(const PageQueue& queue, const std::string& job) {
  PrinterChoice target = Target();
  Result<PrintOutcome> outcome = Status::Error(kPrintFailed, "");
  if (!target.pdfFile.empty()) {
    outcome = PrintPagesToPdf(queue, target.pdfFile, job);
  } else {
    // A test never reaches a real printer: what would go there goes to a printout file.
    Result<std::string> file = NewPrintoutFile(job);
    if (!file.ok()) return file.status();
    outcome = PrintPagesToPdf(queue, file.value(), job);
    std::lock_guard lock(mutex_);
    if (outcome.ok()) outcome->noPrinter = noPrinter_;
  }
  if (outcome.ok()) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(job);
    outcomes_.push_back(outcome.value());
  }
  return outcome;
}

int RecordingPrinter::Setups() const {
  std::lock_guard lock(mutex_);
  return setups_;
}

std::vector<std::string> RecordingPrinter::Jobs() const {
  std::lock_guard lock(mutex_);
  return jobs_;
}

std::vector<PrintOutcome> RecordingPrinter::Outcomes() const {
  std::lock_guard lock(mutex_);
  return outcomes_;
}

Printer& CurrentPrinter() {
  static DesktopPrinter desktop;
  std::lock_guard lock(installedMutex);
  return installed ? *installed : desktop;
}

void InstallPrinter(Printer* printer) {
  std::lock_guard lock(installedMutex);
  installed = printer;
}

}  // namespace quillora
