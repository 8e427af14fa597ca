#pragma once
// The report engine: prints bands of a report description onto pages. A band
// printed is laid out with the present values of its sources on the current
// page, below the bands printed before it: as tall as its lowest control
// reaches and never less than its declared height. When it does not fit in
// what is left of the page body, a new page starts; a band taller than a
// whole page body (a long memo) continues on the following pages, cut
// between lines of its growing text, so no text is lost. Every page gets the
// header and the footer; each finished page becomes one page file of the
// PageQueue. Belongs to one thread (the report's); Qt's painting on page
// pictures is safe off the GUI thread. Requires: a QGuiApplication exists.

#include <QPainter>
#include <QPicture>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Status.h"
#include "platform/picture/Picture.h"
#include "platform/report/PageQueue.h"
#include "platform/report/ReportDescription.h"
#include "platform/ui/UseBinding.h"

namespace quillora {

namespace report_internal {
struct BandLayout;
}

class Report {
 public:
  explicit Report(ReportDescription description);
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  const ReportDescription& Description() const { return d_; }

  // Binds the value source `use` (as the controls' `use` names it, case
  // ignored) to `binding`; a control whose source is not bound prints blank.
  void Bind(std::string_view use, std::shared_ptr<UseBinding> binding);

  // Directs the pages to `queue` (not owned; it must outlive the printing)
  // and sets its paper size. Starts with no page and page count 0.
  void Open(PageQueue& queue);
  bool IsOpen() const { return queue_ != nullptr; }

  // Prints detail band `number` (1-based, in description order), or the band
  // labelled `label` (case ignored), with the sources' present values. An
  // error when no such band exists, the report is not open, or a page file
  // cannot be written.
  Status PrintBand(int number);
  Status PrintBand(std::string_view label);

  // Finishes the current page: its footer is drawn and it becomes the next
  // page file. Nothing happens when no page has been started.
  Status EndPage();
  // Finishes the current page and stops printing into the queue.
  Status Close();

  // Pages started so far (the current page's number while one is open).
  int PageCount() const { return pageCount_; }

 private:
  Status PrintDetail(const ReportBand& band);
  Status BeginPage();
  std::string ValueOf(const ReportControl& control) const;
  void DrawHeaderOrFooter(const ReportBand& band);

  ReportDescription d_;
  std::map<std::string, std::shared_ptr<UseBinding>> bindings_;  // by upper-cased name
  std::map<std::string, Picture> pictures_;                       // parsed once, by text
  PageQueue* queue_ = nullptr;
  std::unique_ptr<QPicture> page_;
  std::unique_ptr<QPainter> painter_;
  double cursor_ = 0;        // where the next detail band goes, on the paper
  bool pageHasDetail_ = false;
  int pageCount_ = 0;
};

}  // namespace quillora
