// The print preview through the scripted display: paging, zoom, the status
// bar, the pages-to-print dialog and printing only the listed pages, the
// one-page report, and the preview's geometry in its settings section.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "WindowScenario.h"
#include "framework/ErrorReporter.h"
#include "framework/PagePreview.h"
#include "framework/SettingsStore.h"
#include "platform/base/Text.h"
#include "platform/event/KeyCode.h"
#include "platform/report/PageQueue.h"
#include "platform/report/Report.h"
#include "platform/report/ReportTestSupport.h"

namespace quillora {
namespace {

constexpr const char* kOnePerPage = R"(report
  body 1000 1000 6000 8000
band detail
  at 0 0 6000 8000
control varstring
  at 0 0 3000 200
  use ROW
)";

class PagePreviewTest : public testing::WindowScenario {
 protected:
  void SetUp() override {
    testing::ReportTestApplication();
    WindowScenario::SetUp();
  }

  // Runs a preview of `pages` pages on a program thread; `damage` may spoil
  // the page files first. The preview reports through AppErrorReporter.
  void StartPreview(int pages, std::function<void(PageQueue&)> damage = {}) {
    ASSERT_TRUE(AppErrorReporter().ErrorInit().ok());
    Start([this, pages, damage] {
      PageQueue queue;
      Result<ReportDescription> d = ParseReportDescription(kOnePerPage, "pages");
      Report report(d.value());
      testing::TextSource row;
      report.Bind("ROW", row.Binding());
      report.Open(queue);
      for (int i = 1; i <= pages; ++i) {
        row.value = "page " + std::to_string(i);
        ASSERT_TRUE(report.PrintBand(1).ok());
      }
      ASSERT_TRUE(report.Close().ok());
      if (damage) damage(queue);
      folder_ = queue.Folder();
      PagePreview preview;
      preview.PreviewSetSettings(AppSettings());
      preview.PreviewBind(queue, &AppErrorReporter());
      preview.SetUserZoomAllowed(true);
      printed_ = preview.PreviewShow(0, 1, 1, 1);
      pagesLeft_ = queue.Count();
      pagesText_ = preview.PagesToPrint();
    });
    preview_ = display.WindowTitled("Report Preview");
    ASSERT_NE(preview_, 0);
  }

  // A copy of the control as the display shows it now: every call takes a
  // new view of the window, so a reference into an older one would dangle.
  std::optional<ControlView> Control(const std::string& label) {
    view_ = display.View(preview_);
    if (!view_) return std::nullopt;
    for (const ControlView& c : view_->controls)
      if (EqualNoCase(c.label, label)) return c;
    return std::nullopt;
  }
  bool Disabled(const std::string& label) {
    std::optional<ControlView> c = Control(label);
    return c && c->disabled;
  }
  std::string Status(int part) {
    view_ = display.View(preview_);
    if (!view_ || view_->window.statusTexts.size() < static_cast<std::size_t>(part)) return {};
    return view_->window.statusTexts[static_cast<std::size_t>(part - 1)];
  }

  // The page images in the queue's folder now.
  int Images() const {
    int images = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      if (entry.path().extension() == ".png") ++images;
    return images;
  }

  int preview_ = 0;
  std::string folder_;
  std::optional<WindowView> view_;
  std::atomic<bool> printed_{false};
  std::atomic<int> pagesLeft_{-1};
  std::string pagesText_;
};

TEST_F(PagePreviewTest, OpensTiledOnPageOneAndPagesWithTheKeysAndMenus) {
  StartPreview(6);
  EXPECT_EQ(Status(1), "Zoom: Tile Pages");
  EXPECT_EQ(Status(2), "Page 1 of 6");
  EXPECT_TRUE(Control("?ZOOM1") && Control("?ZOOM1")->checked);
  EXPECT_TRUE(Disabled("?PREVIOUS"));
  EXPECT_FALSE(Disabled("?NEXT"));
  EXPECT_TRUE(Disabled("?SAVEAS"));
  EXPECT_TRUE(Control("?PAGE:1")) << "page 1 is shown";
  EXPECT_NE(Control("?PAGE:1")->icon.find(".png"), std::string::npos);

  display.PressKey(preview_, KeyCode::PageUp);
  Idle();
  EXPECT_EQ(Status(2), "Page 1 of 6") << "Page Up on page 1 does nothing";
  display.PressKey(preview_, KeyCode::PageDown);
  Idle();
  EXPECT_EQ(Status(2), "Page 2 of 6");
  display.Press(preview_, "?JUMP");
  Idle();
  int jump = display.WindowTitled("Jump to a Report Page");
  ASSERT_NE(jump, 0);
  display.Type(jump, "?JUMPPAGE", "6");
  display.Press(jump, "?OKBUTTON");
  Idle();
  EXPECT_EQ(Status(2), "Page 6 of 6");
  EXPECT_TRUE(Disabled("?NEXT"));
  display.PressKey(preview_, KeyCode::PageDown);
  Idle();
  EXPECT_EQ(Status(2), "Page 6 of 6") << "Page Down on the last page does nothing";

  display.Type(preview_, "?ZOOMLIST", "150");
  Idle();
  EXPECT_EQ(Status(1), "Zoom: 150%");
  EXPECT_FALSE(Control("?ZOOM1")->checked);
  EXPECT_TRUE(Disabled("?PAGESACROSS")) << "across and down only in the tiled zoom";

  display.Press(preview_, "?ZOOM1");
  Idle();
  display.Type(preview_, "?PAGESACROSS", "3");
  Idle();
  display.Press(preview_, "?CHANGEDISPLAY");
  Idle();
  int layout = display.WindowTitled("Change the Report Display");
  ASSERT_NE(layout, 0);
  display.Type(layout, "?DISPLAYACROSS", "4");
  display.Type(layout, "?DISPLAYDOWN", "2");
  display.Press(layout, "?DISPLAYOK");
  Idle();
  EXPECT_TRUE(display.IsOpen(layout)) << "8 pages across and down of 6 are refused";
  display.Type(layout, "?DISPLAYACROSS", "3");
  display.Press(layout, "?DISPLAYOK");
  Idle();
  EXPECT_FALSE(display.IsOpen(layout));
  EXPECT_EQ(Status(2), "Page 1-6 of 6");
  EXPECT_TRUE(Control("?PAGE:6"));
  display.Press(preview_, "?PAGE:4");
  Idle();
  EXPECT_EQ(Status(1), "Zoom: Page Width") << "a click on a tile shows that page at page width";
  EXPECT_EQ(Status(2), "Page 4 of 6");

  display.Press(preview_, "?EXIT");
  ASSERT_TRUE(Ended());
  EXPECT_FALSE(printed_);
  EXPECT_EQ(pagesLeft_, 6);
}

// Escape leaves each of the preview's windows as its Cancel (or, in the
// display dialog without one, its close box) does: nothing chosen there is
// taken, and the preview itself ends without printing.
TEST_F(PagePreviewTest, EscapeCancelsEachOfThePreviewsWindows) {
  StartPreview(6);
  struct Dialog {
    const char* item;
    const char* title;
    const char* field;
    const char* typed;
  } dialogs[] = {{"?PAGESTOPRINT", "Pages to Print", "?PAGESTEXT", "3"},
                 {"?JUMP", "Jump to a Report Page", "?JUMPPAGE", "6"},
                 {"?CHANGEDISPLAY", "Change the Report Display", "?DISPLAYACROSS", "3"}};
  for (const Dialog& d : dialogs) {
    SCOPED_TRACE(d.title);
    display.Press(preview_, d.item);
    Idle();
    int dialog = display.WindowTitled(d.title);
    ASSERT_NE(dialog, 0);
    display.Type(dialog, d.field, d.typed);
    ASSERT_TRUE(display.PressKey(dialog, KeyCode::Esc));
    Idle();
    EXPECT_FALSE(display.IsOpen(dialog));
    EXPECT_EQ(Status(2), "Page 1 of 6");
  }
  display.Press(preview_, "?PAGESTOPRINT");
  Idle();
  int ask = display.WindowTitled("Pages to Print");
  EXPECT_EQ(display.Text(ask, "?PAGESTEXT"), "1-6") << "Escape keeps the earlier text";
  ASSERT_TRUE(display.PressKey(ask, KeyCode::Esc));
  Idle();
  ASSERT_TRUE(display.PressKey(preview_, KeyCode::Esc));
  ASSERT_TRUE(Ended());
  EXPECT_FALSE(printed_);
}

// Paging through a long report keeps an image of the pages shown only, and
// a page whose file cannot be read is said once (PageNotConverted, naming the
// file), not left blank without a word.
TEST_F(PagePreviewTest, OnlyThePagesShownKeepAnImageAndAPageThatCannotBeDrawnIsSaidOnce) {
  std::string lost;
  StartPreview(4, [&lost](PageQueue& queue) {
    lost = queue.PageFile(2);
    std::filesystem::remove(lost);
  });
  EXPECT_EQ(Images(), 1);
  display.AnswerNextMessage(Button::Ok);
  for (int key : {KeyCode::PageDown, KeyCode::PageDown, KeyCode::PageUp, KeyCode::PageDown}) {
    display.PressKey(preview_, key);
    Idle();
    EXPECT_LE(Images(), 1) << "an image of a page no longer shown was kept";
  }
  EXPECT_EQ(Status(2), "Page 3 of 4");
  ASSERT_EQ(display.Messages().size(), 1u);
  EXPECT_EQ(display.Messages()[0].request.caption, "WMF Parser Error");
  EXPECT_NE(display.Messages()[0].request.text.find(lost), std::string::npos) << display.Messages()[0].request.text;
  display.Press(preview_, "?EXIT");
  ASSERT_TRUE(Ended());
}

TEST_F(PagePreviewTest, PrintKeepsOnlyTheListedPagesAndTheDialogResetsAndCancels) {
  StartPreview(6);
  display.Press(preview_, "?PAGESTOPRINT");
  Idle();
  int ask = display.WindowTitled("Pages to Print");
  ASSERT_NE(ask, 0);
  EXPECT_EQ(display.Text(ask, "?PAGESTEXT"), "1-6");
  display.Type(ask, "?PAGESTEXT", "3");
  display.Press(ask, "?ASKCANCEL");
  Idle();
  display.Press(preview_, "?PAGESTOPRINT");
  Idle();
  ask = display.WindowTitled("Pages to Print");
  EXPECT_EQ(display.Text(ask, "?PAGESTEXT"), "1-6") << "Cancel keeps the earlier text";
  display.Type(ask, "?PAGESTEXT", "x");
  display.Press(ask, "?RESETBUTTON");
  Idle();
  EXPECT_EQ(display.Text(ask, "?PAGESTEXT"), "1-6");
  display.Type(ask, "?PAGESTEXT", "2,4-5");
  display.Press(ask, "?ASKOK");
  Idle();
  display.Press(preview_, "?PRINT");
  ASSERT_TRUE(Ended());
  EXPECT_TRUE(printed_);
  EXPECT_EQ(pagesText_, "2,4-5");
  EXPECT_EQ(pagesLeft_, 3);
}

TEST_F(PagePreviewTest, AOnePageReportDisablesPagingAndAnEmptyListPrintsNothing) {
  StartPreview(1);
  EXPECT_EQ(Status(2), "Page 1 of 1");
  for (const char* label : {"?CURRENTPAGE", "?PAGESACROSS", "?PAGESDOWN", "?JUMP", "?VIEWMENU"})
    EXPECT_TRUE(Disabled(label)) << label;
  display.Press(preview_, "?PAGESTOPRINT");
  Idle();
  int ask = display.WindowTitled("Pages to Print");
  display.Type(ask, "?PAGESTEXT", "");
  display.Press(ask, "?ASKOK");
  Idle();
  display.Press(preview_, "?TBARPRINT");
  ASSERT_TRUE(Ended());
  EXPECT_TRUE(printed_);
  EXPECT_EQ(pagesLeft_, 0) << "a text that lists no page prints nothing";
}

TEST_F(PagePreviewTest, TheZoomButtonOffersTheZoomTableAsAPopupWithTheZoomInUseChecked) {
  StartPreview(3);
  display.AnswerNextPopup("100% Zoom");
  ASSERT_TRUE(display.Press(preview_, "?TBARZOOM"));
  Idle();
  EXPECT_EQ(Status(1), "Zoom: 100%");
  EXPECT_TRUE(Control("?ZOOM5") && Control("?ZOOM5")->checked);
  ASSERT_TRUE(display.Press(preview_, "?TBARZOOM"));  // dismissed: the zoom stays
  Idle();
  EXPECT_EQ(Status(1), "Zoom: 100%");
  std::vector<ScriptedDisplay::ShownPopup> popups = display.Popups();
  ASSERT_EQ(popups.size(), 2u);
  std::vector<std::string> texts;
  std::vector<std::string> checked;
  for (const PopupMenuEntry& e : popups[0].request.items) {
    texts.push_back(e.text);
    if (e.checked) checked.push_back(e.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Tile pages", "Page Width", "50% Zoom", "75% Zoom", "100% Zoom",
                                             "200% Zoom", "300% Zoom"}));
  EXPECT_EQ(checked, std::vector<std::string>{"Tile pages"});
  ASSERT_EQ(popups[1].request.items.size(), 7u);
  EXPECT_TRUE(popups[1].request.items[4].checked);
  EXPECT_FALSE(popups[1].request.items[0].checked);
  display.Press(preview_, "?EXIT");
  ASSERT_TRUE(Ended());
}

TEST_F(PagePreviewTest, ThePreviewsGeometryIsKeptInItsOwnSection) {
  StartPreview(2);
  display.Move(preview_, 40, 30);
  display.Resize(preview_, 300, 200);
  Idle();
  display.PressCloseBox(preview_);
  ASSERT_TRUE(Ended());
  EXPECT_FALSE(printed_) << "closing the window prints nothing";
  WindowPlacement placement;
  placement.resizable = true;
  ASSERT_TRUE(AppSettings().SettingsRestoreWindow(kPreviewWindowSection, placement));
  EXPECT_EQ(placement.x, 40);
  EXPECT_EQ(placement.y, 30);
  EXPECT_EQ(placement.width, 300);
  EXPECT_EQ(placement.height, 200);
}

// A page larger than the room below the tool bar scrolls: its scroll bars
// and keys reach every part of it, down to the bottom of the client area
// (the status bar lies outside that area).
TEST_F(PagePreviewTest, APageLargerThanTheWindowScrollsToItsBottomAndRightEdge) {
  StartPreview(2);
  EXPECT_TRUE(Control("?VSCROLL")->hidden) << "tiled pages always fit";
  EXPECT_FALSE(display.PressKey(preview_, KeyCode::End)) << "no scrolling keys while nothing scrolls";
  display.Press(preview_, "?ZOOM2");
  Idle();
  ASSERT_EQ(Status(1), "Zoom: Page Width");
  WindowGeometry g = display.Geometry(preview_);
  const int toolbar = 18, gap = 4;
  auto page = [&](int number) {
    std::optional<ControlView> c = Control("?PAGE:" + std::to_string(number));
    return c ? c->rect : DialogRect{};
  };
  std::optional<ControlView> bar = Control("?VSCROLL");
  ASSERT_TRUE(bar && !bar->hidden) << "a page at page width is taller than the window";
  EXPECT_TRUE(Control("?HSCROLL")->hidden) << "but no wider";
  DialogRect top = page(1);
  EXPECT_EQ(top.y, toolbar + gap);
  EXPECT_GT(top.height, g.height);
  EXPECT_EQ(bar->rect.x, top.x + top.width + gap) << "the page takes the width left beside the bar";
  EXPECT_EQ(bar->rect.y + bar->rect.height, g.height) << "the bar reaches the bottom of the client area";

  ASSERT_TRUE(display.PressKey(preview_, KeyCode::End));
  Idle();
  DialogRect bottom = page(1);
  EXPECT_EQ(bottom.y + bottom.height + gap, g.height) << "the page's foot is shown right above the status bar";
  EXPECT_EQ(Control("?VSCROLL")->value, Control("?VSCROLL")->rangeHigh);
  EXPECT_EQ(Control("?VSCROLL")->value, top.y - bottom.y);

  display.PressKey(preview_, KeyCode::Home);
  Idle();
  EXPECT_EQ(page(1).y, top.y);
  display.PressKey(preview_, KeyCode::Down);
  Idle();
  EXPECT_LT(page(1).y, top.y);
  EXPECT_GT(page(1).y, bottom.y);
  display.PressKey(preview_, KeyCode::Up);
  display.PressKey(preview_, KeyCode::Up);
  Idle();
  EXPECT_EQ(page(1).y, top.y) << "Up stops at the page's top";

  // The bar itself, dragged past its end, stops at the bottom too.
  ASSERT_TRUE(display.MoveScrollBar(preview_, "?VSCROLL", 100000));
  Idle();
  EXPECT_EQ(page(1).y, bottom.y);
  // Page Down still turns the page, and the next one shows from its top.
  display.PressKey(preview_, KeyCode::PageDown);
  Idle();
  EXPECT_EQ(Status(2), "Page 2 of 2");
  EXPECT_EQ(page(2).y, top.y);
  EXPECT_EQ(Control("?VSCROLL")->value, 0);

  // At 200% the page is wider than the window as well.
  display.Press(preview_, "?ZOOM6");
  Idle();
  std::optional<ControlView> across = Control("?HSCROLL");
  ASSERT_TRUE(across && !across->hidden);
  ASSERT_TRUE(display.MoveScrollBar(preview_, "?HSCROLL", across->rangeHigh));
  display.PressKey(preview_, KeyCode::End);
  Idle();
  DialogRect corner = page(2);
  bar = Control("?VSCROLL");
  across = Control("?HSCROLL");
  EXPECT_EQ(corner.x + corner.width + gap, bar->rect.x) << "the right edge reaches the upright bar";
  EXPECT_EQ(corner.y + corner.height + gap, across->rect.y) << "the foot reaches the bar across";
  EXPECT_EQ(across->rect.y + across->rect.height, g.height);

  display.Press(preview_, "?ZOOM1");
  Idle();
  EXPECT_TRUE(Control("?VSCROLL")->hidden);
  EXPECT_TRUE(Control("?HSCROLL")->hidden);
  EXPECT_FALSE(display.PressKey(preview_, KeyCode::Up)) << "the keys go back to the tool bar's boxes";
  display.Press(preview_, "?EXIT");
  ASSERT_TRUE(Ended());
}

}  // namespace
}  // namespace quillora
