#include "platform/ui/WindowBuilder.h"

#include <algorithm>

#include "platform/base/Resources.h"
#include "platform/ui/ControlKindRegistry.h"
#include "platform/ui/DescriptionParser.h"
#include "platform/ui/ImageRegistry.h"

namespace quillora {

namespace {

Status Bad(std::string_view name, const std::string& what) {
  return Status::Error(DescriptionCode::Bad, "window description \"" + std::string(name) + "\": " + what);
}

Status CheckImage(std::string_view window, const std::string& image, const std::string& where) {
  if (image.empty() || IsKnownImage(image)) return Status::Ok();
  return Bad(window, "missing image \"" + image + "\" (" + where + ")");
}

// Leaves out the controls of kinds no module entered, and everything inside them.
void DropUnenteredKinds(WindowDescription& d) {
  std::vector<int> dropped;
  std::vector<ControlDescription> kept;
  for (ControlDescription& c : d.controls) {
    bool parentDropped = c.view.parent != 0 &&
                         std::find(dropped.begin(), dropped.end(), c.view.parent) != dropped.end();
    if (parentDropped || !ControlKindRegistry::Builds(c.view.kind)) {
      dropped.push_back(c.view.number);
      continue;
    }
    kept.push_back(std::move(c));
  }
  d.controls = std::move(kept);
}

std::string ControlName(const ControlDescription& c) {
  return "control " + std::to_string(c.view.number) + (c.view.label.empty() ? "" : " " + c.view.label);
}

}  // namespace

Result<std::unique_ptr<Window>> BuildWindowFromText(std::string_view text, std::string_view name) {
  Result<WindowDescription> parsed = ParseWindowDescription(text, name);
  if (!parsed.ok()) return parsed.status();
  WindowDescription& d = parsed.value();
  DropUnenteredKinds(d);
  if (Status s = CheckImage(name, d.window.icon, "window icon"); !s.ok()) return s;
  if (Status s = CheckImage(name, d.window.wallpaper, "window wallpaper"); !s.ok()) return s;
  if (Status s = CheckImage(name, d.window.cursor, "window cursor"); !s.ok()) return s;
  std::vector<std::optional<Picture>> pictures;
  for (ControlDescription& c : d.controls) {
    std::string where = ControlName(c);
    if (Status s = CheckImage(name, c.view.icon, where + " icon"); !s.ok()) return s;
    if (Status s = CheckImage(name, c.view.cursor, where + " cursor"); !s.ok()) return s;
    for (const std::string& icon : c.view.iconList)
      if (Status s = CheckImage(name, icon, where + " icon list"); !s.ok()) return s;
    for (const std::string& p : c.columnPictures) {
      Result<Picture> column = Picture::Parse(p);
      if (!column.ok()) return Bad(name, "bad picture \"" + p + "\" in a column of " + where);
    }
    if (c.picture.empty()) {
      pictures.emplace_back();
      continue;
    }
    Result<Picture> picture = Picture::Parse(c.picture);
    if (!picture.ok()) return Bad(name, "bad picture \"" + c.picture + "\" of " + where);
    if (c.view.maxLength == 0 && picture->kind() == Picture::Kind::Text) c.view.maxLength = picture->textLength();
    pictures.emplace_back(picture.value());
  }
  return std::make_unique<Window>(std::move(d), std::move(pictures));
}

Result<std::unique_ptr<Window>> BuildWindow(std::string_view name) {
  std::string path = "windows/" + std::string(name) + ".win";
  std::optional<std::string_view> text = EmbeddedResource(path);
  if (!text) return Bad(name, "no description \"" + path + "\"");
  return BuildWindowFromText(*text, name);
}

}  // namespace quillora
