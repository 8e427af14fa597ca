#include "platform/display/qt/QtMessageBoxes.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/base/Text.h"

namespace quillora {

namespace {

constexpr const char* kCodeProperty = "quilloraButton";

QString FromSingleByte(const std::string& text) {
  std::string utf8 = Cp1252ToUtf8(text);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QMessageBox::Icon IconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Stop: return QMessageBox::Critical;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

QMessageBox* QtMessageBoxes::Show(const MessageBoxRequest& request, QWidget* owner, Answered answered) {
  auto* box = new QMessageBox(owner);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowTitle(FromSingleByte(request.caption));
  box->setTextFormat(Qt::PlainText);
  box->setText(FromSingleByte(MessageLines(request.text)));
  box->setIcon(IconOf(request.icon));
  int buttons = request.buttons != 0 ? request.buttons : Button::Ok;
  // Every button has the same role, so they stand in the order given.
  static const int kOrder[] = {Button::Ok,    Button::Yes,    Button::No,     Button::Abort,
                               Button::Retry, Button::Ignore, Button::Cancel, Button::Help};
  std::vector<std::string> captions = ButtonCaptions(buttons);
  QPushButton* escape = nullptr;
  std::size_t next = 0;
  for (int code : kOrder) {
    if (!(buttons & code)) continue;
    QPushButton* button = box->addButton(QString::fromStdString(captions[next++]), QMessageBox::ActionRole);
    button->setProperty(kCodeProperty, code);
    if (code == request.defaultButton) box->setDefaultButton(button);
    // Escape and the close box answer Cancel; a question without Cancel
    // answers No (a Yes/No box closed decides nothing, as No does); a box
    // with OK alone answers OK. Any other box (the stop box) needs a choice.
    if (code == Button::Cancel || (code == Button::No && !(buttons & Button::Cancel)) ||
        (code == Button::Ok && buttons == Button::Ok))
      escape = button;
  }
  box->setEscapeButton(escape);
  // open() makes a box modal to its owner window only; without one, it holds
  // up nothing.
  connect(box, &QMessageBox::finished, box, [box, answered = std::move(answered)] {
    // Closed by Escape or the close box, the box has not yet noted its escape
    // button as the one pressed.
    QAbstractButton* pressed = box->clickedButton() ? box->clickedButton() : box->escapeButton();
    answered(pressed ? pressed->property(kCodeProperty).toInt() : 0);
  });
  if (owner) {
    box->open();
  } else {
    box->setWindowModality(Qt::NonModal);
    box->show();
  }
  return box;
}

}  // namespace quillora
