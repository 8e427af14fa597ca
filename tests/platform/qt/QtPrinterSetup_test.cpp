// The standard "printsetup" action: the printer's set-up runs while every
// window stays usable, and the program is not asked.

#include <QAbstractButton>
#include <QComboBox>
#include <QMenuBar>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QSpinBox>

#include "QtFixture.h"
#include "platform/display/qt/QtWindow.h"
#include "platform/report/DesktopPrinter.h"
#include "platform/report/PageQueue.h"
#include "platform/report/PrintServer.h"
#include "platform/report/Printer.h"
#include "platform/report/ReportTestSupport.h"
#include "support/PrivatePrintServer.h"
#include "support/doubles/RecordingPrinter.h"

namespace quillora::testing {
namespace {

constexpr int kSetupItem = 3, kSetupButton = 4, kPlainButton = 1;

// A small window with a "&Printer Setup" menu item and a set-up button.
WindowView SetupView(int id) {
  WindowView view;
  view.window.id = id;
  view.window.thread = 1;
  view.window.title = "Printing";
  view.window.geometry = {0, 0, 160, 60};
  view.window.font = {"MS Sans Serif", 8};
  view.controls.push_back(MakeControl(kPlainButton, ControlKind::Button, {10, 35, 60, 16}, "&Press"));
  view.controls.push_back(MakeControl(2, ControlKind::Entry, {10, 10, 140, 10}));
  ControlView item = MakeControl(kSetupItem, ControlKind::MenuItem, {}, "&Printer Setup");
  item.standardAction = "printsetup";
  view.controls.push_back(item);
  ControlView button = MakeControl(kSetupButton, ControlKind::Button, {90, 35, 60, 16}, "Set&up");
  button.standardAction = "printsetup";
  view.controls.push_back(button);
  return view;
}

QAction* MenuItem(QtWindow& window, const QString& text) {
  for (QAction* action : window.menuBar()->actions())
    if (action->text() == text) return action;
  return nullptr;
}

QPrintDialog* ShownPrintDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QPrintDialog*>(widget); dialog && dialog->isVisible()) return dialog;
  return nullptr;
}

// QtDisplayTest's TearDown ends a set-up left open, then puts back the printer.
using QtPrinterSetupTest = QtDisplayTest;

TEST_F(QtPrinterSetupTest, TheItemAndTheButtonRunTheInstalledPrintersSetupWithoutAskingTheProgram) {
  RecordingPrinter printer;
  printer.ChooseOnSetup(PrinterChoice{"", "/tmp/chosen.pdf"});
  services_.Install({.printer = &printer});
  WindowView view = SetupView(61);
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(61);
  ASSERT_NE(window, nullptr);
  QAction* item = MenuItem(*window, "&Printer Setup");
  ASSERT_NE(item, nullptr);
  item->trigger();
  ASSERT_TRUE(PumpUntil([&] { return printer.Setups() == 1 && !display_->PrinterSetup().Running(); }));
  EXPECT_EQ(printer.Target().pdfFile, "/tmp/chosen.pdf");
  qobject_cast<QAbstractButton*>(window->ControlWidget(kSetupButton))->click();
  ASSERT_TRUE(PumpUntil([&] { return printer.Setups() == 2 && !display_->PrinterSetup().Running(); }));

  // Only the plain button reaches the program.
  qobject_cast<QAbstractButton*>(window->ControlWidget(kPlainButton))->click();
  ASSERT_TRUE(PumpUntil([&] { return log.Has(EventCode::Accepted); }));
  for (const Event& e : log.All())
    if (e.code == EventCode::Accepted) {
      EXPECT_EQ(e.control, kPlainButton);
    }
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

TEST_F(QtPrinterSetupTest, TheWindowsStayUsableWhileTheDesktopsSetupDialogIsOpen) {
  DesktopPrinter printer;
  services_.Install({.printer = &printer});
  WindowView view = SetupView(62);
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(62);
  ASSERT_NE(window, nullptr);
  auto* setup = qobject_cast<QAbstractButton*>(window->ControlWidget(kSetupButton));
  setup->click();
  QPrintDialog* dialog = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (dialog = ShownPrintDialog()) != nullptr; }));
  EXPECT_TRUE(display_->PrinterSetup().Running());
  SaveScreenshot(*dialog, "qt_printer_setup");

  // The program and its window go on while the dialog is open; a second
  // press opens no second dialog.
  qobject_cast<QAbstractButton*>(window->ControlWidget(kPlainButton))->click();
  ASSERT_TRUE(PumpUntil([&] { return log.Has(EventCode::Accepted); }));
  EXPECT_FALSE(display_->PrinterSetup().Start());
  dialog->reject();
  ASSERT_TRUE(PumpUntil([&] { return !display_->PrinterSetup().Running(); }));
  EXPECT_EQ(printer.Target(), PrinterChoice{}) << "a cancelled set-up keeps the target";

  // A set-up still open when the display goes is cancelled, not waited for.
  setup->click();
  ASSERT_TRUE(PumpUntil([&] { return ShownPrintDialog() != nullptr; }));
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

// What the user chooses in the desktop's set-up dialog holds for the later
// printouts: the printer with its own paper (A4 on an A4 queue) and the
// copies reach the job, and the dialog opens again on that choice.
TEST_F(QtPrinterSetupTest, TheChoicesOfTheSetUpDialogReachTheJobsThatFollow) {
  PrivatePrintServer server;
  ASSERT_TRUE(server.Running()) << server.Problem();
  ASSERT_FALSE(server.AddFileQueue("letter-office", "Letter").empty());
  const std::string spooled = server.AddFileQueue("a4-office", "A4");
  ASSERT_FALSE(spooled.empty());
  ASSERT_TRUE(server.SetDefault("a4-office"));
  DesktopPrinter printer;
  services_.Install({.printer = &printer});
  WindowView view = SetupView(63);
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(63);
  ASSERT_NE(window, nullptr);
  auto* setup = qobject_cast<QAbstractButton*>(window->ControlWidget(kSetupButton));
  setup->click();
  QPrintDialog* dialog = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (dialog = ShownPrintDialog()) != nullptr; }));
  auto* copies = dialog->findChild<QSpinBox*>("copies");
  ASSERT_NE(copies, nullptr);
  copies->setValue(2);
  dialog->accept();
  ASSERT_TRUE(PumpUntil([&] { return !display_->PrinterSetup().Running(); }));
  PrinterChoice chosen = printer.Target();
  EXPECT_EQ(chosen.printerName, "a4-office");
  EXPECT_EQ(chosen.paper.id(), QPageSize::A4) << "the queue's paper is preselected";
  EXPECT_EQ(chosen.copies, 2);

  PageQueue pages;
  QPicture page;
  {
    QPainter painter(&page);
    painter.drawText(QPointF(1000, 1000), "chosen in the set-up");
  }
  ASSERT_TRUE(pages.Append(page).ok());
  Result<PrintOutcome> printed = printer.Print(pages, "printnote");
  ASSERT_TRUE(printed.ok()) << printed.status().text();
  ASSERT_TRUE(printed->failure.empty()) << printed->failure;
  ASSERT_TRUE(server.WaitForJob("a4-office", printed->job));
  EXPECT_EQ(PdfPaper(spooled), "595 x 842");
  EXPECT_EQ(PdfPages(spooled), 2) << "two copies";

  setup->click();
  ASSERT_TRUE(PumpUntil([&] { return (dialog = ShownPrintDialog()) != nullptr; }));
  copies = dialog->findChild<QSpinBox*>("copies");
  ASSERT_NE(copies, nullptr);
  EXPECT_EQ(copies->value(), 2);
  dialog->reject();
  ASSERT_TRUE(PumpUntil([&] { return !display_->PrinterSetup().Running(); }));
  EXPECT_EQ(printer.Target(), chosen) << "a cancelled set-up keeps the choice";
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

// The dialog lists the print server's printers on the GUI thread: a server
// that hangs is found out first, on the set-up's own thread, and reported,
// so no window freezes while it hangs.
TEST_F(QtPrinterSetupTest, APrintServerThatHangsIsReportedInsteadOfFreezingTheWindows) {
  PrivatePrintServer server;
  ASSERT_TRUE(server.Running()) << server.Problem();
  ASSERT_FALSE(server.AddFileQueue("office", "A4").empty());
  DesktopPrinter printer;
  services_.Install({.printer = &printer});
  SetPrintServerTimeout(1);
  server.Pause();
  WindowView view = SetupView(64);
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(64);
  ASSERT_NE(window, nullptr);
  qobject_cast<QAbstractButton*>(window->ControlWidget(kSetupButton))->click();
  QMessageBox* box = WaitForBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowTitle(), "Print Error");
  EXPECT_TRUE(box->text().contains("did not answer")) << box->text().toStdString();
  EXPECT_EQ(ShownPrintDialog(), nullptr);
  box->accept();
  ASSERT_TRUE(PumpUntil([&] { return !display_->PrinterSetup().Running(); }));
  EXPECT_EQ(printer.Target(), PrinterChoice{});
  server.Resume();
  SetPrintServerTimeout(20);
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

}  // namespace
}  // namespace quillora::testing
