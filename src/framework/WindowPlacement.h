#pragma once
// A window's state, position and size as the settings store saves and
// restores them, in the window's own units (dialog units). Carried between a
// window and its settings section by WindowPlacementSettings.h.

namespace quillora {

struct WindowPlacement {
  bool maximized = false;
  bool minimized = false;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool resizable = false;  // the window's description lets the user resize it

  bool operator==(const WindowPlacement&) const = default;
};

}  // namespace quillora
