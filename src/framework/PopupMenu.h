#pragma once
// The items of a list's popup menu: each stands for a control of the window
// and sends it an event when chosen. Items may sit in a submenu (parent = the
// submenu item's name). Belongs to the window's thread.

#include <string>
#include <string_view>
#include <vector>

namespace quillora {

struct PopupItem {
  int control = 0;        // the control the item stands for; 0 none
  int event = 0;          // the event it sends to that control
  bool mimic = false;     // shows the control's text, icon and disabled state
  bool disabled = false;
  bool separator = false;
  bool submenu = false;   // holds the items whose parent is its name
  std::string icon;       // at most 255 characters
  std::string name;       // unique within the menu
  std::string text;       // at most 1024 characters
  std::string parent;     // the submenu holding it; empty: the menu itself
};

class PopupMenu {
 public:
  // Appends `item` (texts cut to their limits); a name in use replaces that item.
  void Add(PopupItem item);
  // Removes the item and, for a submenu, everything in it; false when absent.
  bool Remove(std::string_view name);
  PopupItem* Find(std::string_view name);
  const PopupItem* Find(std::string_view name) const;
  const std::vector<PopupItem>& Items() const { return items_; }
  // The items directly in `parent` (empty: the top level), in order.
  std::vector<const PopupItem*> ItemsIn(std::string_view parent) const;
  void Clear() { items_.clear(); }

 private:
  std::vector<PopupItem> items_;
};

}  // namespace quillora
