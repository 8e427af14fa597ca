#include "platform/display/qt/ImageStore.h"

#include <QApplication>
#include <QStyle>

#include "platform/base/Resources.h"

namespace quillora {

namespace {

// Where each cursor picture's hot spot lies (it is drawn into the picture).
struct HotSpot {
  const char* base;
  int x;
  int y;
};
constexpr HotSpot kHotSpots[] = {{"hand", 9, 1}};

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// "images/brevin" for "~Brevin.ico"; "images/builtin/ok" for "*ok".
std::string BasePath(const std::string& name) {
  if (name.empty()) return {};
  if (name[0] == '*') return "images/builtin/" + Lower(name.substr(1));
  std::string base = name[0] == '~' ? name.substr(1) : name;
  std::size_t slash = base.find_last_of("/\\");
  if (slash != std::string::npos) base = base.substr(slash + 1);
  std::size_t dot = base.find_last_of('.');
  if (dot != std::string::npos && dot > 0) base = base.substr(0, dot);
  return base.empty() ? std::string() : "images/" + Lower(base);
}

QPixmap Load(const std::string& path) {
  QPixmap pixmap;
  if (auto bytes = EmbeddedResource(path))
    pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<uint>(bytes->size()), "PNG");
  return pixmap;
}

}  // namespace

std::string ImageStore::ResourcePath(const std::string& name) {
  std::string base = BasePath(name);
  if (base.empty() || !EmbeddedResource(base + ".png")) return {};
  return base + ".png";
}

QIcon ImageStore::Icon(const std::string& name) {
  auto found = icons_.find(name);
  if (found != icons_.end()) return found->second;
  QIcon icon;
  if (Lower(name) == "*help") icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion);
  if (icon.isNull()) {
    std::string base = BasePath(name);
    if (!base.empty()) {
      for (const char* suffix : {".png", "-16.png"}) {
        QPixmap pixmap = Load(base + suffix);
        if (!pixmap.isNull()) icon.addPixmap(pixmap);
      }
    }
  }
  icons_[name] = icon;
  return icon;
}

QPixmap ImageStore::Picture(const std::string& name) {
  std::string base = BasePath(name);
  return base.empty() ? QPixmap() : Load(base + ".png");
}

bool ImageStore::Cursor(const std::string& name, QCursor& cursor) {
  static const std::pair<const char*, Qt::CursorShape> kShapes[] = {
      {"*wait", Qt::WaitCursor},   {"*arrow", Qt::ArrowCursor},        {"*ibeam", Qt::IBeamCursor},
      {"*cross", Qt::CrossCursor}, {"*hand", Qt::PointingHandCursor}, {"*size", Qt::SizeAllCursor}};
  std::string lower = Lower(name);
  for (const auto& [shape, qt] : kShapes)
    if (lower == shape) {
      cursor = QCursor(qt);
      return true;
    }
  QPixmap pixmap = Picture(name);
  if (pixmap.isNull()) return false;
  std::string base = BasePath(name).substr(std::string("images/").size());
  int x = -1, y = -1;  // centre unless the picture has a hot spot of its own
  for (const HotSpot& spot : kHotSpots)
    if (base == spot.base) {
      x = spot.x;
      y = spot.y;
    }
  cursor = QCursor(pixmap, x, y);
  return true;
}

}  // namespace quillora
