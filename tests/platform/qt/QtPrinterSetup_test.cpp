// The standard "printsetup" action: the printer's set-up runs while every
// window stays usable, and the program is not asked. The desktop's set-up
// dialog stands on the window it was chosen in, opens on the choice in force,
// offers only what reaches the job, and asks the print server for its
// printers without the GUI thread waiting, whatever state the server is in.

#include <QAbstractButton>
#include <QComboBox>
#include <QMenuBar>
#include <QPainter>
#include <QPicture>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "QtFixture.h"
#include "platform/display/qt/QtWindow.h"
#include "platform/report/DesktopPrinter.h"
#include "platform/report/PageQueue.h"
#include "platform/report/PrintServer.h"
#include "platform/report/Printer.h"
#include "platform/report/PrinterSetupDialog.h"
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

PrinterSetupDialog* ShownSetupDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<PrinterSetupDialog*>(widget); dialog && dialog->isVisible()) return dialog;
  return nullptr;
}

template <class Widget>
Widget* Part(QDialog& dialog, const char* name) {
  auto* part = dialog.findChild<Widget*>(QString::fromLatin1(name));
  EXPECT_NE(part, nullptr) << name;
  return part;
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

// The desktop's set-up is a dialog of the window it was chosen in: titled
// after the command, with OK (it only records a choice, it prints nothing),
// modal to that window alone; chosen again while open, it comes forward. A
// set-up whose window goes while it is open ends as cancelled.
TEST_F(QtPrinterSetupTest, TheSetUpDialogStandsOnTheWindowThatChoseItAndComesForwardWhenChosenAgain) {
  PrivatePrintServer server;
  ASSERT_TRUE(server.Running()) << server.Problem();
  ASSERT_FALSE(server.AddFileQueue("office", "A4").empty());
  DesktopPrinter printer;
  services_.Install({.printer = &printer});
  WindowView view = SetupView(62);
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(62);
  ASSERT_NE(window, nullptr);
  auto* setup = qobject_cast<QAbstractButton*>(window->ControlWidget(kSetupButton));
  setup->click();
  PrinterSetupDialog* dialog = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (dialog = ShownSetupDialog()) != nullptr; }));
  ASSERT_TRUE(PumpUntil([&] { return dialog->Listed(); }));
  SaveScreenshot(*dialog, "qt_printer_setup");
  EXPECT_EQ(dialog->windowTitle(), "Printer Setup");
  auto* buttons = Part<QDialogButtonBox>(*dialog, "");
  ASSERT_NE(buttons, nullptr);
  QStringList captions;
  for (QAbstractButton* button : buttons->buttons()) captions << button->text().remove('&');
  EXPECT_EQ(captions.size(), 2);
  EXPECT_TRUE(captions.contains("OK") && captions.contains("Cancel")) << captions.join(", ").toStdString();
  EXPECT_EQ(dialog->parentWidget(), window);
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);

  // Another window in front, then the one it stands on activated (clicked):
  // the dialog comes back in front of it. Chosen again while another window
  // is in front: no second dialog, the open one comes forward.
  QWidget other;
  auto putOtherInFront = [&] {
    other.show();
    other.activateWindow();
    return PumpUntil([&] { return QApplication::activeWindow() == &other; });
  };
  ASSERT_TRUE(putOtherInFront());
  window->activateWindow();
  EXPECT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == dialog; }));
  ASSERT_TRUE(putOtherInFront());
  EXPECT_FALSE(display_->PrinterSetup().Start(window));
  EXPECT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == dialog; }));
  EXPECT_EQ(ShownSetupDialog(), dialog);
  other.hide();

  dialog->reject();
  ASSERT_TRUE(PumpUntil([&] { return !display_->PrinterSetup().Running(); }));
  EXPECT_EQ(printer.Target(), PrinterChoice{}) << "a cancelled set-up keeps the target";

  // The window goes while its set-up is open: the set-up ends, cancelled.
  setup->click();
  ASSERT_TRUE(PumpUntil([&] { return ShownSetupDialog() != nullptr; }));
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
  ASSERT_TRUE(PumpUntil([&] { return !display_->PrinterSetup().Running(); }));
  EXPECT_EQ(printer.Target(), PrinterChoice{});
}

// The dialog opens on the choice in force, whatever it is: OK without a
// change records it again, and never switches a file back to a printer.
TEST_F(QtPrinterSetupTest, TheDialogOpensOnTheChoiceInForce) {
  PrivatePrintServer server;
  ASSERT_TRUE(server.Running()) << server.Problem();
  ASSERT_FALSE(server.AddFileQueue("a4-office", "A4").empty());
  ASSERT_FALSE(server.AddFileQueue("letter-office", "Letter").empty());
  ASSERT_TRUE(server.SetDefault("a4-office"));
  const std::string file = (std::filesystem::temp_directory_path() / "chosen.pdf").string();
  struct Case {
    const char* what;
    PrinterChoice given;
    PrinterChoice shown;  // what the dialog shows (and OK records)
  };
  const Case cases[] = {
      {"nothing chosen yet: the server's default printer, one copy", {}, {"a4-office", "", {}, QPageLayout::Portrait, 1}},
      {"a printer with every setting",
       {"letter-office", "", QPageSize(QPageSize::Legal), QPageLayout::Landscape, 3, "two-sided-short-edge"},
       {"letter-office", "", QPageSize(QPageSize::Legal), QPageLayout::Landscape, 3, "two-sided-short-edge"}},
      {"a printer on its own paper and sides", {"a4-office", "", {}, QPageLayout::Portrait, 2, ""},
       {"a4-office", "", {}, QPageLayout::Portrait, 2, ""}},
      {"a paper the list does not name", {"a4-office", "", QPageSize(QPageSize::B4), QPageLayout::Portrait, 1, "one-sided"},
       {"a4-office", "", QPageSize(QPageSize::B4), QPageLayout::Portrait, 1, "one-sided"}},
      {"print to file", {"", file, QPageSize(QPageSize::A5), QPageLayout::Landscape},
       {"", file, QPageSize(QPageSize::A5), QPageLayout::Landscape}},
      {"a printer gone from the server", {"gone", "", {}, QPageLayout::Portrait, 1, ""},
       {"gone", "", {}, QPageLayout::Portrait, 1, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrinterSetupDialog dialog(c.given, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return dialog.Listed(); }));
    PrinterChoice shown = dialog.Choice();
    EXPECT_EQ(shown.printerName, c.shown.printerName);
    EXPECT_EQ(shown.pdfFile, c.shown.pdfFile);
    EXPECT_TRUE(shown.paper.isValid() ? shown.paper.isEquivalentTo(c.shown.paper) : !c.shown.paper.isValid())
        << shown.paper.name().toStdString();
    EXPECT_EQ(shown.orientation, c.shown.orientation);
    EXPECT_EQ(shown.copies, c.shown.copies);
    EXPECT_EQ(shown.sides, c.shown.sides);
    EXPECT_EQ(Part<QRadioButton>(dialog, "toFile")->isChecked(), !c.given.pdfFile.empty());
    if (c.given.printerName == "gone") {
      EXPECT_TRUE(dialog.ServerLine().contains("\"gone\"")) << dialog.ServerLine().toStdString();
    }
  }
}

// Every control the dialog offers changes the choice it records, for a
// printer and for a file alike: nothing is offered that the job never gets
// (a PDF file takes no copies and no sides, so those rest while it is chosen).
TEST_F(QtPrinterSetupTest, EveryControlTheDialogOffersChangesTheChoiceItRecords) {
  PrivatePrintServer server;
  ASSERT_TRUE(server.Running()) << server.Problem();
  ASSERT_FALSE(server.AddFileQueue("a4-office", "A4").empty());
  ASSERT_FALSE(server.AddFileQueue("letter-office", "Letter").empty());
  const std::string file = (std::filesystem::temp_directory_path() / "offered.pdf").string();
  for (const PrinterChoice& start : {PrinterChoice{"a4-office"}, PrinterChoice{"", file}}) {
    SCOPED_TRACE(start.pdfFile.empty() ? "to a printer" : "to a file");
    PrinterSetupDialog dialog(start, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return dialog.Listed(); }));
    int offered = 0;
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
      // The parts of a spin box or combination box are the box's own.
      if (qobject_cast<QAbstractSpinBox*>(control->parentWidget()) || qobject_cast<QComboBox*>(control->parentWidget()))
        continue;
      if (!control->isEnabled() || qobject_cast<QDialogButtonBox*>(control->parentWidget())) continue;
      const PrinterChoice before = dialog.Choice();
      const std::string name = control->objectName().toStdString();
      if (auto* combo = qobject_cast<QComboBox*>(control)) {
        ASSERT_GT(combo->count(), 1) << name << " offers a single entry";
        combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
      } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        spin->stepUp();
      } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(edit->text() + "x");
      } else if (auto* radio = qobject_cast<QRadioButton*>(control)) {
        if (radio->isChecked()) continue;  // the other one of the pair is tried
        radio->setChecked(true);
        EXPECT_NE(dialog.Choice(), before) << name;
        radio->setChecked(false);
        (start.pdfFile.empty() ? Part<QRadioButton>(dialog, "toPrinter") : Part<QRadioButton>(dialog, "toFile"))
            ->setChecked(true);
        ++offered;
        continue;
      } else if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLabel*>(control) ||
                 qobject_cast<QDialogButtonBox*>(control)) {
        continue;  // "Browse..." fills the file name; labels and OK/Cancel choose nothing
      } else {
        ADD_FAILURE() << "a control the test does not know: " << control->metaObject()->className() << " " << name;
        continue;
      }
      ++offered;
      EXPECT_NE(dialog.Choice(), before) << name << " changes nothing that reaches the job";
    }
    EXPECT_EQ(offered, start.pdfFile.empty() ? 6 : 4) << "printer, to file, paper, orientation, copies, sides / "
                                                         "to printer, file, paper, orientation";
  }
}

// What the user chooses in the desktop's set-up holds for the later
// printouts: the printer, the paper and the copies reach the job. "Print to
// File" holds the same way, with its paper and orientation: the dialog opens
// on it again and OK keeps it.
TEST_F(QtPrinterSetupTest, TheChoicesOfTheSetUpDialogReachTheJobsThatFollow) {
  PrivatePrintServer server;
  ASSERT_TRUE(server.Running()) << server.Problem();
  ASSERT_FALSE(server.AddFileQueue("letter-office", "Letter").empty());
  const std::string spooled = server.AddFileQueue("a4-office", "A4");
  ASSERT_FALSE(spooled.empty());
  ASSERT_TRUE(server.SetDefault("letter-office"));
  DesktopPrinter printer;
  services_.Install({.printer = &printer});
  WindowView view = SetupView(63);
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(63);
  ASSERT_NE(window, nullptr);
  auto* setup = qobject_cast<QAbstractButton*>(window->ControlWidget(kSetupButton));
  auto open = [&] {
    setup->click();
    PrinterSetupDialog* dialog = nullptr;
    EXPECT_TRUE(PumpUntil([&] { return (dialog = ShownSetupDialog()) != nullptr && dialog->Listed(); }));
    return dialog;
  };
  PrinterSetupDialog* dialog = open();
  ASSERT_NE(dialog, nullptr);
  auto* printers = Part<QComboBox>(*dialog, "printer");
  EXPECT_EQ(printers->currentText(), "letter-office") << "the default printer is preselected";
  printers->setCurrentIndex(printers->findText("a4-office"));
  auto* paper = Part<QComboBox>(*dialog, "paper");
  paper->setCurrentIndex(paper->findText("A4"));
  Part<QSpinBox>(*dialog, "copies")->setValue(2);
  dialog->accept();
  ASSERT_TRUE(PumpUntil([&] { return !display_->PrinterSetup().Running(); }));
  PrinterChoice chosen = printer.Target();
  EXPECT_EQ(chosen.printerName, "a4-office");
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
  EXPECT_EQ(PdfPaper(spooled), "595 x 842") << "A4";
  EXPECT_EQ(PdfPages(spooled), 2) << "two copies";

  // Opened again, it shows the choice; cancelled, it keeps it.
  dialog = open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Part<QSpinBox>(*dialog, "copies")->value(), 2);
  EXPECT_EQ(dialog->Choice(), chosen);
  dialog->reject();
  ASSERT_TRUE(PumpUntil([&] { return !display_->PrinterSetup().Running(); }));
  EXPECT_EQ(printer.Target(), chosen) << "a cancelled set-up keeps the choice";

  // Print to File: OK with no file name keeps the dialog open.
  TempDir files;
  dialog = open();
  ASSERT_NE(dialog, nullptr);
  Part<QRadioButton>(*dialog, "toFile")->setChecked(true);
  paper = Part<QComboBox>(*dialog, "paper");
  paper->setCurrentIndex(paper->findText("A5"));
  auto* orientation = Part<QComboBox>(*dialog, "orientation");
  orientation->setCurrentIndex(orientation->findText("Landscape"));
  dialog->accept();
  EXPECT_TRUE(dialog->isVisible()) << "no file named yet";
  Part<QLineEdit>(*dialog, "file")->setText(QString::fromStdString(files.File("chosen.pdf")));
  dialog->accept();
  ASSERT_TRUE(PumpUntil([&] { return !display_->PrinterSetup().Running(); }));
  EXPECT_EQ(printer.Target().pdfFile, files.File("chosen.pdf"));
  // ... and the dialog opens on the file again, so that OK keeps it.
  dialog = open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Part<QRadioButton>(*dialog, "toFile")->isChecked());
  dialog->accept();
  ASSERT_TRUE(PumpUntil([&] { return !display_->PrinterSetup().Running(); }));
  EXPECT_EQ(printer.Target().pdfFile, files.File("chosen.pdf")) << "OK kept the file";
  printed = printer.Print(pages, "printnote");
  ASSERT_TRUE(printed.ok()) << printed.status().text();
  EXPECT_EQ(printed->pdfFile, files.File("chosen.pdf"));
  EXPECT_EQ(PdfPages(files.File("chosen.pdf")), 1);
  EXPECT_EQ(PdfPaper(files.File("chosen.pdf")), "595 x 420") << "A5, landscape";
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

// The dialog asks the print server for its printers off the GUI thread: it
// opens at once in every state of the server and says in words what it
// waits for and what went wrong, and a choice can be made meanwhile.
TEST_F(QtPrinterSetupTest, TheDialogOpensAtOnceAndTellsTheStateOfThePrintServer) {
  enum class State { Printers, NoPrinter, Paused, Stopped };
  struct Case {
    const char* what;
    State state;
    const char* line;  // in the dialog's line about the server once answered
  };
  const Case cases[] = {
      {"printers", State::Printers, ""},
      {"a server with no printer", State::NoPrinter, "The print server has no printer."},
      {"a paused server", State::Paused, "did not answer within"},
      {"no server", State::Stopped, "print server"},
  };
  TempDir files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrivatePrintServer server;
    ASSERT_TRUE(server.Running()) << server.Problem();
    if (c.state != State::NoPrinter) {
      ASSERT_FALSE(server.AddFileQueue("office", "A4").empty());
    }
    if (c.state == State::Paused) server.Pause();
    if (c.state == State::Stopped) server.Stop();
    // Long enough, where the server answers, that a wait for it on this (the
    // GUI) thread would outlast PumpUntil's guard.
    SetPrintServerTimeout(c.state == State::Paused ? 3 : 600);
    DesktopPrinter printer;
    ScopedServices installed({.printer = &printer});
    ASSERT_TRUE(display_->PrinterSetup().Start(nullptr));
    PrinterSetupDialog* dialog = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (dialog = ShownSetupDialog()) != nullptr; }));
    if (c.state == State::Paused) {
      EXPECT_FALSE(dialog->Listed());
      EXPECT_TRUE(dialog->ServerLine().startsWith("Asking the print server")) << dialog->ServerLine().toStdString();
    }
    ASSERT_TRUE(PumpUntil([&] { return dialog->Listed(); }));
    if (*c.line == '\0') {
      EXPECT_EQ(dialog->ServerLine(), "");
    } else {
      EXPECT_TRUE(dialog->ServerLine().contains(c.line, Qt::CaseInsensitive)) << dialog->ServerLine().toStdString();
    }
    for (QWidget* widget : QApplication::topLevelWidgets())
      EXPECT_FALSE(qobject_cast<QMessageBox*>(widget) && widget->isVisible()) << "said in the dialog, not in a box";
    if (c.state == State::Paused) SaveScreenshot(*dialog, "qt_printer_setup_silent_server");
    Part<QRadioButton>(*dialog, "toFile")->setChecked(true);
    Part<QLineEdit>(*dialog, "file")->setText(QString::fromStdString(files.File("meanwhile.pdf")));
    dialog->accept();
    ASSERT_TRUE(PumpUntil([&] { return !display_->PrinterSetup().Running(); }));
    EXPECT_EQ(printer.Target().pdfFile, files.File("meanwhile.pdf"));
    server.Resume();
    SetPrintServerTimeout(20);
  }
}

}  // namespace
}  // namespace quillora::testing
