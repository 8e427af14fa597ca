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

  // The preview keeps its window geometries in `settings` (not owned).
  void PreviewSetSettings(SettingsStore& settings) { settings_ = &settings; }
  SettingsStore* Settings() const { return settings_; }
  // Binds the preview to the report's page queue and error reporter (not owned).
  void PreviewBind(PageQueue& queue, ErrorReporter* errors) {
    queue_ = &queue;
    errors_ = errors;
  }
  // Lets go of the page queue (it is about to go away).
  void PreviewUnbind() { queue_ = nullptr; }
  PageQueue* Pages() const { return queue_; }
  ErrorReporter* Errors() const { return errors_; }

  // Whether the user may type a zoom percent of their own.
  void SetUserZoomAllowed(bool allowed) { userZoomAllowed_ = allowed; }
  bool UserZoomAllowed() const { return userZoomAllowed_; }

  // The pages to print as the user wrote them ("1-3,5"); every page when
  // the preview opens. A text is kept to its first 255 characters.
  const std::string& PagesToPrint() const { return pagesToPrint_; }
  void SetPagesToPrint(const std::string& text) { pagesToPrint_ = text.substr(0, 255); }

  // Opens the preview on the queue's pages with `zoom` (0: "Tile pages"),
  // `firstPage`, `across` x `down` pages, and runs it until it closes.
  // Returns whether the user chose Print; when so, the pages PagesToPrint
  // does not list have been removed from the queue. A window that cannot be built is shown as a stop
  // message and returns false. Requires: a bound queue; a program thread.
  bool PreviewShow(int zoom, int firstPage, int across, int down);

  // Runs the "Pages to Print" dialog: 1 when closed with "&Ok", 0 otherwise
  // (PagesToPrint then keeps the text it had).
  int PreviewAskPages();

  // Whether PagesToPrint lists `page`.
  bool PreviewPageListed(int page) const;

  // The number of pages in the queue.
  int PageCount() const { return queue_ ? queue_->Count() : 0; }

 private:
  PageQueue* queue_ = nullptr;          // not owned: the report's page queue
  SettingsStore* settings_ = nullptr;   // not owned
  ErrorReporter* errors_ = nullptr;     // not owned
  bool userZoomAllowed_ = false;
  std::string pagesToPrint_;            // at most 255 characters
};

}  // namespace quillora
