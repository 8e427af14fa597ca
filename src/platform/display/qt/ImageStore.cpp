#include "platform/display/qt/ImageStore.h"

#include <QApplication>
#include <QStyle>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/base/Resources.h"

namespace quillora {

namespace {

// Where each cursor picture's hot spot lies (it is drawn into the picture).
struct HotSpot {
  const char* file;
  int x;
  int y;
};
constexpr HotSpot kHotSpots[] = {{"hand.cur", 9, 1}};

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The folder and file of a picture's drawing: ("images/", "brevin.ico") for
// "~Brevin.ico", ("images/builtin/", "ok.png") for "*ok".
std::pair<std::string, std::string> Place(const std::string& name) {
  if (name.empty()) return {};
  if (name[0] == '*') return {"images/builtin/", Lower(name.substr(1)) + ".png"};
  std::string file = name[0] == '~' ? name.substr(1) : name;
  std::size_t slash = file.find_last_of("/\\");
  if (slash != std::string::npos) file = file.substr(slash + 1);
  return {"images/", file};
}

// The embedded path equal to `path` but for case, or "".
std::string Embedded(const std::string& path) {
  std::string wanted = Lower(path);
  for (std::string_view name : EmbeddedResourceNames())
    if (Lower(std::string(name)) == wanted) return std::string(name);
  return {};
}

QPixmap Load(const std::string& path) {
  QPixmap pixmap;
  if (path.empty()) return pixmap;
  if (auto bytes = EmbeddedResource(path))
    pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<uint>(bytes->size()), "PNG");
  return pixmap;
}

}  // namespace

bool ImageStore::IsFile(const std::string& name) {
  return !name.empty() && name[0] != '~' && name[0] != '*' && std::filesystem::path(name).is_absolute();
}

QPixmap ImageStore::FromFile(const std::string& path) {
  std::error_code ec;
  auto modified = std::filesystem::last_write_time(path, ec);
  std::uintmax_t size = ec ? 0 : std::filesystem::file_size(path, ec);
  auto known = files_.begin();
  while (known != files_.end() && known->path != path) ++known;
  if (ec) {  // gone: forget it
    if (known != files_.end()) files_.erase(known);
    return QPixmap();
  }
  std::int64_t stamp = std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch()).count();
  if (known != files_.end() && known->modified == stamp && known->size == size) {
    files_.splice(files_.begin(), files_, known);
    return known->pixmap;
  }
  if (known != files_.end()) files_.erase(known);
  QPixmap pixmap(QString::fromStdString(path));
  if (pixmap.isNull()) return pixmap;
  files_.push_front(FilePicture{path, stamp, size, pixmap});
  if (files_.size() > kFileCache) files_.pop_back();
  return pixmap;
}

std::string ImageStore::ResourcePath(const std::string& name) {
  auto [folder, file] = Place(name);
  return file.empty() ? std::string() : Embedded(folder + file);
}

QIcon ImageStore::Icon(const std::string& name) {
  if (IsFile(name)) {
    QPixmap pixmap = FromFile(name);
    if (!pixmap.isNull()) return QIcon(pixmap);
  }
  auto found = icons_.find(name);
  if (found != icons_.end()) return found->second;
  QIcon icon;
  if (Lower(name) == "*help") icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion);
  if (icon.isNull()) {
    auto [folder, file] = Place(name);
    if (!file.empty())
      for (const std::string& path : {folder + file, folder + "16/" + file}) {
        QPixmap pixmap = Load(Embedded(path));
        if (!pixmap.isNull()) icon.addPixmap(pixmap);
      }
  }
  icons_[name] = icon;
  return icon;
}

QPixmap ImageStore::Picture(const std::string& name) {
  if (IsFile(name))
    if (QPixmap pixmap = FromFile(name); !pixmap.isNull()) return pixmap;
  return Load(ResourcePath(name));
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
  std::string file = Lower(Place(name).second);
  int x = -1, y = -1;  // centre unless the picture has a hot spot of its own
  for (const HotSpot& spot : kHotSpots)
    if (file == spot.file) {
      x = spot.x;
      y = spot.y;
    }
  cursor = QCursor(pixmap, x, y);
  return true;
}

}  // namespace quillora
