#include "support/doubles/RecordingPrinter.h"

namespace quillora {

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

bool RecordingPrinter::Setup(const QPointer<QWidget>&) {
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
  Result<PrintOutcome> outcome = Status::Error(PrintCode::PrintFailed, "");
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

}  // namespace quillora
