#include "platform/display/qt/QtDesktopServices.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QUrl>

#include "platform/base/Text.h"

namespace quillora {

namespace {

QString FromSingleByte(const std::string& text) {
  std::string utf8 = Cp1252ToUtf8(text);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Runs `work` on the GUI thread without waiting for it.
void OnGuiThread(std::function<void()> work) {
  if (!qApp) return;
  QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection);
}

}  // namespace

void QtShell::Open(const std::string& target) {
  QString text = FromSingleByte(target);
  if (text.trimmed().isEmpty()) return;
  OnGuiThread([text] {
    // "www.example.com" and plain paths get their scheme; "mailto:..." and
    // "http://..." stay as they are.
    QUrl url = QUrl::fromUserInput(text, QString(), QUrl::AssumeLocalFile);
    if (url.isValid()) QDesktopServices::openUrl(url);
  });
}

void QtClipboard::SetText(const std::string& text) {
  QString value = FromSingleByte(text);
  OnGuiThread([value] {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    if (!value.isEmpty()) clipboard->setText(value);
  });
}

}  // namespace quillora
