#include "platform/display/qt/QtPrinterSetup.h"

#include <QApplication>
#include <QPrintDialog>
#include <chrono>

#include "platform/report/Printer.h"

namespace quillora {

bool QtPrinterSetup::Start() {
  if (Running()) return false;
  if (helper_.joinable()) helper_.join();  // the last one has answered: it is ending
  running_ = std::make_shared<std::atomic<bool>>(true);
  helper_ = std::thread([running = running_] {
    CurrentPrinter().Setup();
    running->store(false);
  });
  return true;
}

QtPrinterSetup::~QtPrinterSetup() {
  if (!helper_.joinable()) return;
  // The helper waits for the dialog, which lives on this (the GUI) thread:
  // keep the events going and cancel the dialog once it is there.
  while (Running()) {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QPrintDialog*>(widget); dialog && dialog->isVisible()) dialog->reject();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  helper_.join();
}

}  // namespace quillora
