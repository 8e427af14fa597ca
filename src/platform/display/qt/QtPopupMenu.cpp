#include "platform/display/qt/QtPopupMenu.h"

#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "platform/display/qt/ImageStore.h"
#include "platform/display/qt/QtWindow.h"

namespace quillora {

namespace {

void AddEntries(QMenu& menu, const std::vector<PopupMenuEntry>& entries, ImageStore& images,
                const std::function<void(int)>& chosen) {
  for (const PopupMenuEntry& e : entries) {
    if (e.separator) {
      menu.addSeparator();
      continue;
    }
    QString text = QString::fromStdString(e.text);
    QIcon icon = e.icon.empty() ? QIcon() : images.Icon(e.icon);
    if (!e.items.empty()) {
      QMenu* sub = menu.addMenu(icon, text);
      sub->setEnabled(!e.disabled);
      AddEntries(*sub, e.items, images, chosen);
      continue;
    }
    QAction* action = menu.addAction(icon, text);
    action->setEnabled(!e.disabled);
    if (e.checked) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    const int id = e.id;
    QObject::connect(action, &QAction::triggered, &menu, [chosen, id] { chosen(id); });
  }
}

}  // namespace

void ShowQtPopupMenu(const PopupMenuRequest& request, QtWindow* window, ImageStore& images,
                     std::function<void(int)> reply) {
  if (!window || request.items.empty()) {
    reply(0);
    return;
  }
  // Answered once: a choice comes after the menu hid itself, so the answer
  // "nothing chosen" waits until the events of the hiding are through.
  auto answered = std::make_shared<bool>(false);
  auto answer = [answered, reply = std::move(reply)](int id) {
    if (*answered) return;
    *answered = true;
    reply(id);
  };
  auto* menu = new QMenu(window);
  AddEntries(*menu, request.items, images, answer);
  QObject::connect(menu, &QMenu::aboutToHide, menu, [menu, answer] {
    QTimer::singleShot(0, menu, [menu, answer] {
      answer(0);
      menu->deleteLater();
    });
  });
  QPoint at = QCursor::pos();
  if (!request.atMouse) {
    QWidget* control = request.control ? window->ControlWidget(request.control) : nullptr;
    QWidget* over = control ? control : static_cast<QWidget*>(window);
    at = over->mapToGlobal(over->rect().center());
  }
  menu->popup(at);
}

}  // namespace quillora
