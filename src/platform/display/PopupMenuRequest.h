#pragma once
// A popup (context) menu a program thread asks the display to show. Texts are
// UTF-8; '&' marks an item's mnemonic letter.

#include <string>
#include <vector>

namespace quillora {

struct PopupMenuEntry {
  int id = 0;              // the answer when chosen (> 0); ignored for separators and sub-menus
  std::string text;
  std::string icon;        // image name as in descriptions; empty none
  bool separator = false;
  bool checked = false;    // shows a check mark
  bool disabled = false;   // shown greyed, cannot be chosen
  std::vector<PopupMenuEntry> items;  // not empty: the entry opens this sub-menu
};

struct PopupMenuRequest {
  int window = 0;          // the asking thread's window the menu belongs to
  int control = 0;         // with atMouse false: shown at this control (0: the window)
  bool atMouse = true;     // shown at the mouse pointer
  std::vector<PopupMenuEntry> items;
};

// The entry whose id is `id` (searching sub-menus), or null.
const PopupMenuEntry* FindPopupEntry(const std::vector<PopupMenuEntry>& items, int id);

}  // namespace quillora
