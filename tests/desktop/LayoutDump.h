#pragma once
// The places of a window's controls as quillora writes them for the tests
// (one file per window shown, in the folder QUILLORA_LAYOUT_DUMP names).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "desktop/DesktopSession.h"

namespace quillora::desktop {

struct ControlPlace {
  int number = 0;
  int kind = 0;  // a ControlKind value
  std::string label;
  Rect rect;  // pixels in the window's client area
  bool shown = false, enabled = false;
  std::vector<std::string> extra;  // an entry's text; a list's rows (see QtLayoutDump.h)
};

struct WindowLayout {
  std::string title;
  int width = 0, height = 0;  // the client area, pixels
  bool maximized = false;
  int screenX = 0, screenY = 0;  // the client area's top-left corner on the screen
  std::vector<ControlPlace> controls;
  const ControlPlace* Find(const std::string& label) const;
};

// The layout of the newest window shown with `title`; nothing when none is.
std::optional<WindowLayout> ReadLayout(const std::filesystem::path& folder, const std::string& title);

}  // namespace quillora::desktop
