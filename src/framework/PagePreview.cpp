#include "framework/PagePreview.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <vector>

#include "framework/ErrorReporter.h"
#include "framework/SettingsStore.h"
#include "framework/WindowPlacementSettings.h"
#include "framework/WindowController.h"
#include "platform/base/Text.h"
#include "platform/display/Display.h"
#include "platform/display/MessageBox.h"
#include "platform/event/KeyCode.h"
#include "platform/report/PageImage.h"
#include "platform/report/PagesToPrint.h"
#include "platform/ui/WindowBuilder.h"

namespace quillora {

namespace {

// Controls of the preview window (resources/windows/PagePreview.win).
enum PreviewControl {
  kPagesToPrint = 2, kPrint = 4, kSaveAs = 5, kExit = 7,
  kViewMenu = 10, kNext = 11, kPrevious = 12, kJump = 14, kChangeDisplay = 16,
  kZoomMenu = 20, kFirstZoomItem = 21,
  kToolbarPrint = 31, kToolbarExit = 32, kToolbarZoom = 33,
  kPagePrompt = 34, kCurrentPage = 35, kAcrossPrompt = 36, kAcross = 37, kDownPrompt = 38, kDown = 39,
  kZoomPrompt = 40, kZoomList = 41, kVerticalBar = 42, kHorizontalBar = 43,
  kFirstTile = 100,
};
// The pages lie in the client area below the tool bar; the status bar is
// outside the client area, so they may use all of it down to its bottom.
constexpr int kToolbarHeight = 18;
constexpr int kTileGap = 4;
// The scroll bars' thickness, in dialog units across and down.
constexpr int kBarWidth = 10;
constexpr int kBarHeight = 8;
// While a page is taller than the room, these keys move within it.
constexpr int kScrollKeys[] = {KeyCode::Up, KeyCode::Down, KeyCode::Home, KeyCode::End};
// At 100% a page inch takes this many dialog units (about 96 pixels).
constexpr double kDialogUnitsPerInch = 64;
// Page images are drawn at this many pixels per dialog unit, so they stay sharp.
constexpr int kPixelsPerDialogUnit = 2;

int NumberOf(const std::string& text, int fallback) {
  std::string_view s = TrimRight(text);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return fallback;
  return value;
}

void Restore(SettingsStore* settings, const char* section, Window& window) {
  if (settings) RestoreWindowPlacement(*settings, section, window);
}

void Save(SettingsStore* settings, const char* section, Window& window) {
  if (settings) SaveWindowPlacement(*settings, section, window);
}

void SetSpin(Window& window, int control, int low, int high, int value, const std::string* message = nullptr) {
  const ControlView* c = window.Control(control);
  if (!c) return;
  ControlView v = *c;
  v.rangeLow = low;
  v.rangeHigh = high;
  v.text = std::to_string(value);
  if (message) v.message = *message;
  window.SetControl(v);
}

Result<std::unique_ptr<Window>> Built(const char* name) {
  Result<std::unique_ptr<Window>> built = BuildWindow(name);
  if (!built.ok()) {
    MessageBoxRequest box;
    box.caption = "Window Error";
    box.text = built.status().text();
    box.icon = MessageIcon::Stop;
    CurrentDisplay().ShowMessage(box);
  }
  return built;
}

// "Jump to a Report Page": the chosen page, or 0 when cancelled.
class JumpDialog : public WindowController {
 public:
  JumpDialog(Window& window, int pages, int current) : WindowController(window), pages_(pages), current_(current) {}
  int chosen = 0;

  Severity WindowInit() override {
    WindowController::WindowInit();
    WindowOpenStructure();
    SetSpin(window(), 2, 1, pages_, current_);
    SetFirstField(2);
    return Severity::None;
  }
  Severity WindowOnAccepted() override {
    if (CurrentEvent().control == 3) {
      chosen = std::clamp(NumberOf(window().Text(2), current_), 1, pages_);
      WindowCloseWithResponse(Response::Completed);
      return Severity::Notify;
    }
    if (CurrentEvent().control == 4) {
      WindowCloseWithResponse(Response::Cancelled);
      return Severity::Notify;
    }
    return WindowController::WindowOnAccepted();
  }

 private:
  int pages_, current_;
};

// "Change the Report Display": pages across and down, never more than the report has.
class DisplayDialog : public WindowController {
 public:
  DisplayDialog(Window& window, int pages, int across, int down)
      : WindowController(window), pages_(pages), across(across), down(down) {}
  Severity WindowInit() override {
    WindowController::WindowInit();
    WindowOpenStructure();
    SetSpin(window(), 3, 1, 10, across);
    SetSpin(window(), 5, 1, 10, down);
    SetFirstField(3);
    return Severity::None;
  }
  Severity WindowOnAccepted() override {
    if (CurrentEvent().control != 6) return WindowController::WindowOnAccepted();
    int a = std::clamp(NumberOf(window().Text(3), across), 1, 10);
    int d = std::clamp(NumberOf(window().Text(5), down), 1, 10);
    if (a * d > pages_) {
      window().Beep();
      window().Select(3);
      return Severity::Notify;
    }
    across = a;
    down = d;
    WindowCloseWithResponse(Response::Completed);
    return Severity::Notify;
  }

 private:
  int pages_;

 public:
  int across, down;
};

// "Pages to Print".
class AskPagesDialog : public WindowController {
 public:
  AskPagesDialog(Window& window, PagePreview& preview) : WindowController(window), p_(preview) {}
  Severity WindowInit() override {
    WindowController::WindowInit();
    WindowOpenStructure();
    KeepOpeningSizeAsSmallest();
    Restore(p_.Settings(), kPreviewAskPagesSection, window());
    window().SetText(2, p_.PagesToPrint());
    SetFirstField(2);
    return Severity::None;
  }
  Severity WindowOnAccepted() override {
    switch (CurrentEvent().control) {
      case 3:
        window().SetText(2, AllPagesText(p_.PageCount()));
        window().Select(2);
        return Severity::Notify;
      case 4:
        p_.SetPagesToPrint(window().Text(2));
        WindowCloseWithResponse(Response::Completed);
        return Severity::Notify;
      case 5:
        WindowCloseWithResponse(Response::Cancelled);
        return Severity::Notify;
      default:
        return WindowController::WindowOnAccepted();
    }
  }
  Severity WindowShutdown() override {
    if (IsOpened()) Save(p_.Settings(), kPreviewAskPagesSection, window());
    return WindowController::WindowShutdown();
  }

 private:
  PagePreview& p_;
};

class PreviewWindow : public WindowController {
 public:
  // Opens on `firstPage` with `zoom` (a value of kPreviewZooms, or a
  // percent) and `across` x `down` tiles.
  PreviewWindow(Window& window, PagePreview& preview, int zoom, int firstPage, int across, int down)
      : WindowController(window),
        p_(preview),
        initialZoom_(static_cast<std::int16_t>(zoom)),
        currentPage_(firstPage),
        firstPage_(firstPage),
        across_(static_cast<std::uint16_t>(across)),
        down_(static_cast<std::uint16_t>(down)) {}

  // Whether the user left the preview with Print.
  bool PrintChosen() const { return printChosen_; }

  Severity WindowInit() override {
    WindowController::WindowInit();
    WindowOpenStructure();
    KeepOpeningSizeAsSmallest();
    Restore(p_.Settings(), kPreviewWindowSection, window());
    for (int i = 0; i < kPreviewZoomCount; ++i) {
      ControlView item;
      item.number = kFirstZoomItem + i;
      item.label = "?ZOOM" + std::to_string(i + 1);
      item.kind = ControlKind::MenuItem;
      item.parent = kZoomMenu;
      item.text = kPreviewZooms[i].menuText;
      item.checkItem = true;
      window().CreateControl(item);
    }
    int entry = 0;
    for (int i = 0; i < kPreviewZoomCount; ++i)
      if (kPreviewZooms[i].value == initialZoom_) entry = i + 1;
    if (entry) SelectZoom(entry);
    else TypeZoom(initialZoom_);
    if (p_.UserZoomAllowed()) {
      window().SetHide(kZoomPrompt, false);
      window().SetHide(kZoomList, false);
    }
    window().SetDisable(kSaveAs, true);  // no output target but the printer
    int pages = p_.PageCount();
    if (pages > 1) {
      window().SetDisable(kViewMenu, false);
      std::string message = "Enter a page number from 1 to " + std::to_string(pages);
      SetSpin(window(), kCurrentPage, 1, pages, currentPage_, &message);
    } else {
      for (int c : {kPagePrompt, kCurrentPage, kAcrossPrompt, kAcross, kDownPrompt, kDown})
        window().SetDisable(c, true);
    }
    Refresh();
    return Severity::None;
  }

  Severity WindowShutdown() override {
    if (IsShutDown()) return Severity::Notify;
    if (IsOpened()) Save(p_.Settings(), kPreviewWindowSection, window());
    return WindowController::WindowShutdown();
  }

  Severity WindowDispatchEvent(const Event& event) override {
    if (event.code == EventCode::AlertKey) {
      if (event.keyCode == KeyCode::PageUp && currentPage_ > 1) GoTo(currentPage_ - 1);
      if (event.keyCode == KeyCode::PageDown && currentPage_ < p_.PageCount()) GoTo(currentPage_ + 1);
      int line = std::max(1, room_.height / 8);  // as the bar's own arrows move
      if (event.keyCode == KeyCode::Up) ScrollTo(scrollX_, scrollY_ - line);
      if (event.keyCode == KeyCode::Down) ScrollTo(scrollX_, scrollY_ + line);
      if (event.keyCode == KeyCode::Home) ScrollTo(scrollX_, 0);
      if (event.keyCode == KeyCode::End) ScrollTo(scrollX_, room_.maxY);
      return Severity::None;
    }
    Severity result = WindowController::WindowDispatchEvent(event);
    if (event.control == 0 && (event.code == EventCode::Sized || event.code == EventCode::Maximized ||
                               event.code == EventCode::Restored))
      Refresh();
    return result;
  }

  Severity WindowOnAccepted() override {
    const Event& e = CurrentEvent();
    int c = e.control;
    if (c >= kFirstTile) {
      ClickPage(tilePages_[static_cast<std::size_t>(c - kFirstTile)]);
      return Severity::None;
    }
    if (c >= kFirstZoomItem && c < kFirstZoomItem + kPreviewZoomCount) {
      SelectZoom(c - kFirstZoomItem + 1);
      Refresh();
      return Severity::None;
    }
    switch (c) {
      case kVerticalBar: ScrollTo(scrollX_, static_cast<int>(e.data)); return Severity::None;
      case kHorizontalBar: ScrollTo(static_cast<int>(e.data), scrollY_); return Severity::None;
      case kPagesToPrint: p_.PreviewAskPages(); return Severity::None;
      case kPrint: case kToolbarPrint:
        printChosen_ = true;
        WindowCloseWithResponse(Response::Completed);
        return Severity::Notify;
      case kExit: case kToolbarExit:
        printChosen_ = false;
        WindowCloseWithResponse(Response::Completed);
        return Severity::Notify;
      case kNext: GoTo(currentPage_ + 1); return Severity::None;
      case kPrevious: GoTo(currentPage_ - 1); return Severity::None;
      case kJump: Jump(); return Severity::None;
      case kChangeDisplay: ChangeDisplay(); return Severity::None;
      case kToolbarZoom: ZoomPopup(); return Severity::None;
      case kCurrentPage: GoTo(NumberOf(window().Text(kCurrentPage), currentPage_)); return Severity::None;
      case kAcross: case kDown: ChangeTiles(c); return Severity::None;
      case kZoomList: ZoomText(window().Text(kZoomList)); return Severity::None;
      default: return WindowController::WindowOnAccepted();
    }
  }

 private:
  bool Tiled() const { return zoomIndex_ == 1; }
  int Shown() const {
    return Tiled() ? std::max(1, std::min(across_ * down_, p_.PageCount() - firstPage_ + 1)) : 1;
  }

  // The zoom button: the zoom table as a popup, the zoom in use checked.
  void ZoomPopup() {
    PopupMenuRequest request;
    request.atMouse = false;
    request.control = kToolbarZoom;
    for (int i = 0; i < kPreviewZoomCount; ++i) {
      PopupMenuEntry entry;
      entry.id = i + 1;
      entry.text = kPreviewZooms[i].menuText;
      entry.checked = i + 1 == zoomIndex_;
      request.items.push_back(std::move(entry));
    }
    int chosen = window().ShowPopup(std::move(request));
    if (chosen < 1 || chosen > kPreviewZoomCount) return;
    SelectZoom(chosen);
    Refresh();
  }

  void SelectZoom(int entry) {
    zoomIndex_ = static_cast<std::uint8_t>(entry);
    scrollX_ = scrollY_ = 0;
    for (int i = 0; i < kPreviewZoomCount; ++i) window().SetChecked(kFirstZoomItem + i, i + 1 == entry);
    window().SetText(kZoomList, kPreviewZooms[entry - 1].menuText);
  }
  void TypeZoom(int percent) {
    zoomIndex_ = 0;
    scrollX_ = scrollY_ = 0;
    typedPercent_ = static_cast<std::uint16_t>(std::clamp(percent, 1, 1000));
    for (int i = 0; i < kPreviewZoomCount; ++i) window().SetChecked(kFirstZoomItem + i, false);
    window().SetText(kZoomList, std::to_string(typedPercent_));
  }
  void ZoomText(const std::string& text) {
    for (int i = 0; i < kPreviewZoomCount; ++i)
      if (EqualNoCase(TrimRight(text), kPreviewZooms[i].menuText)) {
        SelectZoom(i + 1);
        Refresh();
        return;
      }
    std::string digits(TrimRight(text));
    if (!digits.empty() && digits.back() == '%') digits.pop_back();
    int percent = NumberOf(digits, 0);
    if (percent > 0) TypeZoom(percent);
    else window().Beep();
    Refresh();
  }

  // Makes `page` current; outside "Page Width", the pages shown start at it
  // when it lies outside them, moved back while they would run past the end.
  void GoTo(int page) {
    int pages = p_.PageCount();
    page = std::clamp(page, 1, std::max(1, pages));
    if (page != currentPage_) scrollY_ = 0;  // another page is shown from its top
    currentPage_ = page;
    if (zoomIndex_ != 2) {
      int shown = across_ * down_;
      if (!Tiled()) shown = 1;
      if (page < firstPage_ || page >= firstPage_ + shown) {
        firstPage_ = page;
        while (firstPage_ > 1 && firstPage_ + shown - 1 > pages) --firstPage_;
      }
    }
    Refresh();
  }

  void Jump() {
    Result<std::unique_ptr<Window>> built = Built("PreviewJump");
    if (!built.ok()) return;
    int chosen = 0;
    {
      JumpDialog dialog(*built.value(), p_.PageCount(), currentPage_);
      if (dialog.WindowRun(Request::None) == Response::Completed) chosen = dialog.chosen;
    }
    built.value()->Close();
    if (chosen && chosen != currentPage_) GoTo(chosen);
  }

  void ChangeDisplay() {
    Result<std::unique_ptr<Window>> built = Built("PreviewDisplay");
    if (!built.ok()) return;
    bool changed = false;
    int across = across_, down = down_;
    {
      DisplayDialog dialog(*built.value(), p_.PageCount(), across, down);
      changed = dialog.WindowRun(Request::None) == Response::Completed;
      across = dialog.across;
      down = dialog.down;
    }
    built.value()->Close();
    if (!changed) return;
    across_ = static_cast<std::uint16_t>(across);
    down_ = static_cast<std::uint16_t>(down);
    currentPage_ = firstPage_ = 1;
    Refresh();
  }

  void ChangeTiles(int control) {
    int value = std::clamp(NumberOf(window().Text(control), 1), 1, 10);
    int across = control == kAcross ? value : across_;
    int down = control == kDown ? value : down_;
    int pages = p_.PageCount();
    while (across > 1 && down > 1 && firstPage_ - 1 + across * down > pages)
      (control == kAcross ? across : down) -= 1;
    across_ = static_cast<std::uint16_t>(across);
    down_ = static_cast<std::uint16_t>(down);
    Refresh();
  }

  void ClickPage(int page) {
    if (Tiled()) {
      currentPage_ = page;
      SelectZoom(2);
    } else {
      firstPage_ = currentPage_;
      while (firstPage_ > 1 && firstPage_ + across_ * down_ - 1 > p_.PageCount()) --firstPage_;
      SelectZoom(1);
    }
    Refresh();
  }

  void Refresh() {
    int pages = p_.PageCount();
    bool tiled = Tiled();
    int first = tiled ? firstPage_ : currentPage_;
    int shown = Shown();
    // Controls.
    window().SetDisable(kPrevious, currentPage_ <= 1);
    window().SetDisable(kNext, currentPage_ >= pages);
    window().SetDisable(kJump, pages <= 1);
    window().SetDisable(kChangeDisplay, !(tiled && pages > 1));
    bool spins = tiled && pages > 1;
    for (int c : {kAcrossPrompt, kAcross, kDownPrompt, kDown}) window().SetDisable(c, !spins);
    window().SetText(kCurrentPage, std::to_string(currentPage_));
    window().SetText(kAcross, std::to_string(across_));
    window().SetText(kDown, std::to_string(down_));
    // Status bar.
    window().SetStatusText(1, zoomIndex_ ? std::string(kPreviewZooms[zoomIndex_ - 1].statusText)
                                           : "Zoom: " + std::to_string(typedPercent_) + "%");
    std::string where = tiled && shown > 1 ? std::to_string(first) + "-" + std::to_string(first + shown - 1)
                                           : std::to_string(currentPage_);
    window().SetStatusText(2, "Page " + where + " of " + std::to_string(pages));
    DrawPages(first, shown);
  }

  // Where the pages go: the room below the tool bar less the scroll bars a
  // page too large for it needs, and how far it may scroll.
  struct Room {
    int width = 0, height = 0;   // the part of the client area the pages show in
    int pageWidth = 0, pageHeight = 0;
    int maxX = 0, maxY = 0;      // furthest scroll positions
    bool across = false, down = false;  // horizontal, vertical bar shown
  };

  Room Measure() {
    Room r;
    PageQueue* queue = p_.Pages();
    WindowGeometry g = window().Geometry();
    int areaWidth = std::max(40, g.width);
    int areaHeight = std::max(40, g.height - kToolbarHeight);
    double aspect = static_cast<double>(queue->PaperHeight()) / queue->PaperWidth();
    auto widthIn = [&](int width, int height) {
      switch (zoomIndex_) {
        case 1:
          return static_cast<int>(std::min<double>(width / across_ - kTileGap,
                                                   (height / down_ - kTileGap) / aspect));
        case 2:
          return width - kTileGap * 2;
        default: {
          int percent = zoomIndex_ ? kPreviewZooms[zoomIndex_ - 1].value : typedPercent_;
          return static_cast<int>(queue->PaperWidth() / 1000.0 * kDialogUnitsPerInch * percent / 100.0);
        }
      }
    };
    // A bar takes room from the page, which may then call for the other bar.
    for (int pass = 0; pass < 3; ++pass) {
      r.width = areaWidth - (r.down ? kBarWidth : 0);
      r.height = areaHeight - (r.across ? kBarHeight : 0);
      r.pageWidth = std::max(8, widthIn(r.width, r.height));
      r.pageHeight = static_cast<int>(r.pageWidth * aspect);
      if (Tiled()) break;  // tiles always fit
      r.down = r.pageHeight + kTileGap * 2 > r.height;
      r.across = r.pageWidth + kTileGap * 2 > r.width;
    }
    if (!Tiled()) {
      r.maxX = std::max(0, r.pageWidth + kTileGap * 2 - r.width);
      r.maxY = std::max(0, r.pageHeight + kTileGap * 2 - r.height);
    }
    return r;
  }

  // Moves the page shown to scroll position (x, y), kept within the page.
  void ScrollTo(int x, int y) {
    x = std::clamp(x, 0, room_.maxX);
    y = std::clamp(y, 0, room_.maxY);
    if (x == scrollX_ && y == scrollY_) return;
    scrollX_ = x;
    scrollY_ = y;
    PlaceTiles();
    ShowBars();
  }

  void PlaceTiles() {
    for (std::size_t i = 0; i < tilePages_.size(); ++i)
      window().SetRect(kFirstTile + static_cast<int>(i), TileRect(tilePages_[i] - firstShown_));
  }

  // Where the `i`th page shown (from 0) lies at the present room and scroll position.
  DialogRect TileRect(int i) const {
    const Room& r = room_;
    if (Tiled()) {
      int cellWidth = r.width / across_, cellHeight = r.height / down_;
      int column = i % across_, row = i / across_;
      return DialogRect{column * cellWidth + std::max(kTileGap / 2, (cellWidth - r.pageWidth) / 2),
                        kToolbarHeight + row * cellHeight + kTileGap / 2, r.pageWidth, r.pageHeight};
    }
    return DialogRect{std::max(kTileGap, (r.width - r.pageWidth) / 2) - scrollX_, kToolbarHeight + kTileGap - scrollY_,
                      r.pageWidth, r.pageHeight};
  }

  // The scroll bars where the page needs them, and the keys that move within
  // a page taller than the room (they leave the tool bar's boxes otherwise).
  void ShowBars() {
    const Room& r = room_;
    auto bar = [&](int number, bool shown, DialogRect rect, int high, int step, int value) {
      const ControlView* c = window().Control(number);
      if (!c) return;
      ControlView v = *c;
      v.hidden = !shown;
      v.rect = rect;
      v.rangeLow = 0;
      v.rangeHigh = high;
      v.pageStep = std::max(1, step);
      v.value = value;
      if (v.hidden != c->hidden || !(v.rect == c->rect) || v.rangeHigh != c->rangeHigh || v.pageStep != c->pageStep ||
          v.value != c->value)
        window().SetControl(v);
    };
    bar(kVerticalBar, r.down, DialogRect{r.width, kToolbarHeight, kBarWidth, r.height}, r.maxY, r.height, scrollY_);
    bar(kHorizontalBar, r.across, DialogRect{0, kToolbarHeight + r.height, r.width, kBarHeight}, r.maxX, r.width,
        scrollX_);
    bool keys = r.maxY > 0;
    if (keys != scrollKeys_) {
      scrollKeys_ = keys;
      for (int key : kScrollKeys) keys ? window().Alert(key) : window().Unalert(key);
    }
  }

  void DrawPages(int first, int shown) {
    PageQueue* queue = p_.Pages();
    if (!queue || queue->Count() == 0) {
      for (std::size_t i = 0; i < tilePages_.size(); ++i) window().DestroyControl(kFirstTile + static_cast<int>(i));
      tilePages_.clear();
      tileFiles_.clear();
      return;
    }
    room_ = Measure();
    firstShown_ = first;
    scrollX_ = std::clamp(scrollX_, 0, room_.maxX);
    scrollY_ = std::clamp(scrollY_, 0, room_.maxY);
    int pixels = std::clamp(room_.pageWidth * kPixelsPerDialogUnit, 16, 4000);
    std::vector<int> pages;
    std::vector<std::string> files;
    for (int i = 0; i < shown; ++i) {
      pages.push_back(first + i);
      files.push_back(queue->Folder() + "/preview-" + std::to_string(first + i) + "-" + std::to_string(pixels) + ".png");
    }
    if (pages == tilePages_ && files == tileFiles_) {
      // The same images: only their places may have changed.
      PlaceTiles();
      ShowBars();
      return;
    }
    for (std::size_t i = 0; i < tilePages_.size(); ++i) window().DestroyControl(kFirstTile + static_cast<int>(i));
    std::vector<std::string> previous = std::move(tileFiles_);
    tilePages_.clear();
    tileFiles_.clear();
    for (int i = 0; i < shown; ++i) {
      int page = pages[static_cast<std::size_t>(i)];
      const std::string& file = files[static_cast<std::size_t>(i)];
      // An image still on the screen at the same size is drawn already.
      if (std::find(previous.begin(), previous.end(), file) == previous.end())
        if (Status s = RenderPageImage(*queue, page, pixels, file); !s.ok()) {
          ReportDrawFailure(s);
          continue;
        }
      ControlView tile;
      tile.number = kFirstTile + static_cast<int>(tilePages_.size());
      tile.label = "?PAGE:" + std::to_string(page);
      tile.kind = ControlKind::Button;
      tile.flat = true;
      tile.icon = file;
      tile.tip = "Page " + std::to_string(page);
      tile.rect = TileRect(i);
      window().CreateControl(tile);
      tilePages_.push_back(page);
      tileFiles_.push_back(file);
    }
    // Only the pages on the screen keep an image: a long report paged
    // through does not fill the temporary folder with them.
    for (const std::string& file : previous)
      if (std::find(tileFiles_.begin(), tileFiles_.end(), file) == tileFiles_.end()) std::remove(file.c_str());
    ShowBars();
  }

  // A page that cannot be drawn (its file unreadable, no room for its image)
  // is said once, not at every redraw.
  void ReportDrawFailure(const Status& failure) {
    if (failure.text() == drawFailure_) return;
    drawFailure_ = failure.text();
    if (p_.Errors()) p_.Errors()->ErrorRaiseWithMessage(MessageId::PageNotConverted, failure.text());
  }

  PagePreview& p_;
  std::int16_t initialZoom_;
  std::int32_t currentPage_;
  std::int32_t firstPage_;         // the first page of the tiles
  std::uint16_t across_, down_;    // the tiles across and down
  std::uint8_t zoomIndex_ = 1;     // 1-based entry of kPreviewZooms; 0 a typed zoom
  std::uint16_t typedPercent_ = 100;  // the typed zoom's percent
  bool printChosen_ = false;
  std::vector<int> tilePages_;  // the page each tile (kFirstTile + i) shows
  std::vector<std::string> tileFiles_;  // and the image file it shows
  Room room_;
  int firstShown_ = 1;
  int scrollX_ = 0, scrollY_ = 0;  // how far the page shown is scrolled, dialog units
  bool scrollKeys_ = false;        // Up, Down, Home and End alerted
  std::string drawFailure_;        // the last failure to draw a page that was reported
};

}  // namespace

bool PagePreview::PreviewShow(int zoom, int firstPage, int across, int down) {
  pagesToPrint_ = AllPagesText(PageCount());
  if (!queue_) return false;
  Result<std::unique_ptr<Window>> built = Built("PagePreview");
  if (!built.ok()) return false;
  bool print;
  {
    PreviewWindow window(*built.value(), *this, zoom == 0 ? -2 : zoom, std::max(1, firstPage),
                         std::clamp(across, 1, 10), std::clamp(down, 1, 10));
    window.WindowRun(Request::None);
    print = window.PrintChosen();
  }
  built.value()->Close();
  if (print)
    for (int page = queue_->Count(); page >= 1; --page)
      if (!PreviewPageListed(page)) queue_->Remove(page);
  return print;
}

int PagePreview::PreviewAskPages() {
  Result<std::unique_ptr<Window>> built = Built("PreviewAskPages");
  if (!built.ok()) return 0;
  std::string before = pagesToPrint_;
  Response response;
  {
    AskPagesDialog dialog(*built.value(), *this);
    response = dialog.WindowRun(Request::None);
  }
  built.value()->Close();
  if (response != Response::Completed) pagesToPrint_ = before;
  return response == Response::Completed ? 1 : 0;
}

bool PagePreview::PreviewPageListed(int page) const { return PagesListed(pagesToPrint_, page); }

}  // namespace quillora
