#pragma once
// The "Printer Setup" dialog: where later printouts go, a printer of the print
// server or a PDF file, with the paper, orientation, copies and sides that a
// job carries, and nothing that would not reach the job (a PDF file takes
// neither copies nor sides, so those rest while a file is chosen). It opens on
// the choice in force, and OK only records a choice: nothing is printed.
//
// The printers are asked of the print server on a thread of its own
// (AskPrintServer): meanwhile a line in the dialog says it is asking, and when
// the server does not answer, that line says so; the rest of the dialog, and
// every other window, goes on working. GUI thread only.

#include <QDialog>
#include <QFutureWatcher>

#include "platform/base/Status.h"
#include "platform/report/Printer.h"
#include "platform/report/PrinterListing.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quillora {

class PrinterSetupDialog : public QDialog {
  Q_OBJECT
 public:
  // The dialog showing `current`, window-modal to `owner` once opened (null:
  // it stands alone). Starts asking the print server for its printers.
  PrinterSetupDialog(const PrinterChoice& current, QWidget* owner);

  // The choice the dialog shows now.
  PrinterChoice Choice() const;
  // The line about the print server: what it is waiting for or why the
  // printers could not be listed; empty once they were.
  QString ServerLine() const;
  // True once the print server's answer (or its failure) has arrived.
  bool Listed() const { return listed_; }

 public slots:
  // Records the choice and closes, unless "Print to File" names no file.
  void accept() override;

 private:
  void ShowListing(const Result<PrinterListing>& listing);
  void ChooseFile();
  void UpdateEnabled();

  PrinterChoice current_;
  bool listed_ = false;
  QFutureWatcher<Result<PrinterListing>> listing_;
  QRadioButton* toPrinter_;
  QComboBox* printer_;
  QLabel* serverLine_;
  QRadioButton* toFile_;
  QLineEdit* file_;
  QPushButton* browse_;
  QComboBox* paper_;
  QComboBox* orientation_;
  QSpinBox* copies_;
  QComboBox* sides_;
};

}  // namespace quillora
