#include "platform/display/qt/QtListControl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>

#include "platform/display/qt/ImageStore.h"
#include "platform/display/qt/QtColors.h"
#include "platform/event/KeyCode.h"

namespace quillora {

namespace {
constexpr int kFrame = 1;       // the list's border
constexpr int kThumbPage = 10;  // how much of the 0..100 scale the thumb covers

Qt::Alignment Align(Justify justify) {
  switch (justify) {
    case Justify::Right:
    case Justify::Decimal:
      return Qt::AlignRight | Qt::AlignVCenter;
    case Justify::Center:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case Justify::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// A cell is one line high: a text with line breaks (a memo) shows its first line.
QString FirstLine(const std::string& text) {
  return QString::fromStdString(text.substr(0, text.find_first_of("\r\n")));
}
}  // namespace

QtListControl::QtListControl(ImageStore& images, std::function<int(int)> dluX, std::function<void(Event)> post,
                             QWidget* parent)
    : QWidget(parent), images_(images), dluX_(std::move(dluX)), post_(std::move(post)) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  vertical_ = new QScrollBar(Qt::Vertical, this);
  vertical_->setRange(0, 100);
  vertical_->setPageStep(kThumbPage);
  vertical_->setFocusPolicy(Qt::NoFocus);
  horizontal_ = new QScrollBar(Qt::Horizontal, this);
  horizontal_->setFocusPolicy(Qt::NoFocus);
  connect(vertical_, &QScrollBar::actionTriggered, this, &QtListControl::OnVerticalAction);
  connect(vertical_, &QScrollBar::sliderReleased, this,
          [this] { Send(EventCode::ScrollDrag, vertical_->sliderPosition()); });
  connect(horizontal_, &QScrollBar::valueChanged, this, [this] { update(); });
  vertical_->hide();
  horizontal_->hide();
}

void QtListControl::SetView(const ControlView& view) {
  view_ = view;
  vertical_->setVisible(view_.vScroll);
  horizontal_->setVisible(view_.hScroll);
  if (!vertical_->isSliderDown()) vertical_->setSliderPosition(std::clamp(view_.thumb, 0, 100));
  PlaceScrollBars();
  update();
}

int QtListControl::RowHeight() const { return fontMetrics().height() + 3; }

int QtListControl::HeaderHeight() const {
  for (const ListColumn& column : view_.columns)
    if (!column.header.empty()) return fontMetrics().height() + 6;
  return 0;
}

QRect QtListControl::RowsArea() const {
  QRect area = rect().adjusted(kFrame, kFrame, -kFrame, -kFrame);
  if (vertical_->isVisibleTo(this)) area.setRight(area.right() - vertical_->sizeHint().width());
  if (horizontal_->isVisibleTo(this)) area.setBottom(area.bottom() - horizontal_->sizeHint().height());
  area.setTop(area.top() + HeaderHeight());
  return area;
}

int QtListControl::VisibleRows() const { return std::max(1, RowsArea().height() / RowHeight()); }

int QtListControl::ColumnsWidth() const {
  int width = 0;
  for (const ListColumn& column : view_.columns) width += dluX_(column.width);
  return width;
}

void QtListControl::PlaceScrollBars() {
  int barW = vertical_->sizeHint().width();
  int barH = horizontal_->sizeHint().height();
  bool v = vertical_->isVisibleTo(this), h = horizontal_->isVisibleTo(this);
  QRect inner = rect().adjusted(kFrame, kFrame, -kFrame, -kFrame);
  vertical_->setGeometry(inner.right() - barW + 1, inner.top(), barW, inner.height() - (h ? barH : 0));
  horizontal_->setGeometry(inner.left(), inner.bottom() - barH + 1, inner.width() - (v ? barW : 0), barH);
  int spare = ColumnsWidth() - RowsArea().width();
  horizontal_->setRange(0, std::max(0, spare));
  horizontal_->setPageStep(std::max(1, RowsArea().width()));
  horizontal_->setSingleStep(std::max(1, dluX_(8)));
}

void QtListControl::resizeEvent(QResizeEvent*) { PlaceScrollBars(); }

void QtListControl::DrawHeader(QPainter& painter) {
  int height = HeaderHeight();
  if (height == 0) return;
  int x = kFrame - horizontal_->value();
  QRect area = RowsArea();
  painter.save();
  painter.setClipRect(QRect(area.left(), kFrame, area.width(), height));
  for (const ListColumn& column : view_.columns) {
    QStyleOptionHeader option;
    option.initFrom(this);
    option.rect = QRect(x, kFrame, dluX_(column.width), height);
    option.text = QString::fromStdString(column.header);
    option.textAlignment = Align(column.headerJustify);
    option.state |= QStyle::State_Raised;
    style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    x += dluX_(column.width);
  }
  if (x < area.right()) {  // the empty rest of the header row
    QStyleOptionHeader option;
    option.initFrom(this);
    option.rect = QRect(x, kFrame, area.right() - x + 1, height);
    style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, this);
  }
  painter.restore();
}

void QtListControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QColor base = view_.backColor != kNoColor ? ColorFromBgr(view_.backColor) : palette().color(QPalette::Base);
  painter.fillRect(rect(), base);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  DrawHeader(painter);

  QRect area = RowsArea();
  painter.setClipRect(area);
  // A disabled list shows its rows in the desktop's disabled ink, whatever
  // their own colours.
  const bool enabled = isEnabled();
  QColor text = view_.textColor != kNoColor && enabled ? ColorFromBgr(view_.textColor) : palette().color(QPalette::Text);
  bool focused = hasFocus();
  int rowHeight = RowHeight();
  int shown = std::min<int>(static_cast<int>(view_.rows.size()), VisibleRows());
  int iconSize = std::min(16, rowHeight - 2);
  for (int r = 0; r < shown; ++r) {
    const ListRow& row = view_.rows[static_cast<std::size_t>(r)];
    QRect rowRect(area.left(), area.top() + r * rowHeight, area.width(), rowHeight);
    bool highlighted = view_.selected == r + 1;
    if (highlighted)
      painter.fillRect(rowRect, palette().color(focused ? QPalette::Active : QPalette::Inactive, QPalette::Highlight));
    int x = area.left() - horizontal_->value();
    for (std::size_t c = 0; c < view_.columns.size(); ++c) {
      const ListColumn& column = view_.columns[c];
      int width = dluX_(column.width);
      QRect cellRect(x, rowRect.top(), width, rowHeight);
      if (c < row.cells.size()) {
        const ListCell& cell = row.cells[c];
        if (!highlighted && cell.backColor != kNoColor) painter.fillRect(cellRect, ColorFromBgr(cell.backColor));
        QRect inner = cellRect.adjusted(3 + dluX_(column.indent), 0, -3, 0);
        if (column.hasIcon && cell.icon > 0 && cell.icon <= static_cast<int>(view_.iconList.size())) {
          QIcon icon = images_.Icon(view_.iconList[static_cast<std::size_t>(cell.icon - 1)]);
          icon.paint(&painter, QRect(cellRect.left() + 2, cellRect.top() + (rowHeight - iconSize) / 2, iconSize, iconSize));
          inner.setLeft(std::max(inner.left(), cellRect.left() + iconSize + 4));
        }
        QColor ink = highlighted ? palette().color(focused ? QPalette::Active : QPalette::Inactive, QPalette::HighlightedText)
                                 : (cell.textColor != kNoColor && enabled ? ColorFromBgr(cell.textColor) : text);
        painter.setPen(ink);
        QString value = FirstLine(cell.text);
        painter.drawText(inner, static_cast<int>(Align(column.justify)),
                         fontMetrics().elidedText(value, Qt::ElideRight, std::max(0, inner.width())));
      }
      if (column.rightBorder) {
        painter.setPen(palette().color(QPalette::Midlight));
        painter.drawLine(cellRect.right(), cellRect.top(), cellRect.right(), cellRect.bottom());
      }
      x += width;
    }
    if (highlighted && focused) {
      painter.setPen(QPen(palette().color(QPalette::HighlightedText), 1, Qt::DotLine));
      painter.drawRect(rowRect.adjusted(0, 0, -1, -1));
    }
  }
}

void QtListControl::Send(int code, std::int64_t data, int keyCode) {
  Event event;
  event.code = code;
  event.data = data;
  event.keyCode = keyCode;
  post_(std::move(event));
}

void QtListControl::Highlight(int row, int keyCode) {
  view_.selected = row;
  update();
  Send(EventCode::NewSelection, row, keyCode);
}

QRect QtListControl::ShownRowRect(int row) const {
  int shown = std::min<int>(static_cast<int>(view_.rows.size()), VisibleRows());
  if (row < 1 || row > shown) return {};
  QRect area = RowsArea();
  return QRect(area.left(), area.top() + (row - 1) * RowHeight(), area.width(), RowHeight());
}

int QtListControl::RowAt(QPoint point) const {
  QRect area = RowsArea();
  if (!area.contains(point)) return 0;
  int row = (point.y() - area.top()) / RowHeight() + 1;
  int shown = std::min<int>(static_cast<int>(view_.rows.size()), VisibleRows());
  return row <= shown ? row : 0;
}

void QtListControl::keyPressEvent(QKeyEvent* event) {
  bool ctrl = event->modifiers() & Qt::ControlModifier;
  int shown = std::min<int>(static_cast<int>(view_.rows.size()), VisibleRows());
  switch (event->key()) {
    case Qt::Key_Up:
      if (view_.selected > 1 && view_.selected <= shown)
        Highlight(view_.selected - 1, KeyCode::Up);
      else
        Send(EventCode::ScrollUp, 0, KeyCode::Up);
      return;
    case Qt::Key_Down:
      if (view_.selected >= 1 && view_.selected < shown)
        Highlight(view_.selected + 1, KeyCode::Down);
      else if (view_.selected == 0 && shown > 0)
        Highlight(1, KeyCode::Down);
      else
        Send(EventCode::ScrollDown, 0, KeyCode::Down);
      return;
    case Qt::Key_PageUp:
      Send(EventCode::PageUp, 0, KeyCode::PageUp);
      return;
    case Qt::Key_PageDown:
      Send(EventCode::PageDown, 0, KeyCode::PageDown);
      return;
    case Qt::Key_Home:
      if (ctrl) {
        Send(EventCode::ScrollTop, 0, KeyCode::Home | KeyCode::CtrlBit);
        return;
      }
      break;
    case Qt::Key_End:
      if (ctrl) {
        Send(EventCode::ScrollBottom, 0, KeyCode::End | KeyCode::CtrlBit);
        return;
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (view_.selected > 0) {
        Send(EventCode::Accepted, view_.selected, KeyCode::Enter);
        return;
      }
      break;
    default:
      break;
  }
  QWidget::keyPressEvent(event);
}

void QtListControl::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  int row = RowAt(event->position().toPoint());
  if (row > 0 && event->button() == Qt::LeftButton) Highlight(row, KeyCode::MouseLeft);
}

void QtListControl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton || !rect().contains(event->position().toPoint())) return;
  int row = RowAt(event->position().toPoint());
  if (row > 0 && view_.selected != row) Highlight(row, KeyCode::MouseRight);
  Send(EventCode::MouseUp, row, KeyCode::MouseRight);
}

void QtListControl::mouseDoubleClickEvent(QMouseEvent* event) {
  int row = RowAt(event->position().toPoint());
  if (row > 0 && event->button() == Qt::LeftButton) {
    if (view_.selected != row) Highlight(row, KeyCode::MouseLeft);
    Send(EventCode::Accepted, row, KeyCode::MouseLeft2);
  }
}

void QtListControl::wheelEvent(QWheelEvent* event) {
  wheelRest_ += event->angleDelta().y();
  int lines = QApplication::wheelScrollLines();
  while (wheelRest_ >= 120) {
    wheelRest_ -= 120;
    for (int i = 0; i < lines; ++i) Send(EventCode::ScrollUp);
  }
  while (wheelRest_ <= -120) {
    wheelRest_ += 120;
    for (int i = 0; i < lines; ++i) Send(EventCode::ScrollDown);
  }
  event->accept();
}

void QtListControl::OnVerticalAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: Send(EventCode::ScrollUp); break;
    case QAbstractSlider::SliderSingleStepAdd: Send(EventCode::ScrollDown); break;
    case QAbstractSlider::SliderPageStepSub: Send(EventCode::PageUp); break;
    case QAbstractSlider::SliderPageStepAdd: Send(EventCode::PageDown); break;
    case QAbstractSlider::SliderToMinimum: Send(EventCode::ScrollTop); break;
    case QAbstractSlider::SliderToMaximum: Send(EventCode::ScrollBottom); break;
    default: return;  // a drag: sent when the thumb is dropped
  }
  vertical_->setSliderPosition(std::clamp(view_.thumb, 0, 100));  // the program moves it
}

}  // namespace quillora
