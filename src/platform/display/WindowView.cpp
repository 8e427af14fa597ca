#include "platform/display/WindowView.h"

#include "platform/base/Text.h"

namespace quillora {

std::string DesktopFontFace(const std::string& face) {
  static const std::pair<const char*, const char*> kMap[] = {
      {"MS Sans Serif", "Liberation Sans"}, {"Microsoft Sans Serif", "Liberation Sans"},
      {"Arial", "Liberation Sans"},         {"Helvetica", "Liberation Sans"},
      {"Tahoma", "DejaVu Sans"},            {"Verdana", "DejaVu Sans"},
      {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
      {"MS Serif", "Liberation Serif"},     {"Courier", "Liberation Mono"}};
  for (const auto& [from, to] : kMap)
    if (EqualNoCase(face, from)) return to;
  return face;
}

const ControlView* FindControl(const WindowView& view, int number) {
  for (const ControlView& c : view.controls)
    if (c.number == number) return &c;
  return nullptr;
}

ControlView* FindControl(WindowView& view, int number) {
  for (ControlView& c : view.controls)
    if (c.number == number) return &c;
  return nullptr;
}

}  // namespace quillora
