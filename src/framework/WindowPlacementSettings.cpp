#include "framework/WindowPlacementSettings.h"

#include "framework/SettingsStore.h"
#include "framework/WindowPlacement.h"
#include "platform/ui/Window.h"

namespace quillora {

namespace {

WindowPlacement PlacementOf(const WindowGeometry& g, bool resizable) {
  return WindowPlacement{g.state == WindowState::Maximized, g.state == WindowState::Minimized, g.x, g.y,
                         g.width, g.height, resizable};
}

}  // namespace

void RestoreWindowPlacement(SettingsStore& settings, std::string_view section, Window& window) {
  const WindowGeometry g = window.Geometry();
  WindowPlacement p = PlacementOf(g, window.Resizable());
  if (!settings.SettingsRestoreWindow(section, p)) return;
  WindowGeometry restored = g;
  restored.x = p.x;
  restored.y = p.y;
  if (p.resizable) {
    restored.width = p.width;
    restored.height = p.height;
  }
  restored.state = p.maximized ? WindowState::Maximized : p.minimized ? WindowState::Minimized : WindowState::Normal;
  if (!(restored == g)) window.SetGeometry(restored);
}

void SaveWindowPlacement(SettingsStore& settings, std::string_view section, Window& window) {
  settings.SettingsSaveWindow(section, PlacementOf(window.Geometry(), window.Resizable()));
}

}  // namespace quillora
