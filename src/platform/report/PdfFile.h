#pragma once
// Printouts as PDF files. A file counts as written only when every page is in
// it and it is on the disk: it is written under a temporary name in its own
// folder, synced and then renamed, so a failure (a full disk, a page file
// that cannot be read) never leaves an empty or partial file that looks
// finished. Any thread.

#include <QPageLayout>
#include <QPageSize>
#include <string>

#include "platform/base/Status.h"
#include "platform/report/PrintCode.h"

namespace quillora {

class PageQueue;

// The paper of the user's locale (LC_PAPER, else LC_ALL/LANG): A4 in most of
// the world, Letter in the Americas; A4 when the locale names none.
QPageSize LocalePaper();

// Where a report page lands on the sheet: at its own size, centred, when it
// fits; otherwise scaled down just enough to fit, centred, so nothing is cut.
// Sizes in any one unit; the result is the scale and the top-left offset.
struct PagePlacement {
  double scale = 1;
  double left = 0;
  double top = 0;
};
PagePlacement PlacePage(double pageWidth, double pageHeight, double sheetWidth, double sheetHeight);

// Writes every page of `queue` to `file` on the sheets of `layout` (its margins
// are ignored), titled `title`. The number of pages written; an error
// (PrintCode::PrintFailed) naming the file and the reason, with no file left
// behind.
Result<int> WritePdfFile(const PageQueue& queue, const std::string& file, const std::string& title,
                         const QPageLayout& layout);

}  // namespace quillora
