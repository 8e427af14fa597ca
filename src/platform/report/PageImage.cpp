#include "platform/report/PageImage.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "platform/report/internal/CheckedFile.h"

namespace quillora {

Status RenderPageImage(const PageQueue& queue, int number, int pixelWidth, const std::string& file) {
  Result<QPicture> picture = queue.Load(number);
  if (!picture.ok()) return picture.status();
  double scale = static_cast<double>(pixelWidth) / queue.PaperWidth();
  int pixelHeight = std::max(1, static_cast<int>(std::lround(queue.PaperHeight() * scale)));
  QImage image(pixelWidth, pixelHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Replaying a picture scales it by the device's resolution over the picture's own.
  double replay = static_cast<double>(picture.value().logicalDpiX()) / image.logicalDpiX();
  painter.save();
  painter.scale(scale * replay, scale * replay);
  painter.drawPicture(0, 0, picture.value());
  painter.restore();
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawRect(0, 0, pixelWidth - 1, pixelHeight - 1);
  painter.end();
  QBuffer png;
  png.open(QIODevice::WriteOnly);
  if (!image.save(&png, "PNG")) return Status::Error(OsCode{EIO}, "Cannot convert the page image " + file);
  if (int error = report_internal::WriteWholeFile(file, png.data(), /*replace=*/true); error != 0) {
    std::remove(file.c_str());
    return Status::Error(OsCode{error}, "Cannot write the page image " + file + ": " + report_internal::ErrorReason(error));
  }
  return {};
}

}  // namespace quillora
