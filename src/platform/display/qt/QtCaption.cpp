#include "platform/display/qt/QtCaption.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace quillora {

namespace {
constexpr int kPadding = 4;  // pixels round the title text
}  // namespace

QtCaption::QtCaption(QWidget* window) : QWidget(window) {
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void QtCaption::SetTitle(const QString& title) {
  if (title == title_) return;
  title_ = title;
  update();
}

QSize QtCaption::sizeHint() const { return QSize(0, fontMetrics().height() + 2 * kPadding); }

void QtCaption::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette::ColorGroup group = window()->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
  painter.fillRect(rect(), palette().color(group, QPalette::Highlight));
  painter.setPen(palette().color(group, QPalette::HighlightedText));
  QRect text = rect().adjusted(kPadding * 2, 0, -kPadding * 2, 0);
  painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   fontMetrics().elidedText(title_, Qt::ElideRight, text.width()));
}

void QtCaption::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  // The window system moves the window when it can; otherwise it follows the mouse.
  QWindow* handle = window()->windowHandle();
  if (handle && handle->startSystemMove()) return;
  dragging_ = true;
  grab_ = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void QtCaption::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return QWidget::mouseMoveEvent(event);
  window()->move(event->globalPosition().toPoint() - grab_);
}

void QtCaption::mouseReleaseEvent(QMouseEvent* event) {
  dragging_ = false;
  QWidget::mouseReleaseEvent(event);
}

}  // namespace quillora
