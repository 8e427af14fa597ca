#include "platform/report/DesktopPrinter.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QMetaObject>
#include <QPrintDialog>
#include <QPrinter>
#include <QThread>
#include <future>
#include <memory>
#include <optional>

namespace quillora {

bool DesktopPrinter::Setup() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || QThread::currentThread() == app->thread()) return false;
  auto answer = std::make_shared<std::promise<std::optional<PrinterChoice>>>();
  std::future<std::optional<PrinterChoice>> answered = answer->get_future();
  PrinterChoice current = Target();
  bool posted = QMetaObject::invokeMethod(
      app,
      [answer, current] {
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        if (!current.pdfFile.empty()) {
          printer->setOutputFormat(QPrinter::PdfFormat);
          printer->setOutputFileName(QString::fromStdString(current.pdfFile));
        } else if (!current.printerName.empty()) {
          printer->setPrinterName(QString::fromStdString(current.printerName));
        }
        auto* dialog = new QPrintDialog(printer.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setOption(QAbstractPrintDialog::PrintToFile, true);
        QObject::connect(dialog, &QDialog::finished, dialog, [answer, printer](int result) {
          if (result != QDialog::Accepted) {
            answer->set_value(std::nullopt);
            return;
          }
          PrinterChoice choice;
          if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
            choice.pdfFile = printer->outputFileName().toStdString();
          else
            choice.printerName = printer->printerName().toStdString();
          answer->set_value(choice);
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
