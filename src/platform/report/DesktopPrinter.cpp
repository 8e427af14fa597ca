#include "platform/report/DesktopPrinter.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPrintDialog>
#include <QPrinter>
#include <QThread>
#include <algorithm>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "platform/report/PrintServer.h"

namespace quillora {

PrinterChoice ChoiceOfPrinter(const QPrinter& printer) {
  PrinterChoice choice;
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
    choice.pdfFile = printer.outputFileName().toStdString();
  else
    choice.printerName = printer.printerName().toStdString();
  const QPageLayout layout = printer.pageLayout();
  choice.paper = layout.pageSize();
  choice.orientation = layout.orientation();
  choice.copies = std::max(1, printer.copyCount());
  switch (printer.duplex()) {
    case QPrinter::DuplexNone: choice.sides = "one-sided"; break;
    case QPrinter::DuplexLongSide: choice.sides = "two-sided-long-edge"; break;
    case QPrinter::DuplexShortSide: choice.sides = "two-sided-short-edge"; break;
    case QPrinter::DuplexAuto:
      choice.sides = choice.orientation == QPageLayout::Landscape ? "two-sided-short-edge" : "two-sided-long-edge";
      break;
  }
  return choice;
}

void ApplyChoice(const PrinterChoice& choice, QPrinter& printer) {
  if (!choice.pdfFile.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(choice.pdfFile));
  } else if (!choice.printerName.empty()) {
    printer.setPrinterName(QString::fromStdString(choice.printerName));
  }
  if (choice.paper.isValid()) printer.setPageSize(choice.paper);
  printer.setPageOrientation(choice.orientation);
  if (choice.copies > 0) printer.setCopyCount(choice.copies);
  if (choice.sides == "one-sided") printer.setDuplex(QPrinter::DuplexNone);
  else if (choice.sides == "two-sided-long-edge") printer.setDuplex(QPrinter::DuplexLongSide);
  else if (choice.sides == "two-sided-short-edge") printer.setDuplex(QPrinter::DuplexShortSide);
}

namespace {

// Whether the print server, if there is one, answers. The dialog asks it for
// its printers on the GUI thread, where a server that hangs would freeze every
// window: such a server is found out here, on the calling thread, with a
// time-out, and the user is told instead.
bool PrintServerAnswers(QApplication* app) {
  Result<std::unique_ptr<PrintServerSession>> session = PrintServerSession::Open();
  if (!session.ok()) return true;  // no server: the dialog offers PDF files only
  Result<std::vector<std::string>> names = session.value()->PrinterNames();
  if (names.ok() || names.status().code() != kPrintServerSilent) return true;
  const QString text = QString::fromStdString(names.status().text() + ".");
  QMetaObject::invokeMethod(
      app,
      [text] {
        auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Print Error"), text, QMessageBox::Ok);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
      },
      Qt::QueuedConnection);
  return false;
}

}  // namespace

bool DesktopPrinter::Setup() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || QThread::currentThread() == app->thread()) return false;
  if (!PrintServerAnswers(app)) return false;
  auto answer = std::make_shared<std::promise<std::optional<PrinterChoice>>>();
  std::future<std::optional<PrinterChoice>> answered = answer->get_future();
  PrinterChoice current = Target();
  bool posted = QMetaObject::invokeMethod(
      app,
      [answer, current] {
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        ApplyChoice(current, *printer);
        auto* dialog = new QPrintDialog(printer.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setOption(QAbstractPrintDialog::PrintToFile, true);
        QObject::connect(dialog, &QDialog::finished, dialog, [answer, printer](int result) {
          if (result != QDialog::Accepted) {
            answer->set_value(std::nullopt);
            return;
          }
          answer->set_value(ChoiceOfPrinter(*printer));
        });
        dialog->open();
      },
      Qt::QueuedConnection);
  if (!posted) return false;
  std::optional<PrinterChoice> choice = answered.get();
  if (!choice) return false;
  std::lock_guard lock(mutex_);
  target_ = *choice;
  return true;
}

PrinterChoice DesktopPrinter::Target() const {
  std::lock_guard lock(mutex_);
  return target_;
}

Result<PrintOutcome> DesktopPrinter::Print(const PageQueue& queue, const std::string& job) {
  return PrintPages(queue, Target(), job);
}

}  // namespace quillora
