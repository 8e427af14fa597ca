#include "platform/display/qt/QtCaption.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>
#include <algorithm>

namespace quillora {

namespace {
constexpr int kPadding = 4;  // pixels round the title text
constexpr int kBoxMargin = 2;  // pixels between the close box and the bar's edges
constexpr int kIconSide = 16;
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

void QtCaption::SetCloseBox(bool on) {
  if (on == (closeBox_ != nullptr)) return;
  if (!on) {
    delete closeBox_;
    closeBox_ = nullptr;
    update();
    return;
  }
  closeBox_ = new QToolButton(this);
  // A plain button face with the style's close sign, as the desktop draws its
  // close box on a caption; the keyboard never stops on it.
  closeBox_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
  closeBox_->setFocusPolicy(Qt::NoFocus);
  closeBox_->setToolTip(QStringLiteral("Close"));
  closeBox_->setAccessibleName(QStringLiteral("Close"));
  QFont plain = closeBox_->font();
  plain.setBold(false);
  closeBox_->setFont(plain);
  QObject::connect(closeBox_, &QToolButton::clicked, this, [this] { window()->close(); });
  PlaceCloseBox();
  closeBox_->show();
  update();
}

QToolButton* QtCaption::CloseBox() const { return closeBox_; }

QSize QtCaption::sizeHint() const {
  // No width of its own: the bar never widens the window past its described size.
  return QSize(0, fontMetrics().height() + 2 * kPadding);
}

QRect QtCaption::IconRect() const {
  if (!closeBox_) return {};
  int side = std::min(kIconSide, height() - 2 * kBoxMargin);
  return QRect(kPadding, (height() - side) / 2, side, side);
}

QRect QtCaption::TitleRect() const {
  int left = closeBox_ ? IconRect().right() + 1 + kPadding : kPadding * 2;
  int right = closeBox_ ? closeBox_->geometry().left() - kPadding : width() - kPadding * 2;
  return QRect(left, 0, std::max(0, right - left), height());
}

void QtCaption::PlaceCloseBox() {
  if (!closeBox_) return;
  int side = std::max(1, height() - 2 * kBoxMargin);
  closeBox_->setGeometry(width() - kBoxMargin - side, kBoxMargin, side, side);
  closeBox_->setIconSize(QSize(side - 2 * kBoxMargin, side - 2 * kBoxMargin));
}

void QtCaption::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceCloseBox();
}

void QtCaption::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette::ColorGroup group = window()->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
  painter.fillRect(rect(), palette().color(group, QPalette::Highlight));
  if (closeBox_) {
    QIcon icon = window()->windowIcon();
    if (!icon.isNull()) icon.paint(&painter, IconRect());
  }
  painter.setPen(palette().color(group, QPalette::HighlightedText));
  QRect text = TitleRect();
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
