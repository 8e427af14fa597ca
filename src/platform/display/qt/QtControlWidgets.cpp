#include "platform/display/qt/QtControlWidgets.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMimeData>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionTab>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <algorithm>

#include "platform/base/Text.h"
#include "platform/display/qt/QtSharedPaletteStyle.h"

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

void QtCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (onResize) onResize();
}

void QtButton::SetPicture(const QPixmap& picture) {
  picture_ = picture;
  scaled_ = QPixmap();
  update();
}

QRect QtButton::PictureRect() const {
  if (picture_.isNull()) return QRect();
  QSize fitted = picture_.size().scaled(size(), Qt::KeepAspectRatio);
  return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void QtButton::SetTextAlignment(Qt::Alignment alignment) {
  alignment &= Qt::AlignHorizontal_Mask;
  if (alignment == alignment_) return;
  alignment_ = alignment;
  update();
}

void QtButton::PaintAligned() {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  QString caption = option.text;
  QIcon icon = option.icon;
  bool withIcon = !icon.isNull() && toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
  // The face and frame as the style draws them, then the caption at its side.
  option.text.clear();
  option.icon = QIcon();
  option.toolButtonStyle = Qt::ToolButtonTextOnly;
  painter.drawComplexControl(QStyle::CC_ToolButton, option);
  QRect room = style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, this);
  int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) / 2 + 2;
  room.adjust(margin, 0, -margin, 0);
  if (option.state & (QStyle::State_Sunken | QStyle::State_On))
    room.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                   style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
  const int flags = Qt::TextShowMnemonic | Qt::AlignVCenter;
  QSize iconSize = withIcon ? this->iconSize() : QSize();
  int gap = withIcon ? 4 : 0;
  int textWidth = fontMetrics().boundingRect(room, flags, caption).width();
  int whole = std::min(room.width(), iconSize.width() + gap + textWidth);
  int x = alignment_ & Qt::AlignRight ? room.right() + 1 - whole : room.left();
  if (withIcon) {
    QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    QPixmap pixmap = icon.pixmap(iconSize, devicePixelRatioF(), mode);
    painter.drawPixmap(x, room.center().y() - iconSize.height() / 2, pixmap);
    x += iconSize.width() + gap;
  }
  QRect text(x, room.top(), room.right() + 1 - x, room.height());
  style()->drawItemText(&painter, text, flags | Qt::AlignLeft, palette(), isEnabled(), caption,
                        QPalette::ButtonText);
}

void QtButton::PaintFlatIcon() {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  // The face as the style draws it (a flat button shows one only under the
  // mouse), then the icon at its own size: the style would fit it inside a
  // bevel that a flat button does not draw, scaling a small icon smaller still.
  option.icon = QIcon();
  option.text.clear();
  painter.drawComplexControl(QStyle::CC_ToolButton, option);
  QSize size = iconSize().boundedTo(this->size());
  QRect place(QPoint(0, 0), size);
  place.moveCenter(rect().center());
  if (option.state & (QStyle::State_Sunken | QStyle::State_On))
    place.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                    style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
  QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
  painter.drawPixmap(place.topLeft(), icon().pixmap(size, devicePixelRatioF(), mode));
}

void QtButton::mousePressEvent(QMouseEvent* event) {
  QToolButton::mousePressEvent(event);
  heldByMouse_ = isDown();
}

void QtButton::mouseReleaseEvent(QMouseEvent* event) {
  heldByMouse_ = false;
  QToolButton::mouseReleaseEvent(event);
}

void QtButton::focusOutEvent(QFocusEvent* event) {
  // A button gives up a press when it loses the focus. The program moves the
  // focus on its own (a dialog that takes a typed value puts the focus back
  // on its list), and that move may land between the press and the release
  // of a click on this button: the click must still press it. Any other loss
  // of the focus (Tab, another window coming up) ends the press as usual.
  if (heldByMouse_ && isDown() && event->reason() == Qt::OtherFocusReason) {
    QWidget::focusOutEvent(event);
    return;
  }
  heldByMouse_ = false;
  QToolButton::focusOutEvent(event);
}

void QtButton::paintEvent(QPaintEvent* event) {
  if (picture_.isNull()) {
    bool sided = alignment_ == Qt::AlignLeft || alignment_ == Qt::AlignRight;
    // A tool button without an icon shows its caption in any style.
    bool captionBeside = toolButtonStyle() == Qt::ToolButtonTextOnly ||
                         toolButtonStyle() == Qt::ToolButtonTextBesideIcon || icon().isNull();
    if (sided && captionBeside && !text().isEmpty())
      PaintAligned();
    else if (autoRaise() && toolButtonStyle() == Qt::ToolButtonIconOnly && !icon().isNull())
      PaintFlatIcon();
    else
      QToolButton::paintEvent(event);
    return;
  }
  QRect target = PictureRect();
  qreal ratio = devicePixelRatioF();
  if (scaled_.isNull() || scaled_.size() != target.size() * ratio) {
    scaled_ = picture_.scaled(target.size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled_.setDevicePixelRatio(ratio);
  }
  QPainter painter(this);
  painter.drawPixmap(target.topLeft(), scaled_);
  if (hasFocus()) {
    // The focused page carries a dotted frame, as a focused button does.
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    painter.drawRect(target.adjusted(0, 0, -1, -1));
  }
}

bool FitsSingleByte(const QString& text) {
  std::string single;
  return Utf8ToCp1252(text.toStdString(), single);
}

namespace {

int gRefusedArrivals = 0;  // GUI thread only

// How many characters the text takes in the record, where every line break
// (typed, pasted, or a separator of the document) is stored as CR LF.
int StoredLength(const QString& text) {
  int length = static_cast<int>(text.size());
  for (QChar c : text)
    if (c == QLatin1Char('\n') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) ++length;
  return length;
}

}  // namespace

void BeepRefusedArrival() {
  ++gRefusedArrivals;
  QApplication::beep();
}

int RefusedArrivals() { return gRefusedArrivals; }

QString WithPlainLineEnds(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

TextArrival AdmitText(const QString& arriving, int room, FieldLines lines) {
  TextArrival arrival;
  if (!FitsSingleByte(arriving)) {
    arrival.refused = true;
    return arrival;
  }
  QString text = WithPlainLineEnds(arriving);
  if (lines == FieldLines::Single) text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  qsizetype fits = text.size();
  if (room != kNoRoomLimit) {
    int used = 0;
    for (fits = 0; fits < text.size(); ++fits) {
      int cost = lines == FieldLines::Multiple && text[fits] == QLatin1Char('\n') ? 2 : 1;
      if (used + cost > room) break;
      used += cost;
    }
  }
  arrival.cut = fits < text.size();
  arrival.taken = text.left(fits);
  return arrival;
}

FieldTextValidator::FieldTextValidator(QLineEdit* edit, std::function<bool()> programSetting)
    : QValidator(edit), programSetting_(std::move(programSetting)), shown_(edit->text()) {
  connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text; });
}

QValidator::State FieldTextValidator::validate(QString& input, int& position) const {
  if (input == shown_ || (programSetting_ && programSetting_())) return Acceptable;
  // What was inserted: the part of the new text between what it shares with
  // the old text in front of the caret and what it shares behind it.
  const QString& before = shown_;
  const qsizetype caret = std::clamp<qsizetype>(position, 0, input.size());
  qsizetype front = 0;
  const qsizetype frontMost = std::min({before.size(), input.size(), caret});
  while (front < frontMost && before[front] == input[front]) ++front;
  qsizetype back = 0;
  const qsizetype backMost = std::min(before.size() - front, input.size() - std::max(front, caret));
  while (back < backMost && before[before.size() - 1 - back] == input[input.size() - 1 - back]) ++back;
  const QString arriving = input.mid(front, input.size() - back - front);
  if (arriving.isEmpty()) return Acceptable;  // only a deletion
  int room = kNoRoomLimit;
  if (maxLength_ > 0) room = std::max(0, maxLength_ - static_cast<int>(input.size() - arriving.size()));
  TextArrival arrival = AdmitText(arriving, room, FieldLines::Single);
  if (arrival.Beeps()) BeepRefusedArrival();
  if (arrival.refused) return Invalid;
  if (arrival.taken != arriving) {
    input = input.left(front) + arrival.taken + input.mid(front + arriving.size());
    position = static_cast<int>(front + arrival.taken.size());
  }
  return Acceptable;
}

TextArrival QtTextEdit::Admit(const QString& arriving) const {
  int room = kNoRoomLimit;
  if (maxLength_ > 0)
    room = std::max(0, maxLength_ - StoredLength(toPlainText()) + StoredLength(textCursor().selectedText()));
  TextArrival arrival = AdmitText(arriving, room, FieldLines::Multiple);
  if (arrival.Beeps()) BeepRefusedArrival();
  return arrival;
}

void QtTextEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
    if (isReadOnly()) return;
    if (Admit(QStringLiteral("\t")).taken.isEmpty()) return;
    insertPlainText(QStringLiteral("\t"));
    return;
  }
  // Any key that would put text in (a printable character, a surrogate pair,
  // a format mark, a line break) is checked; keys without text, and control
  // characters such as Backspace, edit as usual.
  QString added = event->text();
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) added = QStringLiteral("\n");
  bool puts = !added.isEmpty() && (added[0].category() != QChar::Other_Control || added == QStringLiteral("\n"));
  bool commands = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0;
  if (puts && !commands && !isReadOnly()) {
    TextArrival arrival = Admit(added);
    if (arrival.taken.size() < added.size()) return;  // refused: a key is taken whole or not at all
  }
  QPlainTextEdit::keyPressEvent(event);
}

void QtTextEdit::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  // Pasted or dropped (the middle button's paste too): as much as fits goes
  // in, and the caret stands after it.
  TextArrival arrival = Admit(source->text());
  if (arrival.taken.isEmpty()) return;
  insertPlainText(arrival.taken);
  ensureCursorVisible();
}

void QtTextEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (event->commitString().isEmpty() || isReadOnly()) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  TextArrival arrival = Admit(event->commitString());
  if (arrival.taken == event->commitString()) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  // The composition ends with what the memo takes of it.
  QInputMethodEvent taken(event->preeditString(), event->attributes());
  taken.setCommitString(arrival.taken, event->replacementStart(), event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&taken);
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

namespace {
class CompactTabs : public SharedPaletteStyle {
 public:
  using SharedPaletteStyle::SharedPaletteStyle;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                         const QWidget* widget) const override {
    QSize size = SharedPaletteStyle::sizeFromContents(type, option, contents, widget);
    if (type == CT_TabBarTab) {
      const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
      int text = tab ? tab->fontMetrics.horizontalAdvance(QString(tab->text).remove('&')) : 0;
      int icon = tab && !tab->icon.isNull() ? tab->iconSize.width() + 4 : 0;
      // Room for the frame and a few pixels each side, as the desktop draws a
      // dialog's tabs: the main list's four end before the prompt beside them.
      size.setWidth(std::min(size.width(), text + icon + 8));
    }
    return size;
  }
  // The label centred in the whole tab, so that narrow tabs keep their text.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (element != CE_TabBarTabLabel || !tab || !tab->icon.isNull()) {
      SharedPaletteStyle::drawControl(element, option, painter, widget);
      return;
    }
    int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (!styleHint(SH_UnderlineShortcut, option, widget)) flags |= Qt::TextHideMnemonic;
    drawItemText(painter, tab->rect.adjusted(0, 1, 0, 0), flags, tab->palette, tab->state & State_Enabled, tab->text,
                 QPalette::WindowText);
  }
};
}  // namespace

namespace {
class CompactCombos : public SharedPaletteStyle {
 public:
  using SharedPaletteStyle::SharedPaletteStyle;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    QRect rect = SharedPaletteStyle::subControlRect(control, option, part, widget);
    if (control != CC_ComboBox || !option) return rect;
    // The button keeps room for its arrow and no more; the text takes the rest.
    QRect whole = SharedPaletteStyle::subControlRect(control, option, SC_ComboBoxArrow, widget);
    int spare = std::max(0, whole.width() - kButton);
    bool leftToRight = option->direction != Qt::RightToLeft;
    if (part == SC_ComboBoxArrow) return leftToRight ? rect.adjusted(spare, 0, 0, 0) : rect.adjusted(0, 0, -spare, 0);
    if (part == SC_ComboBoxEditField) return leftToRight ? rect.adjusted(0, 0, spare, 0) : rect.adjusted(-spare, 0, 0, 0);
    return rect;
  }

 private:
  static constexpr int kButton = 13;  // pixels: the arrow and a little room around it
};

QStyle* DesktopStyle() {
  QStyle* desktop = QApplication::style();
  if (auto* proxy = qobject_cast<QProxyStyle*>(desktop)) desktop = proxy->baseStyle();
  return QStyleFactory::create(desktop->name());
}
}  // namespace

QStyle* CompactComboStyle() {
  static QStyle* style = [] {
    auto* made = new CompactCombos(DesktopStyle());
    made->setParent(qApp);
    return made;
  }();
  return style;
}

QStyle* CompactTabStyle() {
  static QStyle* style = [] {
    auto* made = new CompactTabs(DesktopStyle());
    made->setParent(qApp);
    return made;
  }();
  return style;
}

void QtLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
  painter.drawLine(0, 0, width() - 1, height() - 1);
}

}  // namespace quillora
