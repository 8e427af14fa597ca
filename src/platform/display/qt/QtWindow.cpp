#include "platform/display/qt/QtWindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "platform/display/qt/ImageStore.h"
#include "platform/display/qt/QtCaption.h"
#include "platform/display/qt/QtColors.h"
#include "platform/display/qt/QtControlWidgets.h"
#include "platform/display/qt/QtListControl.h"
#include "platform/display/qt/QtPrinterSetup.h"
#include "platform/display/qt/QtTypeAhead.h"
#include "platform/display/qt/QtWindowShared.h"
#include "platform/event/EventQueue.h"
#include "platform/event/KeyCode.h"

namespace quillora {

namespace {

constexpr int kSizedDelayMs = 200;  // a resize counts as finished after this pause
constexpr int kEntryLineUnits = 10;  // the height the descriptions give a one-line entry

// Kinds that frame or hold other controls and never cover them.
bool IsBackground(ControlKind kind) {
  switch (kind) {
    case ControlKind::Sheet: case ControlKind::Group: case ControlKind::Option: case ControlKind::Panel:
    case ControlKind::Box:
      return true;
    default:
      return false;
  }
}

bool IsMenuKind(ControlKind kind) {
  return kind == ControlKind::Menu || kind == ControlKind::MenuItem || kind == ControlKind::Separator;
}

}  // namespace

QtWindow::QtWindow(const WindowView& view, std::shared_ptr<EventQueue> events, ImageStore& images, QWidget* parent)
    : QMainWindow(parent), view_(view), events_(std::move(events)), images_(images) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  canvas_ = new QtCanvas(this);
  canvas_->onResize = [this] {
    for (auto& [number, shown] : controls_)
      if (shown.view.kind == ControlKind::ToolBar) Place(shown);
  };
  setCentralWidget(canvas_);
  sizedTimer_.setSingleShot(true);
  sizedTimer_.setInterval(kSizedDelayMs);
  connect(&sizedTimer_, &QTimer::timeout, this, [this] {
    if (isMinimized()) return;
    // A maximize or restore is told once the window manager's resize that
    // goes with it has come, whichever of the two it sent first.
    int code = pendingSizeCode_ != 0 ? pendingSizeCode_ : EventCode::Sized;
    pendingSizeCode_ = 0;
    SendSize(code);
  });
  applying_ = true;
  ApplyFont();
  std::vector<ControlView> controls = view_.controls;
  view_.controls.clear();
  for (const ControlView& control : controls) ApplyControl(control);
  // A prompt's '&' letter leads to the control after it, built after the prompt.
  for (auto& [number, shown] : controls_)
    if (shown.view.kind == ControlKind::Prompt) Update(shown);
  ApplyWindow(view.window);
  applying_ = false;
}

QtWindow::~QtWindow() = default;

// ---- Dialog units ----

namespace {
// Pixels as an int even for the largest numbers a settings file may hold.
int ToPixels(double pixels) {
  return static_cast<int>(std::lround(std::clamp(pixels, -double(QWIDGETSIZE_MAX), double(QWIDGETSIZE_MAX))));
}
}  // namespace

// In floating point from the start: the product of a huge count of units and
// the unit's size does not fit an int.
int QtWindow::PixelsX(int dlu) const { return ToPixels(static_cast<double>(dlu) * unitX_ / 4.0); }
int QtWindow::PixelsY(int dlu) const { return ToPixels(static_cast<double>(dlu) * unitY_ / 8.0); }
int QtWindow::UnitsX(int pixels) const { return static_cast<int>(std::lround(pixels * 4.0 / unitX_)); }
int QtWindow::UnitsY(int pixels) const { return static_cast<int>(std::lround(pixels * 8.0 / unitY_)); }

QFont QtWindow::FontFor(const FontSpec& spec) const {
  if (spec.face.empty() && spec.points == 0) return font_;
  QFont font(font_);
  if (!spec.face.empty()) font.setFamily(Q(DesktopFontFace(spec.face)));
  if (spec.points > 0) font.setPointSize(spec.points);
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  return font;
}

void QtWindow::ApplyFont() {
  const FontSpec& spec = view_.window.font;
  QFont font(QApplication::font());
  font.setFamily(Q(DesktopFontFace(spec.face.empty() ? "MS Sans Serif" : spec.face)));
  font.setPointSize(spec.points > 0 ? spec.points : 8);
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font_ = font;
  setFont(font_);
  QFontMetrics metrics(font_);
  // The average width of the letters, rounded as the desktop's dialog units are.
  int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  unitX_ = std::max(1, (letters / 26 + 1) / 2);
  unitY_ = std::max(1, metrics.height());
}

QColor QtWindow::TextColorFor(const ControlView& control) const {
  for (int color : {control.textColor, control.font.color, view_.window.textColor, view_.window.font.color})
    if (color != kNoColor) return ColorFromBgr(color);
  return QColor();
}

// ---- The window ----

QSize QtWindow::CanvasPixels(int widthUnits, int heightUnits) const {
  return QSize(std::max(1, PixelsX(widthUnits)), std::max(1, PixelsY(heightUnits)));
}

void QtWindow::ApplyWindow(const WindowProperties& properties) {
  bool first = !isVisible() && windowTitle().isEmpty() && statusParts_.empty();
  // A window that the program places after it was centred goes to its
  // geometry, even one that reads as unchanged (a stored position at 0, 0).
  bool placedUncentred = properties.placeWindow && view_.window.centered && !properties.centered;
  bool geometryChanged = properties.geometry != view_.window.geometry || placedUncentred || first;
  bool fontChanged = properties.font.face != view_.window.font.face || properties.font.points != view_.window.font.points;
  bool limitsChanged = properties.minWidth != view_.window.minWidth || properties.minHeight != view_.window.minHeight ||
                       properties.maxWidth != view_.window.maxWidth || properties.maxHeight != view_.window.maxHeight;
  bool wasApplying = applying_;
  applying_ = true;
  view_.window = properties;
  if (fontChanged) ApplyFont();
  setWindowTitle(Q(properties.title));
  QIcon icon = images_.Icon(properties.icon);
  if (!icon.isNull()) {
    setWindowIcon(icon);
    // The program's icon is the first one its windows show; windows that name
    // none of their own (the help window, message boxes, the printer set-up)
    // carry it too.
    if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(icon);
  }
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (properties.systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (properties.maximizeBox) flags |= Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint;
  // A window of a fixed size with no maximize box (a dialog) draws its own
  // caption and frame, with a close box when it has a system menu: some
  // window managers put every box on each title bar they draw and centre the
  // title over them, which cuts a narrow dialog's caption and lets a modal
  // one be minimized.
  if (!properties.maximizeBox && !properties.resizable) {
    flags = Qt::Window | Qt::FramelessWindowHint;
    if (!caption_) caption_ = new QtCaption(this);
    caption_->SetTitle(Q(properties.title));
    caption_->SetCloseBox(properties.systemMenu);
    // The caption lies inside the frame above the menu bar, if any: the
    // window's margins leave room for both.
    setContentsMargins(kOwnFrameWidth, kOwnFrameWidth + caption_->sizeHint().height(), kOwnFrameWidth,
                       kOwnFrameWidth);
    PlaceCaption();
    caption_->show();
  }
  if (flags != appliedFlags_) {
    // New flags hide a shown window; it comes back at once.
    bool visible = isVisible();
    appliedFlags_ = flags;
    setWindowFlags(flags);
    if (visible) show();
  }
  QPalette palette = QApplication::palette();
  if (properties.backColor != kNoColor) palette.setColor(QPalette::Window, ColorFromBgr(properties.backColor));
  canvas_->setPalette(palette);
  canvas_->SetWallpaper(properties.wallpaper.empty() ? QPixmap() : images_.Picture(properties.wallpaper));
  QCursor cursor;
  if (!properties.cursor.empty() && images_.Cursor(properties.cursor, cursor))
    setCursor(cursor);
  else
    unsetCursor();
  ApplyStatusBar();
  if (geometryChanged)
    ApplyGeometry(first);
  else if (limitsChanged)
    ApplySizeLimits();
  applying_ = wasApplying;
}

void QtWindow::ApplyStatusBar() {
  const auto& widths = view_.window.statusWidths;
  if (widths.empty()) {
    if (statusParts_.empty()) return;
    delete statusBar();
    setStatusBar(nullptr);
    statusParts_.clear();
    return;
  }
  if (statusParts_.size() != widths.size()) {
    for (QLabel* part : statusParts_) delete part;
    statusParts_.clear();
    for (std::size_t i = 0; i < widths.size(); ++i) {
      auto* part = new QLabel(statusBar());
      part->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      part->setIndent(3);
      statusBar()->addWidget(part, widths[i] > 0 ? 0 : 1);
      statusParts_.push_back(part);
    }
  }
  for (std::size_t i = 0; i < widths.size(); ++i) {
    if (widths[i] > 0) statusParts_[i]->setFixedWidth(PixelsX(widths[i]));
    statusParts_[i]->setText(i < view_.window.statusTexts.size() ? Q(view_.window.statusTexts[i]) : QString());
  }
}

void QtWindow::ApplyGeometry(bool firstTime) {
  const WindowProperties& p = view_.window;
  ++programGeometry_;
  // With the canvas held at its size, the layout tells the window's whole
  // size; the bars around the canvas are known once it has been laid out.
  // The whole size counts the menu bar (and a caption and frame of the
  // window's own): a window shown without its menu bar's room and grown a
  // moment later may hear from the window manager the size it was shown at,
  // and meanwhile the menu bar squeezes the canvas.
  canvas_->setFixedSize(CanvasTarget(QSize(0, 0)));
  layout()->invalidate();
  layout()->activate();
  canvas_->setFixedSize(CanvasTarget(layout()->totalMinimumSize() - canvas_->size()));
  layout()->activate();
  QSize whole = layout()->totalMinimumSize();
  if (p.resizable) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    ApplySizeLimits();
    resize(whole);
  } else {
    setFixedSize(whole);
  }
  FitCanvas();
  if (p.centered && !userMoved_) {
    if (QScreen* screen = QApplication::primaryScreen()) {
      QRect area = screen->availableGeometry();
      move(InRoom(area.center() - QPoint(whole.width() / 2, whole.height() / 2)));
    }
  } else {
    // The stored place is the client area's (see Geometry()): set it as such,
    // so the window manager's frame goes around it and nothing drifts.
    setGeometry(QRect(InRoom(QPoint(PixelsX(p.geometry.x), PixelsY(p.geometry.y))), size()));
  }
  if (!firstTime && isVisible()) {
    if (p.geometry.state == WindowState::Maximized && !isMaximized()) showMaximized();
    if (p.geometry.state == WindowState::Minimized && !isMinimized()) {
      activateWhenShown_ = false;
      showMinimized();
    }
    if (p.geometry.state == WindowState::Normal && (isMaximized() || isMinimized())) showNormal();
  }
  --programGeometry_;
}

QMargins QtWindow::FrameMargins() const {
  auto framing = [](const QWidget* w) {
    QRect frame = w->frameGeometry(), client = w->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
  };
  if (QMargins own = framing(this); !own.isNull()) return own;
  for (const QWidget* other : QApplication::topLevelWidgets())
    if (other->isVisible() && !framing(other).isNull()) return framing(other);
  // Before the window manager has framed any window: room enough for a
  // title bar and borders.
  constexpr int kBorder = 8;
  return QMargins(kBorder, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * kBorder, kBorder, kBorder);
}

QRect QtWindow::ScreenRoom() const {
  const WindowGeometry& g = view_.window.geometry;
  QScreen* screen = nullptr;
  if (!view_.window.centered || userMoved_) screen = QGuiApplication::screenAt(QPoint(PixelsX(g.x), PixelsY(g.y)));
  if (!screen && parentWidget()) screen = parentWidget()->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  return screen->availableGeometry().marginsRemoved(FrameMargins());
}

QSize QtWindow::CanvasTarget(QSize bars) const {
  const WindowProperties& p = view_.window;
  QSize canvas = CanvasPixels(p.geometry.width, p.geometry.height);
  QRect room = ScreenRoom();
  if (!p.resizable || !room.isValid()) return canvas;
  return canvas.boundedTo((room.size() - bars).expandedTo(QSize(1, 1)));
}

QPoint QtWindow::InRoom(QPoint at) const {
  QRect room = ScreenRoom();
  if (!room.isValid()) return at;
  at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - width())));
  at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - height())));
  return at;
}

void QtWindow::ApplySizeLimits() {
  const WindowProperties& p = view_.window;
  if (!p.resizable) return;
  ++programGeometry_;
  canvas_->setMinimumSize(p.minWidth > 0 ? CanvasPixels(p.minWidth, p.minHeight) : QSize(0, 0));
  canvas_->setMaximumSize(p.maxWidth > 0 ? CanvasPixels(p.maxWidth, p.maxHeight)
                                         : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  // The layout passes the canvas's limits on to the window, whose size hints
  // tell the window manager how far the user may resize it.
  layout()->invalidate();
  layout()->activate();
  --programGeometry_;
}

void QtWindow::FitCanvas() {
  if (!isVisible() || isMaximized() || isMinimized()) return;
  layout()->activate();
  // Bars whose height changes once the window is shown are made up for here.
  QSize missing = CanvasTarget(size() - canvas_->size()) - canvas_->size();
  if (missing.isNull()) return;
  ++programGeometry_;
  if (view_.window.resizable)
    resize(size() + missing);
  else
    setFixedSize(size() + missing);
  layout()->activate();
  // Grown by its bars, the window still stays whole on the screen.
  if (QPoint at = InRoom(geometry().topLeft()); at != geometry().topLeft()) setGeometry(QRect(at, size()));
  --programGeometry_;
}

void QtWindow::Open() {
  // A new window comes to the front with the keyboard, once it is on the
  // screen (see eventFilter): asked for at once, before the window manager has
  // shown it, the activation would be carried out when it does, and undo a
  // minimized state the program restores meanwhile (a window closed
  // minimized opens minimized).
  if (!windowHandle()) create();
  windowHandle()->installEventFilter(this);
  activateWhenShown_ = view_.window.geometry.state != WindowState::Minimized;
  ++programGeometry_;
  switch (view_.window.geometry.state) {
    case WindowState::Maximized: showMaximized(); break;
    case WindowState::Minimized: showMinimized(); break;
    case WindowState::Normal: show(); break;
  }
  FitCanvas();
  --programGeometry_;
  if (activateWhenShown_) raise();
  // The first control that takes the focus has it, as in any dialog.
  if (focus_ == 0)
    for (const ControlView& control : view_.controls)
      if (TakesFocus(control.kind) && Showing(control) && Enabled(control)) {
        FocusControl(control.number);
        break;
      }
}

WindowGeometry QtWindow::Geometry() const {
  WindowGeometry g;
  // The client area's place, not the frame's: before the window manager has
  // framed a window its frame's extent is unknown, so only the client area's
  // place can be set back exactly.
  g.x = UnitsX(geometry().x());
  g.y = UnitsY(geometry().y());
  g.width = UnitsX(canvas_->width());
  g.height = UnitsY(canvas_->height());
  g.state = isMinimized() ? WindowState::Minimized : isMaximized() ? WindowState::Maximized : WindowState::Normal;
  return g;
}

// ---- Events to the program ----

namespace {
// Events by which the user asks the program for something: a button, menu
// item, check box or row pressed, Enter, Escape, an alerted key, a click on
// a region, a close. An entry left (its text accepted on the way to another
// control), a highlight or a focus moved ask for nothing.
bool IsRequest(const Event& event) {
  switch (event.code) {
    case EventCode::Accepted: return event.keyCode != KeyCode::Tab;
    case EventCode::AlertKey:
    case EventCode::MouseUp:
    case EventCode::CloseWindow: return true;
    default: return false;
  }
}
}  // namespace

void QtWindow::Post(Event event) {
  event.window = view_.window.id;
  if (!events_) return;
  if (typeAhead_ && IsRequest(event))
    events_->Post(std::move(event), typeAhead_->Requested(Thread()));
  else
    events_->Post(std::move(event));
}

void QtWindow::PostControl(int code, int control, std::int64_t data, std::string text, int keyCode) {
  Event event;
  event.code = code;
  event.control = control;
  event.data = data;
  event.text = std::move(text);
  event.keyCode = keyCode;
  Post(std::move(event));
}

void QtWindow::SendSize(int code) {
  Event event;
  event.code = code;
  event.data = PackSize(UnitsX(canvas_->width()), UnitsY(canvas_->height()));
  Post(std::move(event));
}

bool QtWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::Expose && activateWhenShown_ &&
      windowHandle()->isExposed()) {
    activateWhenShown_ = false;
    if (!isMinimized()) {
      raise();
      activateWindow();
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void QtWindow::closeEvent(QCloseEvent* event) {
  // The window goes only when its program closes it. The window manager's
  // close box, Alt+F4 and the own caption's close box all arrive here.
  event->ignore();
  if (view_.window.systemMenu) RequestClose(KeyCode::MouseLeft);
}

void QtWindow::RequestClose(int keyCode) {
  AcceptFocusedEdit();
  PostControl(EventCode::CloseWindow, 0, 0, {}, keyCode);
}

void QtWindow::AcceptFocusedEdit() {
  QWidget* focused = QApplication::focusWidget();
  if (!focused || focused->window() != this) return;
  Shown* shown = Find(ControlOf(focused));
  if (!shown || !shown->widget) return;
  switch (shown->view.kind) {
    case ControlKind::Entry: {
      std::string text = S(static_cast<QLineEdit*>(shown->widget.data())->text());
      if (text != shown->baseline) Accept(shown->view.number, text);
      break;
    }
    case ControlKind::Text: {
      std::string text = ToStoredLines(static_cast<QtTextEdit*>(shown->widget.data())->toPlainText());
      if (text != shown->baseline) Accept(shown->view.number, text);
      break;
    }
    case ControlKind::Combo:
    case ControlKind::DropCombo: {
      auto* combo = static_cast<QComboBox*>(shown->widget.data());
      std::string text = S(combo->currentText());
      if (combo->isEditable() && text != shown->baseline) Accept(shown->view.number, text);
      break;
    }
    case ControlKind::Spin:
      // Takes the typed value as Enter would (valueChanged accepts it).
      static_cast<QSpinBox*>(shown->widget.data())->interpretText();
      break;
    default:
      break;
  }
}

void QtWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // Escape presses the window's cancel button, as a click on it would: what
    // was typed into the focused control is accepted first, so that a changed
    // form still asks whether to save.
    for (auto& [number, shown] : controls_)
      if (shown.view.isCancel && shown.view.kind == ControlKind::Button && Showing(shown.view) &&
          Enabled(shown.view)) {
        Press(shown, KeyCode::Esc);
        return;
      }
    if (view_.window.escapeCloses && view_.window.systemMenu) {
      RequestClose(KeyCode::Esc);
      return;
    }
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter presses the focused button, else the window's default button.
    if (Shown* focused = Find(ControlOf(focusWidget()));
        focused && focused->view.kind == ControlKind::Button) {
      Press(*focused);
      return;
    }
    for (auto& [number, shown] : controls_)
      if (shown.view.isDefault && shown.view.kind == ControlKind::Button && Showing(shown.view) &&
          Enabled(shown.view)) {
        Press(shown, KeyCode::Enter);
        return;
      }
  }
  QMainWindow::keyPressEvent(event);
}

void QtWindow::wheelEvent(QWheelEvent* event) {
  // A turn that no control took moves the window's upright scroll bar.
  for (auto& [number, shown] : controls_) {
    const ControlView& c = shown.view;
    if (c.kind != ControlKind::ScrollBar || c.hScroll || !shown.widget || !Showing(c) || !Enabled(c)) continue;
    std::unique_ptr<QWheelEvent> turn(event->clone());
    QApplication::sendEvent(shown.widget, turn.get());
    event->setAccepted(turn->isAccepted());
    return;
  }
  QMainWindow::wheelEvent(event);
}

void QtWindow::PlaceCaption() {
  if (!caption_) return;
  caption_->setGeometry(kOwnFrameWidth, kOwnFrameWidth, std::max(0, width() - 2 * kOwnFrameWidth),
                        caption_->sizeHint().height());
}

void QtWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  PlaceCaption();
  // Maximized windows too: the window manager may send the new size after
  // the new state, and the layout must follow the size.
  if (programGeometry_ > 0 || applying_ || !isVisible() || isMinimized()) return;
  sizedTimer_.start();
}

void QtWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (programGeometry_ == 0 && !applying_ && isVisible() && event->oldPos() != event->pos()) userMoved_ = true;
}

void QtWindow::BringBackWindowAbove() {
  // A window standing on this one holds it up (the note form over the main
  // list). Minimized, or buried under this one by a click, it left the user a
  // window that took no input and nothing to show why: activating the window
  // below brings the window above back in front. A dialog modal to the
  // topmost of them (the printer set-up, a message box) holds it up the same
  // way.
  QWidget* above = nullptr;
  QtWindow* top = this;
  for (QtWindow* at = this; at;) {
    QtWindow* next = nullptr;
    for (QtWindow* child : at->findChildren<QtWindow*>(Qt::FindDirectChildrenOnly))
      if (child->isVisible()) next = child;
    if (next) above = top = next;
    at = next;
  }
  for (QDialog* dialog : top->findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
    if (dialog->isVisible() && dialog->windowModality() != Qt::NonModal) above = dialog;
  if (!above) return;
  if (above->isMinimized()) above->setWindowState(above->windowState() & ~Qt::WindowMinimized);
  above->raise();
  above->activateWindow();
}

void QtWindow::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  if (!caption_) return;
  // The double frame round a window that draws its own caption.
  QPainter painter(this);
  QRect outer = rect().adjusted(0, 0, -1, -1);
  painter.setPen(palette().color(QPalette::Shadow));
  painter.drawRect(outer);
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(outer.adjusted(kOwnFrameWidth - 1, kOwnFrameWidth - 1, 1 - kOwnFrameWidth, 1 - kOwnFrameWidth));
}

void QtWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (caption_ && event->type() == QEvent::ActivationChange) caption_->update();
  if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) BringBackWindowAbove();
    PostControl(isActiveWindow() ? EventCode::GainFocus : EventCode::LoseFocus, 0);
  } else if (event->type() == QEvent::WindowStateChange && parentWidget() && !view_.window.maximizeBox &&
             programGeometry_ == 0 && !applying_) {
    // A window standing on another (a dialog, a note form) without a minimize
    // box of its own: a window manager that minimizes it all the same (from
    // its title bar or window menu) would leave the window below it, which it
    // holds up, with nothing to show why. It comes straight back.
    if (isMinimized())
      QTimer::singleShot(0, this, [this] {
        if (isMinimized()) showNormal();
      });
  } else if (event->type() == QEvent::WindowStateChange && programGeometry_ == 0 && !applying_) {
    auto* change = static_cast<QWindowStateChangeEvent*>(event);
    bool wasMaximized = change->oldState() & Qt::WindowMaximized;
    int code = isMaximized() ? EventCode::Maximized
               : (wasMaximized || change->oldState() & Qt::WindowMinimized) && !isMinimized() ? EventCode::Restored
                                                                                               : 0;
    // Told when the size that goes with the new state has settled.
    if (code != 0) {
      pendingSizeCode_ = code;
      sizedTimer_.start();
    } else {
      sizedTimer_.stop();
    }
  }
}

bool QtWindow::TakeAlertKey(int keyCode, const QString& typed) {
  std::vector<int> keys = view_.window.alertKeys;
  if (const Shown* focused = Find(focus_)) keys.insert(keys.end(), focused->view.alertKeys.begin(), focused->view.alertKeys.end());
  bool character = !typed.isEmpty() && typed[0].category() != QChar::Other_Control;
  if (character && std::find(keys.begin(), keys.end(), KeyCode::TypedCharacter) != keys.end()) {
    PostControl(EventCode::AlertKey, focus_, 0, S(typed), KeyCode::TypedCharacter);
    return true;
  }
  if (keyCode == 0) return false;
  for (int alerted : keys)
    if (alerted == keyCode) {
      PostControl(EventCode::AlertKey, focus_, 0, {}, keyCode);
      return true;
    }
  return false;
}

void QtWindow::FocusArrived(QWidget* widget) {
  int number = ControlOf(widget);
  if (number == 0 || number == focus_) return;
  focus_ = number;
  const Shown* shown = Find(number);
  if (!statusParts_.empty() && shown) {
    const std::string& first = view_.window.statusTexts.empty() ? std::string() : view_.window.statusTexts[0];
    statusParts_[0]->setText(Q(shown->view.message.empty() ? first : shown->view.message));
  }
  if (!applying_) PostControl(EventCode::Selected, number);
}

void QtWindow::FocusControl(int number) {
  Shown* shown = Find(number);
  if (!shown || !shown->widget) return;
  focus_ = number;  // the program's own move: no EVENT:Selected back
  QWidget* widget = shown->widget;
  if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit()) widget = combo->lineEdit();
  // A tab takes the focus on its sheet's row of tabs.
  if (shown->view.kind == ControlKind::Tab)
    if (Shown* sheet = Find(shown->view.parent); sheet && sheet->widget) widget = sheet->widget;
  widget->setFocus(Qt::OtherFocusReason);
}

// ---- Controls ----

QtWindow::Shown* QtWindow::Find(int number) {
  auto it = controls_.find(number);
  return it == controls_.end() ? nullptr : &it->second;
}

const QtWindow::Shown* QtWindow::Find(int number) const {
  auto it = controls_.find(number);
  return it == controls_.end() ? nullptr : &it->second;
}

QWidget* QtWindow::ControlWidget(int number) const {
  const Shown* shown = Find(number);
  return shown ? shown->widget.data() : nullptr;
}

const ControlView* QtWindow::ShownControl(int number) const {
  const Shown* shown = Find(number);
  return shown ? &shown->view : nullptr;
}

int QtWindow::ControlOf(const QWidget* widget) const {
  for (const QWidget* at = widget; at && at != this; at = at->parentWidget())
    for (const auto& [number, shown] : controls_)
      if (shown.widget == at && shown.view.kind != ControlKind::Tab) {
        // A sheet holds no controls of its own (they lie on the canvas): what
        // takes the focus in it is its row of tabs, which stands for the tab
        // chosen, so that the help key shows that tab's topic.
        if (shown.view.kind == ControlKind::Sheet && shown.view.selected != 0) return shown.view.selected;
        return number;
      }
  return 0;
}

int QtWindow::VisibleListRows(int number) const {
  const Shown* shown = Find(number);
  auto* list = shown ? qobject_cast<QtListControl*>(shown->widget.data()) : nullptr;
  return list ? list->VisibleRows() : 1;
}

QWidget* QtWindow::Container(const ControlView& control) const {
  if (const Shown* parent = Find(control.parent); parent && parent->view.kind == ControlKind::ToolBar && parent->widget)
    return parent->widget;
  return canvas_;
}

void QtWindow::ApplyControl(const ControlView& control) {
  bool wasApplying = applying_;
  applying_ = true;
  if (ControlView* known = FindControl(view_, control.number))
    *known = control;
  else
    view_.controls.push_back(control);
  Shown* shown = Find(control.number);
  if (shown && shown->view.kind != control.kind) {
    RemoveControl(control.number);
    view_.controls.push_back(control);
    shown = nullptr;
  }
  if (!shown) {
    shown = &controls_[control.number];
    shown->view = control;
    if (IsMenuKind(control.kind))
      BuildMenu(*shown);
    else
      Build(*shown);
  }
  shown->view = control;
  if (IsMenuKind(control.kind))
    UpdateMenu(*shown);
  else
    Update(*shown);
  Arrange();
  applying_ = wasApplying;
}

void QtWindow::RemoveControl(int number) {
  auto it = controls_.find(number);
  if (it == controls_.end()) return;
  Shown& shown = it->second;
  if (shown.view.kind == ControlKind::Tab && shown.widget)
    if (Shown* sheet = Find(shown.view.parent))
      if (auto* tabs = qobject_cast<QTabWidget*>(sheet->widget.data())) tabs->removeTab(tabs->indexOf(shown.widget));
  delete shown.widget.data();
  delete shown.menu.data();
  delete shown.action.data();
  controls_.erase(it);
  auto& controls = view_.controls;
  for (auto c = controls.begin(); c != controls.end(); ++c)
    if (c->number == number) {
      controls.erase(c);
      break;
    }
  if (focus_ == number) focus_ = 0;
}

bool QtWindow::Showing(const ControlView& control) const {
  const ControlView* at = &control;
  for (int depth = 0; at && depth < 16; ++depth) {
    if (at->hidden) return false;
    if (at->parent == 0) return true;
    const ControlView* parent = FindControl(view_, at->parent);
    if (!parent) return true;
    if (parent->kind == ControlKind::Tab && at->kind != ControlKind::Tab) {
      const ControlView* sheet = FindControl(view_, parent->parent);
      if (sheet && sheet->selected != parent->number) return false;
    }
    at = parent;
  }
  return true;
}

bool QtWindow::Enabled(const ControlView& control) const {
  const ControlView* at = &control;
  for (int depth = 0; at && depth < 16; ++depth) {
    if (at->disabled) return false;
    at = at->parent == 0 ? nullptr : FindControl(view_, at->parent);
  }
  return true;
}

void QtWindow::Arrange() {
  for (auto& [number, shown] : controls_) {
    const ControlView& c = shown.view;
    if (IsMenuKind(c.kind)) {
      if (shown.action) {
        shown.action->setVisible(!c.hidden);
        shown.action->setEnabled(Enabled(c));
      }
      continue;
    }
    if (!shown.widget) continue;
    if (c.kind == ControlKind::Tab) {
      if (Shown* sheet = Find(c.parent))
        if (auto* tabs = qobject_cast<QTabWidget*>(sheet->widget.data())) {
          int index = tabs->indexOf(shown.widget);
          tabs->setTabVisible(index, !c.hidden);
          tabs->setTabEnabled(index, !c.disabled);
          if (sheet->view.selected == number && tabs->currentIndex() != index) tabs->setCurrentIndex(index);
        }
      continue;
    }
    shown.widget->setVisible(Showing(c));
    shown.widget->setEnabled(Enabled(c));
  }
}

void QtWindow::Place(Shown& shown) {
  const ControlView& c = shown.view;
  QWidget* widget = shown.widget;
  if (!widget || c.kind == ControlKind::Tab) return;
  if (c.kind == ControlKind::ToolBar) {
    // As wide as the window, whatever its size.
    int x = PixelsX(c.rect.x);
    int width = std::max(c.rect.width > 0 ? PixelsX(c.rect.width) : 0, canvas_->width() - x);
    widget->setGeometry(x, PixelsY(c.rect.y), width, PixelsY(c.rect.height > 0 ? c.rect.height : 16));
    return;
  }
  QSize natural = widget->sizeHint();
  int width = c.rect.width == kAutoSize ? natural.width() : PixelsX(c.rect.width);
  int height = c.rect.height == kAutoSize ? natural.height() : PixelsY(c.rect.height);
  if (c.kind == ControlKind::Line) {
    width = std::max(width, 1);
    height = std::max(height, 1);
  }
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    // A combination box's height is that of its dropped-down list; the box
    // itself is one line high, no taller than a one-line entry, so that the
    // two line up in a row.
    int line = QFontMetrics(combo->font()).height();
    int box = std::min(natural.height(), PixelsY(kEntryLineUnits));
    combo->setMaxVisibleItems(std::max(1, (height - box) / std::max(1, line)));
    height = box;
  }
  widget->setGeometry(PixelsX(c.rect.x), PixelsY(c.rect.y), width, height);
}

void QtWindow::Accept(int number, const std::string& text) {
  if (Shown* shown = Find(number)) shown->baseline = text;
  if (ControlView* c = FindControl(view_, number)) c->text = text;
  PostControl(EventCode::Accepted, number, 0, text, KeyCode::Tab);
}

void QtWindow::Press(Shown& shown, int keyCode) {
  const ControlView& c = shown.view;
  const bool onTheTypedText = c.standardAction == "copy" || c.standardAction == "cut" || c.standardAction == "paste";
  // Whatever the press does, it does to what the user typed: a click has
  // already taken it (the focus moved to the button), an Alt letter, Enter,
  // Escape or a menu item leave the focus in the entry.
  if (!onTheTypedText) AcceptFocusedEdit();
  if (c.standardAction.empty()) {
    std::int64_t data = 0;
    if (c.kind == ControlKind::Check) data = c.checked ? 1 : 0;
    PostControl(EventCode::Accepted, c.number, data, {}, keyCode);
    return;
  }
  if (c.standardAction == "close") {
    PostControl(EventCode::CloseWindow, 0, 0, {}, KeyCode::MouseLeft);
  } else if (c.standardAction == "printsetup") {
    if (printerSetup_) printerSetup_->Start(this);
  } else if (c.standardAction == "copy" || c.standardAction == "cut" || c.standardAction == "paste") {
    // On the selected text of the control that has the focus.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() == this)
      QMetaObject::invokeMethod(focused, c.standardAction.c_str(), Qt::DirectConnection);
  }
}

void QtWindow::TabChosen(QTabWidget* sheet, int index) {
  if (applying_) return;
  for (auto& [number, shown] : controls_)
    if (shown.widget == sheet) {
      QWidget* page = sheet->widget(index);
      for (auto& [tabNumber, tab] : controls_)
        if (tab.view.kind == ControlKind::Tab && tab.widget == page) {
          shown.view.selected = tabNumber;
          if (ControlView* c = FindControl(view_, number)) c->selected = tabNumber;
          applying_ = true;
          Arrange();
          applying_ = false;
          PostControl(EventCode::NewSelection, number, tabNumber, {}, KeyCode::MouseLeft);
          // With the focus on the tabs, the newly chosen tab has it now.
          if (QWidget* focused = QApplication::focusWidget(); focused && sheet->isAncestorOf(focused))
            FocusArrived(focused);
          return;
        }
    }
}

void QtWindow::Build(Shown& shown) {
  const ControlView& c = shown.view;
  const int number = c.number;
  const ControlAdapter* adapter = AdapterFor(c.kind);
  if (!adapter) return;
  QWidget* parent = Container(c);
  QWidget* widget = (this->*adapter->build)(shown, parent);
  if (!widget) return;  // a tab's page belongs to its sheet
  shown.widget = widget;
  if (!TakesFocus(c.kind) && c.kind != ControlKind::Sheet) widget->setFocusPolicy(Qt::NoFocus);
  // Fill the canvas in control order: later controls lie on top of earlier
  // ones, except that frames and sheets are backgrounds: they lie beneath
  // every other control, whatever the order (a list declared before the
  // sheet around it still shows).
  widget->raise();
  KeepBarsOnTop();
  if (IsBackground(c.kind))
    for (const ControlView& other : view_.controls) {
      const Shown* built = Find(other.number);
      if (other.number == number || !built || !built->widget || IsBackground(other.kind) ||
          built->widget->parentWidget() != parent)
        continue;
      widget->stackUnder(built->widget);
      break;
    }
}

void QtWindow::KeepBarsOnTop() {
  // Tool bars and scroll bars frame the client area: controls that a program
  // moves partly out of view (a scrolled page) pass beneath them.
  for (auto& [number, shown] : controls_)
    if ((shown.view.kind == ControlKind::ToolBar || shown.view.kind == ControlKind::ScrollBar) && shown.widget &&
        shown.widget->parentWidget() == canvas_)
      shown.widget->raise();
}

void QtWindow::Update(Shown& shown) {
  const ControlView& c = shown.view;
  QWidget* widget = shown.widget;
  if (!widget) return;
  if (c.kind == ControlKind::Tab) return UpdateTab(shown);
  widget->setFont(FontFor(c.font));
  // A tool bar keeps the desktop's colours on any window background.
  QPalette palette = widget->parentWidget() && c.kind != ControlKind::ToolBar ? widget->parentWidget()->palette()
                                                                              : QApplication::palette();
  // A check box or radio button draws its mark in the Text colour on the
  // indicator's own face: its text colour is the caption's only, so that a
  // white caption still shows a visible tick.
  bool indicator = c.kind == ControlKind::Check || c.kind == ControlKind::Radio;
  // The colour is the enabled control's: a disabled one keeps the desktop's
  // disabled ink, so that it looks disabled whatever its own colour.
  if (QColor ink = TextColorFor(c); ink.isValid())
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
      if (!(indicator && role == QPalette::Text))
        for (auto group : {QPalette::Active, QPalette::Inactive}) palette.setColor(group, role, ink);
  if (c.backColor != kNoColor) {
    QColor back = ColorFromBgr(c.backColor);
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::Base, back);
    palette.setColor(QPalette::Button, back);
  }
  widget->setPalette(palette);
  widget->setToolTip(Q(c.tip));
  QCursor cursor;
  if (!c.cursor.empty() && images_.Cursor(c.cursor, cursor))
    widget->setCursor(cursor);
  else
    widget->unsetCursor();
  Qt::Alignment justify = c.justify == Justify::Right || c.justify == Justify::Decimal ? Qt::AlignRight
                          : c.justify == Justify::Center                              ? Qt::AlignHCenter
                                                                                      : Qt::AlignLeft;
  const ControlAdapter* adapter = AdapterFor(c.kind);
  if (adapter && adapter->update) (this->*adapter->update)(shown, justify);
  Place(shown);
  if (adapter && adapter->placed) (this->*adapter->placed)(shown);
}

void QtWindow::BuildMenu(Shown& shown) {
  const ControlView& c = shown.view;
  const int number = c.number;
  Shown* parent = Find(c.parent);
  QMenu* parentMenu = parent ? parent->menu.data() : nullptr;
  QWidget* host = parentMenu ? static_cast<QWidget*>(parentMenu) : menuBar();
  switch (c.kind) {
    case ControlKind::Menu: {
      auto* menu = new QMenu(host);
      shown.menu = menu;
      shown.action = menu->menuAction();
      host->addAction(menu->menuAction());
      break;
    }
    case ControlKind::MenuItem: {
      auto* action = new QAction(host);
      connect(action, &QAction::triggered, this, [this, number](bool checked) {
        Shown* s = Find(number);
        if (!s) return;
        if (s->view.checkItem) s->view.checked = checked;
        // A menu item takes no focus: Press gives it what was typed into
        // the focused entry, as it does a button.
        Press(*s);
      });
      host->addAction(action);
      shown.action = action;
      break;
    }
    case ControlKind::Separator: {
      auto* action = new QAction(host);
      action->setSeparator(true);
      host->addAction(action);
      shown.action = action;
      break;
    }
    default:
      break;
  }
}

void QtWindow::UpdateMenu(Shown& shown) {
  const ControlView& c = shown.view;
  if (!shown.action || c.kind == ControlKind::Separator) return;
  shown.action->setText(Q(c.text));
  shown.action->setToolTip(Q(c.tip));
  shown.action->setStatusTip(Q(c.message));
  QIcon icon = images_.Icon(c.icon);
  shown.action->setIcon(icon);
  if (c.kind == ControlKind::MenuItem) {
    shown.action->setCheckable(c.checkItem);
    shown.action->setChecked(c.checked);
  }
}

}  // namespace quillora
