#include "platform/report/Report.h"

#include <algorithm>
#include <cerrno>

#include "platform/base/Text.h"
#include "platform/report/PrintCode.h"
#include "platform/report/internal/BandLayout.h"

namespace quillora {

using report_internal::BandLayout;
using report_internal::DrawItem;
using report_internal::LayOutBand;
using report_internal::PlacedItem;

namespace {

// The lowest place at or above `limit` (band coordinates) where the band can
// be cut: no growing-text line may straddle it.
double CutAtOrAbove(const BandLayout& layout, double limit) {
  double cut = limit;
  for (bool moved = true; moved;) {
    moved = false;
    for (const PlacedItem& item : layout.items)
      if (item.splittable && item.y < cut && item.y + item.height > cut + 0.01) {
        cut = item.y;
        moved = true;
      }
  }
  return cut;
}

}  // namespace

Report::Report(ReportDescription description) : d_(std::move(description)) {
  auto remember = [this](const ReportBand& band) {
    for (const ReportControl& c : band.controls)
      if (!c.picture.empty() && !pictures_.count(c.picture))
        if (Result<Picture> p = Picture::Parse(c.picture); p.ok()) pictures_.emplace(c.picture, p.value());
  };
  if (d_.header) remember(*d_.header);
  if (d_.footer) remember(*d_.footer);
  for (const ReportBand& band : d_.details) remember(band);
}

Report::~Report() {
  if (painter_) painter_->end();
}

void Report::Bind(std::string_view use, std::shared_ptr<UseBinding> binding) {
  bindings_[UpperAscii(use)] = std::move(binding);
}

void Report::Open(PageQueue& queue) {
  queue_ = &queue;
  queue.SetPaperSize(d_.paperWidth, d_.paperHeight);
  pageCount_ = 0;
}

std::string Report::ValueOf(const ReportControl& control) const {
  std::string raw;
  if (control.pageNumber) {
    raw = std::to_string(pageCount_);
  } else if (!control.use.empty()) {
    auto found = bindings_.find(UpperAscii(control.use));
    if (found != bindings_.end() && found->second) raw = found->second->Get();
  }
  if (control.kind == ReportControlKind::Check) return std::string(TrimRight(raw));
  std::string shown;
  auto picture = pictures_.find(control.picture);
  if (picture != pictures_.end()) shown = picture->second.Format(raw);
  else shown = std::string(TrimRight(raw));
  return Cp1252ToUtf8(shown);
}

Status Report::BeginPage() {
  page_ = std::make_unique<QPicture>();
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(page_.get())) return Status::Error(OsCode{EIO}, "Cannot start a report page");
  painter_->setRenderHint(QPainter::TextAntialiasing);
  ++pageCount_;
  cursor_ = d_.bodyY;
  pageHasDetail_ = false;
  if (d_.header) DrawHeaderOrFooter(*d_.header);
  return {};
}

void Report::DrawHeaderOrFooter(const ReportBand& band) {
  BandLayout layout = LayOutBand(band, d_.font, [this](const ReportControl& c) { return ValueOf(c); });
  painter_->save();
  painter_->translate(band.x, band.y);
  for (const PlacedItem& item : layout.items) DrawItem(*painter_, item);
  painter_->restore();
}

Status Report::EndPage() {
  if (!page_) return {};
  if (d_.footer) DrawHeaderOrFooter(*d_.footer);
  painter_->end();
  page_->setBoundingRect(QRect(0, 0, d_.paperWidth, d_.paperHeight));
  Status written = queue_ ? queue_->Append(*page_) : Status::Error(PrintCode::ReportNotOpen, "The report is not open");
  painter_.reset();
  page_.reset();
  return written;
}

Status Report::Close() {
  Status s = EndPage();
  queue_ = nullptr;
  return s;
}

Status Report::PrintBand(int number) {
  if (number < 1 || number > static_cast<int>(d_.details.size()))
    return Status::Error(PrintCode::NoSuchBand, "Report \"" + d_.name + "\" has no detail band " + std::to_string(number));
  return PrintDetail(d_.details[static_cast<std::size_t>(number - 1)]);
}

Status Report::PrintBand(std::string_view label) {
  for (const ReportBand& band : d_.details)
    if (EqualNoCase(band.label, label)) return PrintDetail(band);
  return Status::Error(PrintCode::NoSuchBand, "Report \"" + d_.name + "\" has no band " + std::string(label));
}

Status Report::PrintDetail(const ReportBand& band) {
  if (!queue_) return Status::Error(PrintCode::ReportNotOpen, "The report is not open");
  BandLayout layout = LayOutBand(band, d_.font, [this](const ReportControl& c) { return ValueOf(c); });
  const double bodyBottom = d_.bodyY + d_.bodyHeight;
  const double left = d_.bodyX + band.x;

  if (!page_)
    if (Status s = BeginPage(); !s.ok()) return s;
  // A band that fits on a fresh page never starts on a page too full for it.
  if (pageHasDetail_ && layout.height > bodyBottom - cursor_ && layout.height <= d_.bodyHeight) {
    if (Status s = EndPage(); !s.ok()) return s;
    if (Status s = BeginPage(); !s.ok()) return s;
  }
  // A band taller than what is left is cut between lines of its growing
  // texts; its first part needs room for what stands above the first cut.
  double firstCut = layout.height;
  for (const PlacedItem& item : layout.items)
    if (item.splittable) firstCut = std::min(firstCut, item.y + item.height);
  if (pageHasDetail_ && firstCut > bodyBottom - cursor_) {
    if (Status s = EndPage(); !s.ok()) return s;
    if (Status s = BeginPage(); !s.ok()) return s;
  }

  double start = 0;
  for (;;) {
    double room = bodyBottom - cursor_;
    double end = layout.height;
    bool last = layout.height - start <= room + 0.01;
    if (!last) {
      end = CutAtOrAbove(layout, start + room);
      if (end <= start + 0.01) end = start + std::max(room, 1.0);  // a line taller than a page body
    }
    painter_->save();
    painter_->translate(left, cursor_ - start);
    for (const PlacedItem& item : layout.items) {
      // Each item goes with the part its top lies in (the first part also
      // takes anything drawn above the band's top).
      bool inSlice = (start == 0 || item.y >= start - 0.001) && (last || item.y < end - 0.001);
      if (inSlice) DrawItem(*painter_, item);
    }
    painter_->restore();
    cursor_ += end - start;
    pageHasDetail_ = true;
    if (last) return {};
    if (Status s = EndPage(); !s.ok()) return s;
    if (Status s = BeginPage(); !s.ok()) return s;
    start = end;
  }
}

}  // namespace quillora
