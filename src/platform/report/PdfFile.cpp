#include "platform/report/PdfFile.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/report/PageQueue.h"
#include "platform/report/Printer.h"

namespace quillora {

namespace {

constexpr int kPdfResolution = 1200;  // dots per inch of the PDF's drawing

std::string Why(int error) { return std::strerror(error); }

// An open, new, empty file beside `file` that no one else uses.
Result<std::string> CreateTemporaryBeside(const std::string& file, int& fd) {
  static std::atomic<unsigned> serial{0};
  std::filesystem::path target(file);
  std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "." + target.filename().string() + "." + std::to_string(getpid()) + "-" +
                       std::to_string(serial.fetch_add(1)) + ".part";
    std::string path = (folder / name).string();
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return path;
    if (errno != EEXIST) return Status::Error(OsCode{errno}, Why(errno));
  }
  return Status::Error(OsCode{EEXIST}, Why(EEXIST));
}

Status SyncFolderOf(const std::string& file) {
  std::filesystem::path folder = std::filesystem::path(file).parent_path();
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Status::Error(OsCode{errno}, Why(errno));
  int rc = ::fsync(fd);
  int error = errno;
  ::close(fd);
  // Some file systems cannot sync a folder; the rename itself has happened.
  if (rc != 0 && error != EINVAL && error != EROFS) return Status::Error(OsCode{error}, Why(error));
  return {};
}

// The PDF's output: every write goes straight to the file, and the first
// failure's reason (errno) is kept, so a full disk is noticed and named.
class FileOutput : public QIODevice {
 public:
  explicit FileOutput(int fd) : fd_(fd) { open(QIODevice::WriteOnly); }
  int failure() const { return failure_; }
  bool Sync() {
    if (!failure_ && ::fsync(fd_) != 0) failure_ = errno;
    return failure_ == 0;
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    if (failure_) return -1;
    qint64 done = 0;
    while (done < size) {
      ssize_t n = ::write(fd_, data + done, static_cast<std::size_t>(size - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failure_ = n < 0 ? errno : EIO;
        return -1;
      }
      done += n;
    }
    return done;
  }

 private:
  int fd_;
  int failure_ = 0;
};

Status Draw(const PageQueue& queue, FileOutput& out, const std::string& title, const QPageLayout& layout, int& pages) {
  QPdfWriter writer(&out);
  writer.setTitle(QString::fromStdString(title));
  writer.setCreator(QStringLiteral("Quillora"));
  writer.setResolution(kPdfResolution);
  writer.setPageLayout(QPageLayout(layout.pageSize(), layout.orientation(), QMarginsF(0, 0, 0, 0)));
  const QSizeF sheet = writer.pageLayout().fullRectPoints().size();
  const PagePlacement place =
      PlacePage(queue.PaperWidth(), queue.PaperHeight(), sheet.width() * 1000.0 / 72.0, sheet.height() * 1000.0 / 72.0);
  QPainter painter;
  if (!painter.begin(&writer)) return Status::Error(PrintCode::PrintFailed, "the PDF could not be started");
  const double toDevice = kPdfResolution / 1000.0;  // thousandths of an inch to device dots
  for (int page = 1; page <= queue.Count(); ++page) {
    Result<QPicture> picture = queue.Load(page);
    if (!picture.ok()) {
      painter.end();
      return Status::Error(PrintCode::PrintFailed, picture.status().text());
    }
    if (page > 1 && !writer.newPage()) {
      painter.end();
      return Status::Error(PrintCode::PrintFailed, "page " + std::to_string(page) + " could not be started");
    }
    if (out.failure()) {
      painter.end();
      return Status::Error(PrintCode::PrintFailed, Why(out.failure()));
    }
    // Replaying a picture scales it by the device's resolution over the
    // picture's own; undo that, then map thousandths of an inch to the device.
    const double replay = static_cast<double>(picture.value().logicalDpiX()) / writer.logicalDpiX();
    painter.save();
    painter.translate(place.left * toDevice, place.top * toDevice);
    painter.scale(toDevice * place.scale * replay, toDevice * place.scale * replay);
    painter.drawPicture(0, 0, picture.value());
    painter.restore();
    ++pages;
  }
  painter.end();
  if (!out.Sync()) return Status::Error(PrintCode::PrintFailed, Why(out.failure()));
  return {};
}

}  // namespace

QPageSize LocalePaper() {
  QPageSize paper(QPageSize::A4);
  locale_t locale = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr));
  if (!locale) return paper;
  // glibc hands the paper's sizes, in millimetres, back as the pointer's value.
  union {
    const char* string;
    unsigned int word;
  } height{}, width{};
  height.string = nl_langinfo_l(_NL_PAPER_HEIGHT, locale);
  width.string = nl_langinfo_l(_NL_PAPER_WIDTH, locale);
  if (width.word > 0 && height.word > 0 && width.word < 10000 && height.word < 10000)
    paper = QPageSize(QSizeF(width.word, height.word), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
  freelocale(locale);
  return paper;
}

PagePlacement PlacePage(double pageWidth, double pageHeight, double sheetWidth, double sheetHeight) {
  PagePlacement place;
  if (pageWidth <= 0 || pageHeight <= 0) return place;
  place.scale = std::min({1.0, sheetWidth / pageWidth, sheetHeight / pageHeight});
  place.left = (sheetWidth - pageWidth * place.scale) / 2;
  place.top = (sheetHeight - pageHeight * place.scale) / 2;
  // A sheet within a hair of the page (rounding of points) takes it as it is.
  if (std::abs(place.left) < 1) place.left = 0;
  if (std::abs(place.top) < 1) place.top = 0;
  return place;
}

Result<int> WritePdfFile(const PageQueue& queue, const std::string& file, const std::string& title,
                         const QPageLayout& layout) {
  if (queue.Count() == 0) return 0;
  const std::string failed = "The printout " + file + " could not be written: ";
  int fd = -1;
  Result<std::string> temporary = CreateTemporaryBeside(file, fd);
  if (!temporary.ok()) return Status::Error(PrintCode::PrintFailed, failed + temporary.status().text());
  int pages = 0;
  Status drawn;
  {
    FileOutput out(fd);
    drawn = Draw(queue, out, title, layout, pages);
  }
  if (::close(fd) != 0 && drawn.ok()) drawn = Status::Error(PrintCode::PrintFailed, Why(errno));
  if (drawn.ok() && std::rename(temporary->c_str(), file.c_str()) != 0) drawn = Status::Error(PrintCode::PrintFailed, Why(errno));
  if (!drawn.ok()) {
    std::remove(temporary->c_str());
    return Status::Error(PrintCode::PrintFailed, failed + drawn.text());
  }
  if (Status synced = SyncFolderOf(file); !synced.ok()) {
    std::remove(file.c_str());
    return Status::Error(PrintCode::PrintFailed, failed + synced.text());
  }
  return pages;
}

}  // namespace quillora
