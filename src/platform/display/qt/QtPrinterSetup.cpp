#include "platform/display/qt/QtPrinterSetup.h"

#include <QApplication>
#include <QWidget>
#include <chrono>

#include "platform/report/Printer.h"
#include "platform/report/PrinterSetupDialog.h"

namespace quillora {

namespace {

PrinterSetupDialog* ShownSetupDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<PrinterSetupDialog*>(widget); dialog && dialog->isVisible()) return dialog;
  return nullptr;
}

}  // namespace

bool QtPrinterSetup::Start(QWidget* opener) {
  if (Running()) {
    // Chosen again while open: the user looks for the dialog.
    if (PrinterSetupDialog* dialog = ShownSetupDialog()) {
      if (dialog->isMinimized()) dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
      dialog->raise();
      dialog->activateWindow();
    }
    return false;
  }
  if (helper_.joinable()) helper_.join();  // the last one has answered: it is ending
  running_ = std::make_shared<std::atomic<bool>>(true);
  helper_ = std::thread([running = running_, opener = QPointer<QWidget>(opener)] {
    CurrentPrinter().Setup(opener);
    running->store(false);
  });
  return true;
}

QtPrinterSetup::~QtPrinterSetup() {
  if (!helper_.joinable()) return;
  // The helper waits for the dialog, which lives on this (the GUI) thread:
  // keep the events going and cancel the dialog once it is there.
  while (Running()) {
    if (PrinterSetupDialog* dialog = ShownSetupDialog()) dialog->reject();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  helper_.join();
}

}  // namespace quillora
