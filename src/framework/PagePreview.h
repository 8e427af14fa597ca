#pragma once
// The print preview: the finished pages of a report run, shown before
// anything is printed. The user pages through them, zooms, tiles several
// pages side by side, chooses which pages to print, and prints or leaves.
// Runs on the report's thread, in its own event loop nested in the report's;
// belongs to that thread. Window geometries are kept in the settings store
// under "_PreviewWindow_" and "_PreviewAskPagesWindow_".
//
// Pages are drawn by the display as page images: each page shown is rendered
// to a PNG file (in the page queue's folder) at the size the zoom needs and
// shown by a flat button whose icon names that file; pressing it is the click
// on the page.

#include <cstdint>
#include <string>

#include "platform/report/PageQueue.h"

namespace quillora {

class ErrorReporter;
class SettingsStore;

inline constexpr const char* kPreviewWindowSection = "_PreviewWindow_";
inline constexpr const char* kPreviewAskPagesSection = "_PreviewAskPagesWindow_";

// The zoom table: menu text, status text and value (-2 tile pages, -1 page
// width, otherwise percent), in menu order.
struct PreviewZoom {
  const char* menuText;
  const char* statusText;
  int value;
};
inline constexpr PreviewZoom kPreviewZooms[] = {
    {"Tile pages", "Zoom: Tile Pages", -2}, {"Page Width", "Zoom: Page Width", -1},
    {"50% Zoom", "Zoom: 50%", 50},          {"75% Zoom", "Zoom: 75%", 75},
    {"100% Zoom", "Zoom: 100%", 100},       {"200% Zoom", "Zoom: 200%", 200},
    {"300% Zoom", "Zoom: 300%", 300}};
inline constexpr int kPreviewZoomCount = 7;

class PagePreview {
 public:
  PagePreview() = default;
  PagePreview(const PagePreview&) = delete;
  PagePreview& operator=(const PagePreview&) = delete;

  bool ALLOWUSERZOOM = false;
  std::int32_t CURRENTPAGE = 1;
  std::int32_t FIRSTPAGE = 1;
  PageQueue* IMAGEQUEUE = nullptr;      // not owned: the report's page queue
  SettingsStore* INIMGR = nullptr;      // not owned
  ErrorReporter* ERRORS = nullptr;      // not owned
  std::int16_t INITZOOM = -2;
  std::uint16_t PAGESACROSS = 1;
  std::uint16_t PAGESDOWN = 1;
  std::string PAGESTOPRINT;             // at most 255 characters
  bool PRINTOK = false;
  std::uint16_t USERPERCENTILE = 100;
  std::uint8_t ZOOMINDEX = 1;           // 1-based entry of kPreviewZooms; 0 a typed zoom

  // The preview keeps its window geometries in `settings` (not owned).
  void PreviewSetSettings(SettingsStore& settings) { INIMGR = &settings; }
  // Binds the preview to the report's page queue and error reporter (not owned).
  void PreviewBind(PageQueue& queue, ErrorReporter* errors) {
    IMAGEQUEUE = &queue;
    ERRORS = errors;
  }

  // Opens the preview on the queue's pages with `zoom` (0: "Tile pages"),
  // `firstPage`, `across` x `down` pages, and runs it until it closes.
  // Returns PRINTOK; when on, the pages PAGESTOPRINT does not list have been
  // removed from the queue. A window that cannot be built is shown as a stop
  // message and returns false. Requires: a bound queue; a program thread.
  bool PreviewShow(int zoom, int firstPage, int across, int down);

  // Runs the "Pages to Print" dialog: 1 when closed with "&Ok", 0 otherwise
  // (PAGESTOPRINT then keeps the text it had).
  int PreviewAskPages();

  // Whether PAGESTOPRINT lists `page`.
  bool PreviewPageListed(int page) const;

  // The number of pages in the queue.
  int PageCount() const { return IMAGEQUEUE ? IMAGEQUEUE->Count() : 0; }
};

}  // namespace quillora
