#pragma once
// A window's state, position and size as the settings store saves and
// restores them, in the window's own units (dialog units), and the two
// operations that carry them between a window and its settings section.

#include <string_view>

namespace quillora {

class SettingsStore;
class Window;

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

// Gives `window` the state, place and (when it is resizable) size stored in
// `section`; values not stored stay as they are, and a section with no
// usable "Maximize" entry changes nothing.
void RestoreWindowPlacement(SettingsStore& settings, std::string_view section, Window& window);

// Stores `window`'s state, place and size in `section`.
void SaveWindowPlacement(SettingsStore& settings, std::string_view section, Window& window);

}  // namespace quillora
