#include "framework/PopupMenu.h"

#include <algorithm>

namespace quillora {

namespace {
constexpr std::size_t kIconMax = 255;
constexpr std::size_t kTextMax = 1024;
}  // namespace

void PopupMenu::Add(PopupItem item) {
  if (item.icon.size() > kIconMax) item.icon.resize(kIconMax);
  if (item.text.size() > kTextMax) item.text.resize(kTextMax);
  if (item.name.size() > kTextMax) item.name.resize(kTextMax);
  if (PopupItem* found = Find(item.name)) {
    *found = std::move(item);
    return;
  }
  items_.push_back(std::move(item));
}

bool PopupMenu::Remove(std::string_view name) {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const PopupItem& i) { return i.name == name; });
  if (it == items_.end()) return false;
  bool submenu = it->submenu;
  std::string removed = it->name;
  items_.erase(it);
  if (submenu) {
    std::vector<std::string> children;
    for (const PopupItem& i : items_)
      if (i.parent == removed) children.push_back(i.name);
    for (const std::string& c : children) Remove(c);
  }
  return true;
}

PopupItem* PopupMenu::Find(std::string_view name) {
  for (PopupItem& i : items_)
    if (i.name == name) return &i;
  return nullptr;
}

const PopupItem* PopupMenu::Find(std::string_view name) const {
  return const_cast<PopupMenu*>(this)->Find(name);
}

std::vector<const PopupItem*> PopupMenu::ItemsIn(std::string_view parent) const {
  std::vector<const PopupItem*> result;
  for (const PopupItem& i : items_)
    if (i.parent == parent) result.push_back(&i);
  return result;
}

}  // namespace quillora
