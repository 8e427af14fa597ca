#include "platform/display/PopupMenuRequest.h"

namespace quillora {

const PopupMenuEntry* FindPopupEntry(const std::vector<PopupMenuEntry>& items, int id) {
  for (const PopupMenuEntry& e : items) {
    if (!e.items.empty()) {
      if (const PopupMenuEntry* inner = FindPopupEntry(e.items, id)) return inner;
    } else if (!e.separator && e.id == id) {
      return &e;
    }
  }
  return nullptr;
}

}  // namespace quillora
