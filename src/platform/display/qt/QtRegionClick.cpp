#include "platform/display/qt/QtRegionClick.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <vector>

#include "platform/display/qt/QtControlWidgets.h"
#include "platform/display/qt/QtWindow.h"

namespace quillora {

bool PassRegionClick(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonRelease) return false;
  auto* region = qobject_cast<QtRegion*>(watched);
  if (!region || !region->parentWidget()) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  QPoint at = mouse->position().toPoint();
  if (mouse->button() != Qt::LeftButton || !region->rect().contains(at)) return false;
  QWidget* parent = region->parentWidget();
  QPoint inParent = region->mapTo(parent, at);
  // The widget beneath, as if the region were not there (regions above it too).
  std::vector<QPointer<QWidget>> lifted;
  QWidget* beneath = parent->childAt(inParent);
  while (qobject_cast<QtRegion*>(beneath)) {
    beneath->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    lifted.emplace_back(beneath);
    beneath = parent->childAt(inParent);
  }
  for (const QPointer<QWidget>& w : lifted)
    if (w) w->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  QAbstractButton* button = nullptr;
  for (QWidget* w = beneath; w && w != parent; w = w->parentWidget())
    if ((button = qobject_cast<QAbstractButton*>(w))) break;
  if (!button || !button->isEnabled()) return false;
  // As a click on the button itself would: what was typed into the focused
  // entry is accepted, the button takes the focus, then it is pressed.
  if (auto* window = qobject_cast<QtWindow*>(region->window())) window->AcceptFocusedEdit();
  if (button->focusPolicy() & Qt::ClickFocus) button->setFocus(Qt::MouseFocusReason);
  QPointer<QAbstractButton> target(button);
  QTimer::singleShot(0, button, [target] {
    if (target && target->isEnabled() && target->isVisible()) target->click();
  });
  return true;
}

}  // namespace quillora
