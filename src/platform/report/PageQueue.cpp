#include "platform/report/PageQueue.h"

#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace quillora {

PageQueue::PageQueue(int paperWidth, int paperHeight) : paperWidth_(paperWidth), paperHeight_(paperHeight) {}

PageQueue::~PageQueue() {
  Clear();
  if (!folder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
}

void PageQueue::SetPaperSize(int width, int height) {
  paperWidth_ = width;
  paperHeight_ = height;
}

Status PageQueue::EnsureFolder() {
  if (!folder_.empty()) return {};
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return Status::Error(ec.value(), "No temporary folder for the report's pages: " + ec.message());
  std::string pattern = (base / "quillora-pages-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    return Status::Error(errno, "Cannot make a folder for the report's pages under " + base.string());
  folder_ = pattern;
  return {};
}

Status PageQueue::Append(const QPicture& page) {
  if (Status s = EnsureFolder(); !s.ok()) return s;
  char name[32];
  std::snprintf(name, sizeof name, "/page-%06d.pic", ++serial_);
  std::string path = folder_ + name;
  QPicture copy = page;  // save() is not const; the copy shares the data
  if (!copy.save(QString::fromStdString(path))) {
    std::remove(path.c_str());
    return Status::Error(EIO, "Cannot write the report page file " + path);
  }
  files_.push_back(path);
  return {};
}

Result<QPicture> PageQueue::Load(int number) const {
  QPicture picture;
  const std::string& path = PageFile(number);
  if (!picture.load(QString::fromStdString(path)))
    return Status::Error(EIO, "Cannot read the report page file " + path);
  return picture;
}

void PageQueue::Remove(int number) {
  auto at = files_.begin() + (number - 1);
  std::remove(at->c_str());
  files_.erase(at);
}

void PageQueue::Clear() {
  for (const std::string& file : files_) std::remove(file.c_str());
  files_.clear();
}

}  // namespace quillora
