#pragma once
// The popup menus program threads ask for (Display::ShowPopupMenu), shown
// without blocking the GUI thread: the menu pops up and the answer is handed
// over when the user chose an entry or dismissed the menu. GUI thread only.

#include <functional>

#include "platform/display/PopupMenuRequest.h"

class QWidget;

namespace quillora {

class ImageStore;
class QtWindow;

// Pops up the menu of `request` over `window` (null: the answer is 0 at once):
// at the mouse pointer, or at the middle of control request.control. `reply`
// gets the chosen entry's id, or 0 when the menu closed without a choice;
// it is called exactly once.
void ShowQtPopupMenu(const PopupMenuRequest& request, QtWindow* window, ImageStore& images,
                     std::function<void(int)> reply);

}  // namespace quillora
