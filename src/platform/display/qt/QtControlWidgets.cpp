#include "platform/display/qt/QtControlWidgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

#include "platform/base/Text.h"

namespace quillora {

QtCanvas::QtCanvas(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

void QtCanvas::SetWallpaper(const QPixmap& wallpaper) {
  wallpaper_ = wallpaper;
  update();
}

void QtCanvas::paintEvent(QPaintEvent*) {
  if (wallpaper_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(rect(), wallpaper_);
}

bool FitsSingleByte(const QString& text) {
  std::string single;
  return Utf8ToCp1252(text.toStdString(), single);
}

QValidator::State SingleByteValidator::validate(QString& input, int&) const {
  if (FitsSingleByte(input)) return Acceptable;
  QApplication::beep();
  return Invalid;
}

bool QtTextEdit::Takes(const QString& added) const {
  if (!FitsSingleByte(added)) return false;
  if (maxLength_ <= 0) return true;
  int selected = static_cast<int>(textCursor().selectedText().size());
  return document()->characterCount() - 1 - selected + added.size() <= maxLength_;
}

void QtTextEdit::keyPressEvent(QKeyEvent* event) {
  QString added = event->text();
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) added = "\n";
  bool printable = !added.isEmpty() && (added[0].isPrint() || added == "\n");
  if (printable && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !Takes(added)) {
    QApplication::beep();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void QtTextEdit::insertFromMimeData(const QMimeData* source) {
  if (source->hasText() && !Takes(source->text())) {
    QApplication::beep();
    return;
  }
  QPlainTextEdit::insertFromMimeData(source);
}

void QtTextEdit::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  if (onLeave) onLeave();
}

QtRegion::QtRegion(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
}

void QtRegion::mouseReleaseEvent(QMouseEvent* event) {
  if (rect().contains(event->position().toPoint()) && onRelease) onRelease(event->button());
}

void QtLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
  painter.drawLine(0, 0, width() - 1, height() - 1);
}

}  // namespace quillora
