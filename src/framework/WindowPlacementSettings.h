#pragma once
// The two operations that carry a window's placement (WindowPlacement.h)
// between the window and its section of the settings file.

#include <string_view>

namespace quillora {

class SettingsStore;
class Window;

// Gives `window` the state, place and (when it is resizable) size stored in
// `section`; values not stored stay as they are, and a section with no
// usable "Maximize" entry changes nothing.
void RestoreWindowPlacement(SettingsStore& settings, std::string_view section, Window& window);

// Stores `window`'s state, place and size in `section`.
void SaveWindowPlacement(SettingsStore& settings, std::string_view section, Window& window);

}  // namespace quillora
