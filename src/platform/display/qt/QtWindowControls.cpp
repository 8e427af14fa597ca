#include "platform/display/qt/QtWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/display/qt/ImageStore.h"
#include "platform/display/qt/QtControlWidgets.h"
#include "platform/display/qt/QtListControl.h"
#include "platform/display/qt/QtWindowShared.h"
#include "platform/event/KeyCode.h"

// The window's control adapters: for each kind of control, how its widget is
// made and connected, and how it is brought up to date with the control's
// view. The window applies what every control shares (font, colours, tip,
// cursor, place, stacking) around them.

namespace quillora {

namespace {

// The text broken into two lines at the blank nearest its middle, or "" when
// it has no blank.
QString TwoLines(const QString& text) {
  int best = -1;
  for (int i = 0; i < text.size(); ++i)
    if (text[i] == ' ' && (best < 0 || std::abs(i - text.size() / 2) < std::abs(best - text.size() / 2))) best = i;
  if (best < 0) return QString();
  QString broken = text;
  broken[best] = '\n';
  return broken;
}

// Stands the icon beside the text when both fit across the button (the text
// broken into two lines if need be), else above it; the icon is drawn at 32
// pixels where there is room, else at 16. An icon alone takes the whole face
// when it fits there.
void LayOutButton(QToolButton& button, const ControlView& c, QIcon icon) {
  QString text = QString::fromUtf8(c.text.c_str());
  button.setText(text);
  button.setIcon(icon);
  if (icon.isNull()) {
    button.setToolButtonStyle(Qt::ToolButtonTextOnly);
    return;
  }
  auto fits = [&](Qt::ToolButtonStyle style, int size, const QString& shown) {
    button.setToolButtonStyle(style);
    button.setIconSize(QSize(size, size));
    button.setText(shown);
    QSize wanted = button.sizeHint();
    if (style == Qt::ToolButtonIconOnly) {
      int frame = c.flat ? 0 : 4;  // a flat button draws no bevel around its icon
      return size <= button.width() - frame && size <= button.height() - frame;
    }
    return wanted.width() <= button.width() && wanted.height() <= button.height();
  };
  if (c.text.empty()) {
    for (int size : {32, 16})
      if (fits(Qt::ToolButtonIconOnly, size, text)) return;
    fits(Qt::ToolButtonIconOnly, 16, text);
    return;
  }
  QString broken = TwoLines(text);
  if (c.iconLeft)
    for (int size : {32, 16}) {
      if (fits(Qt::ToolButtonTextBesideIcon, size, text)) return;
      if (!broken.isEmpty() && fits(Qt::ToolButtonTextBesideIcon, size, broken)) return;
    }
  for (int size : {32, 16})
    if (fits(Qt::ToolButtonTextUnderIcon, size, text)) return;
  fits(c.iconLeft ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon, 16, text);  // too small: clipped
}

}  // namespace

const QtWindow::ControlAdapter* QtWindow::AdapterFor(ControlKind kind) {
  static const std::pair<ControlKind, ControlAdapter> kAdapters[] = {
      {ControlKind::String, {&QtWindow::BuildLabel, &QtWindow::UpdateLabel}},
      {ControlKind::VariableString, {&QtWindow::BuildLabel, &QtWindow::UpdateLabel}},
      {ControlKind::Prompt, {&QtWindow::BuildLabel, &QtWindow::UpdateLabel}},
      {ControlKind::Entry, {&QtWindow::BuildEntry, &QtWindow::UpdateEntry}},
      {ControlKind::Text, {&QtWindow::BuildText, &QtWindow::UpdateText}},
      {ControlKind::Button, {&QtWindow::BuildButton, &QtWindow::UpdateButton, &QtWindow::PlaceButton}},
      {ControlKind::Check, {&QtWindow::BuildCheck, &QtWindow::UpdateCheck}},
      {ControlKind::Radio, {&QtWindow::BuildRadio, &QtWindow::UpdateCheck}},
      {ControlKind::Option, {&QtWindow::BuildGroup, &QtWindow::UpdateGroup}},
      {ControlKind::Group, {&QtWindow::BuildGroup, &QtWindow::UpdateGroup}},
      {ControlKind::List, {&QtWindow::BuildList, &QtWindow::UpdateList}},
      {ControlKind::Sheet, {&QtWindow::BuildSheet}},
      {ControlKind::Tab, {&QtWindow::BuildTab}},
      {ControlKind::Region, {&QtWindow::BuildRegion}},
      {ControlKind::Progress, {&QtWindow::BuildProgress, &QtWindow::UpdateProgress}},
      {ControlKind::Spin, {&QtWindow::BuildSpin, &QtWindow::UpdateSpin}},
      {ControlKind::Combo, {&QtWindow::BuildCombo, &QtWindow::UpdateCombo}},
      {ControlKind::DropCombo, {&QtWindow::BuildCombo, &QtWindow::UpdateCombo}},
      {ControlKind::DropList, {&QtWindow::BuildCombo, &QtWindow::UpdateCombo}},
      {ControlKind::Panel, {&QtWindow::BuildPanel, &QtWindow::UpdateFrame}},
      {ControlKind::Box, {&QtWindow::BuildBox, &QtWindow::UpdateFrame}},
      {ControlKind::Image, {&QtWindow::BuildImage, &QtWindow::UpdateImage}},
      {ControlKind::Line, {&QtWindow::BuildLine}},
      {ControlKind::ScrollBar, {&QtWindow::BuildScrollBar, &QtWindow::UpdateScrollBar}},
      {ControlKind::ToolBar, {&QtWindow::BuildToolBar}},
  };
  for (const auto& [k, adapter] : kAdapters)
    if (k == kind) return &adapter;
  return nullptr;  // menus, menu items and separators are the menu bar's
}

// String, variable string and prompt.
QWidget* QtWindow::BuildLabel(Shown& /*shown*/, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

void QtWindow::UpdateLabel(Shown& shown, Qt::Alignment justify) {
  const ControlView& c = shown.view;
  QWidget* widget = shown.widget;
  QString text = Q(c.text);
  auto* label = static_cast<QLabel*>(widget);
  label->setAlignment(justify | Qt::AlignTop);
  bool severalLines = c.rect.height != kAutoSize && PixelsY(c.rect.height) >= 2 * QFontMetrics(label->font()).height();
  label->setWordWrap(severalLines);
  label->setAutoFillBackground(c.backColor != kNoColor);
  if (c.kind == ControlKind::Prompt) {
    // The '&' letter of a prompt takes the focus to the control after it.
    QWidget* buddy = nullptr;
    bool after = false;
    for (const ControlView& other : view_.controls) {
      if (after && TakesFocus(other.kind)) {
        buddy = ControlWidget(other.number);
        break;
      }
      if (other.number == c.number) after = true;
    }
    label->setTextFormat(Qt::AutoText);
    label->setText(buddy ? text : Q(WithoutAmpersands(c.text)));
    label->setBuddy(buddy);
  } else {
    label->setText(text);
  }
}

QWidget* QtWindow::BuildEntry(Shown& shown, QWidget* parent) {
  const int number = shown.view.number;
  auto* edit = new QLineEdit(parent);
  edit->setMaxLength(32767);  // the validator holds the control's limit
  edit->setValidator(new FieldTextValidator(edit, [this] { return applying_; }));
  connect(edit, &QLineEdit::returnPressed, this, [this, number, edit] {
    if (Shown* s = Find(number)) s->baseline = S(edit->text());
    PostControl(EventCode::Accepted, number, 0, S(edit->text()), KeyCode::Enter);
  });
  connect(edit, &QLineEdit::editingFinished, this, [this, number, edit] {
    Shown* s = Find(number);
    if (s && S(edit->text()) != s->baseline) Accept(number, S(edit->text()));
  });
  connect(edit, &QLineEdit::textEdited, this, [this, number](const QString& text) {
    Shown* s = Find(number);
    if (s && s->view.immediate) PostControl(EventCode::NewSelection, number, 0, S(text));
  });
  return edit;
}

void QtWindow::UpdateEntry(Shown& shown, Qt::Alignment justify) {
  const ControlView& c = shown.view;
  QWidget* widget = shown.widget;
  QString text = Q(c.text);
  auto* edit = static_cast<QLineEdit*>(widget);
  if (edit->text() != text) edit->setText(text);
  if (auto* validator = qobject_cast<FieldTextValidator*>(const_cast<QValidator*>(edit->validator())))
    validator->SetMaxLength(c.maxLength);
  edit->setReadOnly(c.readOnly);
  edit->setAlignment(justify);
  shown.baseline = c.text;
}

QWidget* QtWindow::BuildText(Shown& shown, QWidget* parent) {
  const int number = shown.view.number;
  auto* edit = new QtTextEdit(parent);
  edit->onLeave = [this, number, edit] {
    Shown* s = Find(number);
    std::string text = ToStoredLines(edit->toPlainText());
    if (s && text != s->baseline) Accept(number, text);
  };
  connect(edit, &QPlainTextEdit::textChanged, this, [this, number, edit] {
    Shown* s = Find(number);
    if (!applying_ && s && s->view.immediate)
      PostControl(EventCode::NewSelection, number, 0, ToStoredLines(edit->toPlainText()));
  });
  return edit;
}

void QtWindow::UpdateText(Shown& shown, Qt::Alignment /*justify*/) {
  const ControlView& c = shown.view;
  QWidget* widget = shown.widget;
  auto* edit = static_cast<QtTextEdit*>(widget);
  QString lines = FromStoredLines(c.text);
  if (edit->toPlainText() != lines) edit->setPlainText(lines);
  edit->SetMaxLength(c.maxLength);
  edit->setReadOnly(c.readOnly);
  edit->setLineWrapMode(c.hScroll ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  edit->setVerticalScrollBarPolicy(c.vScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  shown.baseline = ToStoredLines(lines);
}

QWidget* QtWindow::BuildButton(Shown& shown, QWidget* parent) {
  const int number = shown.view.number;
  // A tool button can stand its icon beside or above its text.
  auto* button = new QtButton(parent);
  button->setFocusPolicy(Qt::StrongFocus);
  connect(button, &QAbstractButton::clicked, this, [this, number] {
    if (Shown* s = Find(number)) Press(*s);
  });
  return button;
}

void QtWindow::UpdateButton(Shown& shown, Qt::Alignment justify) {
  const ControlView& c = shown.view;
  QWidget* widget = shown.widget;
  QString text = Q(c.text);
  auto* button = static_cast<QtButton*>(widget);
  button->setText(text);
  button->setAutoRaise(c.flat);
  button->SetTextAlignment(justify);
}

// Once placed: a picture file from disk (a page image) fills the whole
// button; otherwise its icon and caption are laid out on its face.
void QtWindow::PlaceButton(Shown& shown) {
  const ControlView& c = shown.view;
  auto* button = static_cast<QtButton*>(shown.widget.data());
  QPixmap picture = ImageStore::IsFile(c.icon) ? images_.Picture(c.icon) : QPixmap();
  button->SetPicture(picture);
  if (picture.isNull())
    LayOutButton(*button, c, images_.Icon(c.icon));
  else
    LayOutButton(*button, c, QIcon());
}

QWidget* QtWindow::BuildCheck(Shown& shown, QWidget* parent) {
  const int number = shown.view.number;
  auto* check = new QCheckBox(parent);
  connect(check, &QCheckBox::clicked, this, [this, number](bool checked) {
    Shown* s = Find(number);
    if (!s) return;
    s->view.checked = checked;
    if (ControlView* v = FindControl(view_, number)) v->checked = checked;
    Press(*s);
  });
  return check;
}

// Check box and radio button.
void QtWindow::UpdateCheck(Shown& shown, Qt::Alignment /*justify*/) {
  const ControlView& c = shown.view;
  QWidget* widget = shown.widget;
  QString text = Q(c.text);
  auto* button = static_cast<QAbstractButton*>(widget);
  button->setText(text);
  button->setChecked(c.checked);
}

QWidget* QtWindow::BuildRadio(Shown& shown, QWidget* parent) {
  const ControlView& c = shown.view;
  const int number = shown.view.number;
  auto* radio = new QRadioButton(parent);
  radio->setAutoExclusive(false);
  if (c.parent != 0) {
    QButtonGroup*& group = optionGroups_[c.parent];
    if (!group) group = new QButtonGroup(this);
    group->addButton(radio);
  }
  connect(radio, &QRadioButton::clicked, this, [this, number] {
    if (Shown* s = Find(number)) Press(*s);
  });
  return radio;
}

// Option box and group box.
QWidget* QtWindow::BuildGroup(Shown& /*shown*/, QWidget* parent) {
  auto* box = new QGroupBox(parent);
  box->setAttribute(Qt::WA_TransparentForMouseEvents);
  return box;
}

void QtWindow::UpdateGroup(Shown& shown, Qt::Alignment /*justify*/) {
  const ControlView& c = shown.view;
  QWidget* widget = shown.widget;
  QString text = Q(c.text);
  auto* box = static_cast<QGroupBox*>(widget);
  box->setTitle(text);
  box->setFlat(c.kind == ControlKind::Option && c.text.empty());
}

QWidget* QtWindow::BuildList(Shown& shown, QWidget* parent) {
  const int number = shown.view.number;
  auto* list = new QtListControl(
      images_, [this](int dlu) { return PixelsX(dlu); },
      [this, number](Event event) {
        if (Shown* s = Find(number); s && event.code == EventCode::NewSelection) {
          s->view.selected = static_cast<int>(event.data);
          if (ControlView* v = FindControl(view_, number)) v->selected = s->view.selected;
        }
        event.control = number;
        Post(std::move(event));
      },
      parent);
  return list;
}

void QtWindow::UpdateList(Shown& shown, Qt::Alignment /*justify*/) {
  const ControlView& c = shown.view;
  QWidget* widget = shown.widget;
  static_cast<QtListControl*>(widget)->SetView(c);
}

QWidget* QtWindow::BuildSheet(Shown& /*shown*/, QWidget* parent) {
  auto* tabs = new QTabWidget(parent);
  // A click on a tab takes the focus, as the Tab key does: the control that
  // had it loses it, and gains it again (EVENT:Selected) when next clicked.
  tabs->setFocusPolicy(Qt::StrongFocus);
  tabs->tabBar()->setFocusPolicy(Qt::StrongFocus);
  tabs->tabBar()->setStyle(CompactTabStyle());
  connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int index) { TabChosen(tabs, index); });
  return tabs;
}

// A tab is a page of its sheet: the sheet shows its caption, tip and icon.
// Its widget is the page, which the sheet holds; no widget of its own is
// returned.
QWidget* QtWindow::BuildTab(Shown& shown, QWidget* /*parent*/) {
  const ControlView& c = shown.view;
  Shown* sheet = Find(c.parent);
  auto* tabs = sheet ? qobject_cast<QTabWidget*>(sheet->widget.data()) : nullptr;
  if (!tabs) return nullptr;
  auto* page = new QWidget();
  page->setAttribute(Qt::WA_TransparentForMouseEvents);
  tabs->addTab(page, QString());
  shown.widget = page;
  return nullptr;
}

void QtWindow::UpdateTab(Shown& shown) {
  const ControlView& c = shown.view;
  QWidget* widget = shown.widget;
  QString text = Q(c.text);
  if (Shown* sheet = Find(c.parent))
    if (auto* tabs = qobject_cast<QTabWidget*>(sheet->widget.data())) {
      int index = tabs->indexOf(widget);
      tabs->setTabText(index, text);
      tabs->setTabToolTip(index, Q(c.tip));
      QIcon icon = images_.Icon(c.icon);
      tabs->setTabIcon(index, icon);
    }
}

QWidget* QtWindow::BuildRegion(Shown& shown, QWidget* parent) {
  const int number = shown.view.number;
  auto* region = new QtRegion(parent);
  region->onRelease = [this, number](Qt::MouseButton button) {
    // The region acts on what the entries hold, as a button would.
    AcceptFocusedEdit();
    PostControl(EventCode::MouseUp, number, 0, {},
                button == Qt::RightButton ? KeyCode::MouseRight : KeyCode::MouseLeft);
  };
  return region;
}

QWidget* QtWindow::BuildProgress(Shown& /*shown*/, QWidget* parent) {
  return new QProgressBar(parent);
}

void QtWindow::UpdateProgress(Shown& shown, Qt::Alignment /*justify*/) {
  const ControlView& c = shown.view;
  QWidget* widget = shown.widget;
  auto* bar = static_cast<QProgressBar*>(widget);
  bar->setRange(c.rangeLow, std::max(c.rangeLow, c.rangeHigh));
  bar->setValue(std::clamp(c.value, c.rangeLow, std::max(c.rangeLow, c.rangeHigh)));
  bar->setTextVisible(false);
}

QWidget* QtWindow::BuildSpin(Shown& shown, QWidget* parent) {
  const int number = shown.view.number;
  auto* spin = new QSpinBox(parent);
  spin->setKeyboardTracking(false);
  connect(spin, &QSpinBox::valueChanged, this, [this, number](int value) {
    if (!applying_) Accept(number, std::to_string(value));
  });
  return spin;
}

void QtWindow::UpdateSpin(Shown& shown, Qt::Alignment /*justify*/) {
  const ControlView& c = shown.view;
  QWidget* widget = shown.widget;
  QString text = Q(c.text);
  auto* spin = static_cast<QSpinBox*>(widget);
  spin->setRange(c.rangeLow, std::max(c.rangeLow, c.rangeHigh));
  spin->setValue(text.toInt());
  spin->setReadOnly(c.readOnly);
  shown.baseline = std::to_string(spin->value());
}

// Combination box, drop combination box and drop list.
QWidget* QtWindow::BuildCombo(Shown& shown, QWidget* parent) {
  const ControlView& c = shown.view;
  const int number = shown.view.number;
  auto* combo = new QComboBox(parent);
  combo->setStyle(CompactComboStyle());
  bool editable = c.kind != ControlKind::DropList;
  combo->setEditable(editable);
  combo->setInsertPolicy(QComboBox::NoInsert);
  connect(combo, &QComboBox::activated, this, [this, number, combo](int index) {
    Shown* s = Find(number);
    if (!s) return;
    s->view.selected = index + 1;
    s->baseline = S(combo->itemText(index));
    if (ControlView* v = FindControl(view_, number)) v->selected = index + 1;
    PostControl(EventCode::Accepted, number, index + 1, S(combo->itemText(index)), KeyCode::MouseLeft);
  });
  if (editable) {
    combo->lineEdit()->setMaxLength(32767);  // the validator holds the control's limit
    combo->lineEdit()->setValidator(new FieldTextValidator(combo->lineEdit(), [this] { return applying_; }));
    connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, number, combo] {
      Shown* s = Find(number);
      if (s && S(combo->currentText()) != s->baseline) Accept(number, S(combo->currentText()));
    });
  }
  return combo;
}

void QtWindow::UpdateCombo(Shown& shown, Qt::Alignment /*justify*/) {
  const ControlView& c = shown.view;
  QWidget* widget = shown.widget;
  QString text = Q(c.text);
  auto* combo = static_cast<QComboBox*>(widget);
  QStringList items;
  for (const std::string& item : c.items) items << Q(item);
  QStringList present;
  for (int i = 0; i < combo->count(); ++i) present << combo->itemText(i);
  if (present != items) {
    combo->clear();
    combo->addItems(items);
  }
  combo->setCurrentIndex(c.selected - 1);
  if (combo->isEditable()) {
    if (c.selected == 0 || combo->currentText() != text) combo->setEditText(text);
    if (auto* validator = qobject_cast<FieldTextValidator*>(const_cast<QValidator*>(combo->lineEdit()->validator())))
      validator->SetMaxLength(c.maxLength);
  }
  shown.baseline = S(combo->currentText());
}

QWidget* QtWindow::BuildPanel(Shown& /*shown*/, QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return frame;
}

QWidget* QtWindow::BuildBox(Shown& /*shown*/, QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setFrameStyle(QFrame::Box | QFrame::Plain);
  return frame;
}

// Panel and box.
void QtWindow::UpdateFrame(Shown& shown, Qt::Alignment /*justify*/) {
  const ControlView& c = shown.view;
  QWidget* widget = shown.widget;
  widget->setAutoFillBackground(c.backColor != kNoColor);
}

QWidget* QtWindow::BuildImage(Shown& /*shown*/, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

void QtWindow::UpdateImage(Shown& shown, Qt::Alignment /*justify*/) {
  const ControlView& c = shown.view;
  QWidget* widget = shown.widget;
  auto* label = static_cast<QLabel*>(widget);
  QPixmap picture = images_.Picture(c.icon);
  bool sized = c.rect.width != kAutoSize && c.rect.height != kAutoSize;
  label->setPixmap(picture);
  label->setScaledContents(sized);
}

QWidget* QtWindow::BuildLine(Shown& /*shown*/, QWidget* parent) {
  return new QtLine(parent);
}

QWidget* QtWindow::BuildScrollBar(Shown& shown, QWidget* parent) {
  const ControlView& c = shown.view;
  const int number = shown.view.number;
  auto* bar = new QScrollBar(c.hScroll ? Qt::Horizontal : Qt::Vertical, parent);
  connect(bar, &QScrollBar::valueChanged, this, [this, number](int value) {
    if (applying_) return;
    Shown* s = Find(number);
    if (!s) return;
    s->view.value = value;
    if (ControlView* v = FindControl(view_, number)) v->value = value;
    PostControl(EventCode::Accepted, number, value, {}, KeyCode::MouseLeft);
  });
  return bar;
}

void QtWindow::UpdateScrollBar(Shown& shown, Qt::Alignment /*justify*/) {
  const ControlView& c = shown.view;
  QWidget* widget = shown.widget;
  auto* bar = static_cast<QScrollBar*>(widget);
  bar->setOrientation(c.hScroll ? Qt::Horizontal : Qt::Vertical);
  int high = std::max(c.rangeLow, c.rangeHigh);
  bar->setRange(c.rangeLow, high);
  bar->setPageStep(std::max(1, c.pageStep));
  bar->setSingleStep(std::max(1, c.pageStep / 8));  // an arrow moves an eighth of a page
  bar->setValue(std::clamp(c.value, c.rangeLow, high));
}

QWidget* QtWindow::BuildToolBar(Shown& /*shown*/, QWidget* parent) {
  // The tool bar is part of the client area, across its top, as the
  // windows that have one lay out their other controls below it.
  auto* bar = new QFrame(parent);
  bar->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  bar->setAutoFillBackground(true);
  return bar;
}

}  // namespace quillora
