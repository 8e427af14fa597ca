#include "platform/report/DesktopPrinter.h"

#include <QApplication>
#include <QMetaObject>
#include <QThread>
#include <QWidget>
#include <future>
#include <memory>
#include <optional>

#include "platform/report/PrinterSetupDialog.h"

namespace quillora {

namespace {

// The answer of one set-up dialog for the thread that waits on it. Whoever
// holds it last without having answered (the dialog gone with its window, or
// never shown because the application was ending) answers "cancelled", so
// the waiting thread is never left waiting.
class SetupAnswer {
 public:
  std::future<std::optional<PrinterChoice>> Future() { return promise_.get_future(); }
  void Give(std::optional<PrinterChoice> choice) {
    if (given_) return;
    given_ = true;
    promise_.set_value(std::move(choice));
  }
  ~SetupAnswer() { Give(std::nullopt); }

 private:
  std::promise<std::optional<PrinterChoice>> promise_;
  bool given_ = false;  // touched on the GUI thread only, or by the last owner
};

}  // namespace

bool DesktopPrinter::Setup(const QPointer<QWidget>& opener) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || QThread::currentThread() == app->thread()) return false;
  auto answer = std::make_shared<SetupAnswer>();
  std::future<std::optional<PrinterChoice>> answered = answer->Future();
  const PrinterChoice current = Target();
  bool posted = QMetaObject::invokeMethod(
      app,
      [answer, current, opener] {
        auto* dialog = new PrinterSetupDialog(current, opener.data());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QDialog::finished, dialog, [answer, dialog](int result) {
          answer->Give(result == QDialog::Accepted ? std::optional(dialog->Choice()) : std::nullopt);
        });
        // Modal to the window it was chosen in only (with none, it holds up
        // nothing); as that window's own dialog it stays in front of it.
        if (opener) {
          dialog->open();
        } else {
          dialog->setWindowModality(Qt::NonModal);
          dialog->show();
        }
      },
      Qt::QueuedConnection);
  if (!posted) return false;
  answer.reset();  // from here on the dialog holds it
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
