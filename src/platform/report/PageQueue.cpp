#include "platform/report/PageQueue.h"

#include <QBuffer>
#include <QByteArray>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/report/internal/CheckedFile.h"

namespace quillora {

namespace {

using report_internal::ErrorReason;
using report_internal::ReadWholeFile;
using report_internal::WriteWholeFile;

// A page's drawing repeats its fonts and pens for every run of text, so its
// picture data shrinks about tenfold; the fastest compression already gets
// nearly all of that.
constexpr int kPageCompression = 1;

// A page file starts with the size of its drawing, which the decompressor
// allocates before it reads a byte. A drawing of one page is a few hundred
// kilobytes at most; a size beyond this bound, or beyond what deflate can
// expand the stored bytes to (at most 1032 to 1), is a damaged file.
constexpr qsizetype kMaxPageBytes = 64 * 1024 * 1024;
constexpr qsizetype kMaxDeflateRatio = 1032;

// The drawing size a page file states, or -1 when the file is too short to hold one.
qsizetype StatedSize(const QByteArray& stored) {
  if (stored.size() < 4) return -1;
  const auto* b = reinterpret_cast<const unsigned char*>(stored.constData());
  return static_cast<qsizetype>((static_cast<quint32>(b[0]) << 24) | (static_cast<quint32>(b[1]) << 16) |
                                (static_cast<quint32>(b[2]) << 8) | static_cast<quint32>(b[3]));
}

}  // namespace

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
  if (ec) return Status::Error(OsCode{ec.value()}, "No temporary folder for the report's pages: " + ec.message());
  std::string pattern = (base / "quillora-pages-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    int error = errno;
    return Status::Error(OsCode{error}, "Cannot make a folder for the report's pages in " + base.string() + ": " +
                                    ErrorReason(error));
  }
  folder_ = pattern;
  return {};
}

Status PageQueue::Append(const QPicture& page) {
  if (Status s = EnsureFolder(); !s.ok()) return s;
  char name[32];
  std::snprintf(name, sizeof name, "/page-%06d.pic", ++serial_);
  std::string path = folder_ + name;
  // The picture is written to memory and then to the file with every call
  // checked: QPicture::save to a file name reports success for a file that a
  // full disk left empty.
  QBuffer picture;
  picture.open(QIODevice::WriteOnly);
  QPicture copy = page;  // save() is not const; the copy shares the data
  if (!copy.save(&picture)) return Status::Error(OsCode{EIO}, "Cannot convert a report page for " + folder_);
  if (int error = WriteWholeFile(path, qCompress(picture.data(), kPageCompression)); error != 0) {
    std::remove(path.c_str());
    return Status::Error(OsCode{error}, "Cannot write a report page in " + folder_ + ": " + ErrorReason(error));
  }
  files_.push_back(path);
  return {};
}

Result<QPicture> PageQueue::Load(int number) const {
  const std::string& path = PageFile(number);
  QByteArray stored;
  if (int error = ReadWholeFile(path, stored); error != 0)
    return Status::Error(OsCode{error}, "Cannot read the report page file " + path + ": " + ErrorReason(error));
  const qsizetype stated = StatedSize(stored);
  if (stated < 0 || stated > kMaxPageBytes || stated > (stored.size() - 4) * kMaxDeflateRatio)
    return Status::Error(OsCode{EIO}, "The report page file " + path + " is damaged");
  QBuffer data;
  data.setData(qUncompress(stored));
  data.open(QIODevice::ReadOnly);
  QPicture picture;
  if (data.size() == 0 || !picture.load(&data))
    return Status::Error(OsCode{EIO}, "The report page file " + path + " is damaged");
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

void DiscardPages(std::unique_ptr<PageQueue> queue) {
  if (!queue) return;
  std::thread([doomed = std::move(queue)]() mutable { doomed.reset(); }).detach();
}

}  // namespace quillora
