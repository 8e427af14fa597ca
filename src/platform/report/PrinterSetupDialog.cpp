#include "platform/report/PrinterSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/report/PrintServerCall.h"

namespace quillora {

namespace {

constexpr const char* kDefaultPrinterText = "Default printer";
constexpr int kMostCopies = 999;

// The sheets offered besides the printer's own; a paper in force that is not
// among them is offered as well.
const QPageSize::PageSizeId kPapers[] = {QPageSize::Letter, QPageSize::Legal, QPageSize::Executive,
                                         QPageSize::A3,     QPageSize::A4,    QPageSize::A5,
                                         QPageSize::B5};

struct Sides {
  const char* value;  // the job's "sides"; empty: the printer's own
  const char* text;
};
const Sides kSides[] = {{"", "Printer's default"},
                        {"one-sided", "One-sided"},
                        {"two-sided-long-edge", "Two-sided, long edge"},
                        {"two-sided-short-edge", "Two-sided, short edge"}};

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

PrinterSetupDialog::PrinterSetupDialog(const PrinterChoice& current, QWidget* owner)
    : QDialog(owner), current_(current) {
  setWindowTitle(QStringLiteral("Printer Setup"));
  // No minimize or maximize box: minimized, it would leave its window held
  // up with nothing to show why.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setObjectName(QStringLiteral("printerSetup"));

  toPrinter_ = new QRadioButton(QStringLiteral("&Printer:"), this);
  toPrinter_->setObjectName(QStringLiteral("toPrinter"));
  printer_ = new QComboBox(this);
  printer_->setObjectName(QStringLiteral("printer"));
  printer_->setMinimumContentsLength(24);
  // Until the server answers, the printer in force is the one offered.
  printer_->addItem(current.printerName.empty() ? QString::fromLatin1(kDefaultPrinterText) : FromStd(current.printerName),
                    FromStd(current.printerName));
  serverLine_ = new QLabel(QStringLiteral("Asking the print server for its printers..."), this);
  serverLine_->setObjectName(QStringLiteral("serverLine"));
  serverLine_->setWordWrap(true);

  toFile_ = new QRadioButton(QStringLiteral("Print to &File:"), this);
  toFile_->setObjectName(QStringLiteral("toFile"));
  file_ = new QLineEdit(FromStd(current.pdfFile), this);
  file_->setObjectName(QStringLiteral("file"));
  file_->setPlaceholderText(QStringLiteral("Name the PDF file to print to"));
  browse_ = new QPushButton(QStringLiteral("&Browse..."), this);
  browse_->setObjectName(QStringLiteral("browse"));
  (current.pdfFile.empty() ? toPrinter_ : toFile_)->setChecked(true);

  paper_ = new QComboBox(this);
  paper_->setObjectName(QStringLiteral("paper"));
  paper_->addItem(QStringLiteral("Printer's default"), QVariant());
  for (QPageSize::PageSizeId id : kPapers) paper_->addItem(QPageSize::name(id), QVariant::fromValue(QPageSize(id)));
  if (current.paper.isValid()) {
    int at = -1;
    for (int i = 1; i < paper_->count(); ++i)
      if (paper_->itemData(i).value<QPageSize>().isEquivalentTo(current.paper)) at = i;
    if (at < 0) {
      paper_->addItem(current.paper.name(), QVariant::fromValue(current.paper));
      at = paper_->count() - 1;
    }
    paper_->setCurrentIndex(at);
  }

  orientation_ = new QComboBox(this);
  orientation_->setObjectName(QStringLiteral("orientation"));
  orientation_->addItem(QStringLiteral("Portrait"), int(QPageLayout::Portrait));
  orientation_->addItem(QStringLiteral("Landscape"), int(QPageLayout::Landscape));
  orientation_->setCurrentIndex(current.orientation == QPageLayout::Landscape ? 1 : 0);

  copies_ = new QSpinBox(this);
  copies_->setObjectName(QStringLiteral("copies"));
  copies_->setRange(1, kMostCopies);
  copies_->setValue(std::clamp(current.copies, 1, kMostCopies));

  sides_ = new QComboBox(this);
  sides_->setObjectName(QStringLiteral("sides"));
  for (const Sides& s : kSides) sides_->addItem(QString::fromLatin1(s.text), QString::fromLatin1(s.value));
  sides_->setCurrentIndex(std::max(0, sides_->findData(FromStd(current.sides))));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &PrinterSetupDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &PrinterSetupDialog::reject);

  auto* where = new QGridLayout;
  where->addWidget(toPrinter_, 0, 0);
  where->addWidget(printer_, 0, 1, 1, 2);
  where->addWidget(serverLine_, 1, 1, 1, 2);
  where->addWidget(toFile_, 2, 0);
  where->addWidget(file_, 2, 1);
  where->addWidget(browse_, 2, 2);
  auto* how = new QFormLayout;
  auto row = [&](const char* text, QWidget* field) {
    auto* label = new QLabel(QString::fromLatin1(text), this);
    label->setBuddy(field);
    how->addRow(label, field);
  };
  row("P&aper:", paper_);
  row("&Orientation:", orientation_);
  row("&Copies:", copies_);
  row("&Sides:", sides_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(where);
  layout->addLayout(how);
  layout->addWidget(buttons);

  connect(toPrinter_, &QRadioButton::toggled, this, &PrinterSetupDialog::UpdateEnabled);
  connect(browse_, &QPushButton::clicked, this, &PrinterSetupDialog::ChooseFile);
  connect(&listing_, &QFutureWatcherBase::finished, this, [this] { ShowListing(listing_.result()); });
  file_->setMinimumWidth(file_->fontMetrics().averageCharWidth() * 32);
  UpdateEnabled();
  // The keyboard starts where the choice in force is made.
  (current.pdfFile.empty() ? static_cast<QWidget*>(printer_) : file_)->setFocus();
  listing_.setFuture(AskPrintServer([] { return ListPrinters(); }));
}

PrinterChoice PrinterSetupDialog::Choice() const {
  PrinterChoice choice;
  if (toFile_->isChecked()) {
    const QString file = file_->text().trimmed();
    if (!file.isEmpty()) choice.pdfFile = QFileInfo(file).absoluteFilePath().toStdString();
  } else {
    choice.printerName = printer_->currentData().toString().toStdString();
    choice.copies = copies_->value();
    choice.sides = sides_->currentData().toString().toStdString();
  }
  if (QVariant paper = paper_->currentData(); paper.isValid()) choice.paper = paper.value<QPageSize>();
  choice.orientation = QPageLayout::Orientation(orientation_->currentData().toInt());
  return choice;
}

QString PrinterSetupDialog::ServerLine() const { return serverLine_->text(); }

void PrinterSetupDialog::accept() {
  if (toFile_->isChecked() && file_->text().trimmed().isEmpty()) {
    file_->setFocus();  // its placeholder asks for the name
    return;
  }
  QDialog::accept();
}

void PrinterSetupDialog::ShowListing(const Result<PrinterListing>& listing) {
  listed_ = true;
  if (!listing.ok()) {
    serverLine_->setText(FromStd(listing.status().text()) + QStringLiteral("."));
    return;
  }
  const std::vector<std::string>& names = listing.value().names;
  const std::string wanted = current_.printerName.empty() ? listing.value().preselected : current_.printerName;
  printer_->clear();
  for (const std::string& name : names) printer_->addItem(FromStd(name), FromStd(name));
  if (names.empty()) {
    printer_->addItem(QString::fromLatin1(kDefaultPrinterText), QString());
    serverLine_->setText(QStringLiteral("The print server has no printer."));
    return;
  }
  if (std::find(names.begin(), names.end(), wanted) == names.end()) {
    // The printer in force has gone from the server: still shown, so that OK
    // does not quietly change it, and said.
    printer_->insertItem(0, FromStd(wanted), FromStd(wanted));
    serverLine_->setText(QStringLiteral("The print server has no printer \"%1\".").arg(FromStd(wanted)));
  } else {
    serverLine_->clear();
  }
  printer_->setCurrentIndex(printer_->findData(FromStd(wanted)));
}

void PrinterSetupDialog::ChooseFile() {
  auto* chooser = new QFileDialog(this, QStringLiteral("Print to File"), file_->text());
  chooser->setAttribute(Qt::WA_DeleteOnClose);
  chooser->setAcceptMode(QFileDialog::AcceptSave);
  chooser->setDefaultSuffix(QStringLiteral("pdf"));
  chooser->setNameFilter(QStringLiteral("PDF files (*.pdf)"));
  connect(chooser, &QFileDialog::fileSelected, this, [this](const QString& file) { file_->setText(file); });
  chooser->open();
}

void PrinterSetupDialog::UpdateEnabled() {
  const bool toPrinter = toPrinter_->isChecked();
  printer_->setEnabled(toPrinter);
  copies_->setEnabled(toPrinter);
  sides_->setEnabled(toPrinter);
  file_->setEnabled(!toPrinter);
  browse_->setEnabled(!toPrinter);
}

}  // namespace quillora
