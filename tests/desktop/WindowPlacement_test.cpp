// Where windows open and how they follow the window manager: the place kept
// from run to run, maximize and restore, the smallest size, and stored sizes
// that do not fit the screen.
#include <cstdlib>
#include <fstream>
#include <regex>

#include "desktop/DesktopFixture.h"

namespace quillora::desktop {
namespace {

class WindowPlacement : public DesktopTest {};

// Dialog units are rounded to pixels, so a place read back from the settings
// may differ from the one saved by less than a unit; never more.
constexpr int kUnitPixels = 2;

bool Near(const Rect& a, const Rect& b, int slack) {
  return std::abs(a.x - b.x) <= slack && std::abs(a.y - b.y) <= slack && std::abs(a.width - b.width) <= slack &&
         std::abs(a.height - b.height) <= slack;
}

TEST_F(WindowPlacement, MainWindowReopensWhereItWasLeftStartAfterStart) {
  WindowId main = StartMain();
  WindowPlace opened = Desk().Place(main);
  // The person drags the window by its title bar to the upper left.
  Desk().DragScreen(opened.frame.x + opened.frame.width / 2, opened.frame.y + 8,
                    opened.frame.x + opened.frame.width / 2 - 200, opened.frame.y + 8 - 150);
  WindowPlace left = Desk().WaitForPlace(
      main, [&](const WindowPlace& p) { return p.client.y < opened.client.y - 100; }, "the window to be dragged");
  Desk().Settle();
  ASSERT_EQ(QuitByWindowManager(main), 0);

  std::vector<WindowPlace> starts;
  for (int start = 0; start < 3; ++start) {
    main = StartMain();
    starts.push_back(Desk().Place(main));
    Desk().Screenshot("start" + std::to_string(start + 1));
    ASSERT_EQ(QuitByWindowManager(main), 0);
  }
  EXPECT_TRUE(Near(starts[0].frame, left.frame, kUnitPixels))
      << "left at " << Describe(left.frame) << ", reopened at " << Describe(starts[0].frame);
  for (std::size_t i = 1; i < starts.size(); ++i)
    EXPECT_EQ(starts[i].frame, starts[0].frame)
        << "start " << i + 1 << " at " << Describe(starts[i].frame) << ", start 1 at " << Describe(starts[0].frame);
}

// Clicks one of the window's title-bar buttons and waits for the window
// manager to carry it out.
WindowPlace PressTitleButton(DesktopSession& desk, WindowId window, TitleButton button) {
  WindowPlace before = desk.Place(window);
  int x = 0, y = 0;
  TitleButtonPoint(before, button, x, y);
  desk.ClickScreen(x, y);
  bool wantMaximized = button == TitleButton::Maximize && !before.maximized;
  desk.WaitForPlace(
      window, [&](const WindowPlace& p) { return p.maximized == wantMaximized && !(p.client == before.client); },
      "the title-bar button to take effect");
  desk.Settle();
  return desk.Place(window);
}

// The main list's white rows reach the right half of the window only when
// the list has been laid out for the window's present size.
bool ListFillsTheWindow(DesktopSession& desk, WindowId main, const std::string& label) {
  WindowPlace place = desk.Place(main);
  std::filesystem::path shot = desk.WindowShot(main, label);
  return PixelAt(shot, place.client.width - 30, place.client.height / 2) == "FFFFFF";
}

TEST_F(WindowPlacement, MaximizeByTheTitleButtonLaysTheControlsOutAndRestoreBringsThemBack) {
  WindowId main = StartMain();
  std::filesystem::path before = Desk().WindowShot(main, "before");
  WindowPlace maximized = PressTitleButton(Desk(), main, TitleButton::Maximize);
  ASSERT_TRUE(maximized.maximized);
  EXPECT_GT(maximized.client.width, Desk().Screen().width - 20);
  EXPECT_TRUE(ListFillsTheWindow(Desk(), main, "maximized")) << "the list kept its size in the maximized window";

  WindowPlace restored = PressTitleButton(Desk(), main, TitleButton::Maximize);
  ASSERT_FALSE(restored.maximized);
  std::filesystem::path after = Desk().WindowShot(main, "restored");
  EXPECT_EQ(DifferingPixels(before, after), 0) << "the controls did not come back to where they were";
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

TEST_F(WindowPlacement, MainWindowLeftMaximizedReopensMaximizedWithItsControlsLaidOut) {
  WindowId main = StartMain();
  PressTitleButton(Desk(), main, TitleButton::Maximize);
  ASSERT_EQ(QuitByWindowManager(main), 0);
  EXPECT_EQ(IniValue(Desk().SettingsFile(), "Main", "Maximize"), "Yes");

  main = StartMain();
  WindowPlace place = Desk().WaitForPlace(main, [](const WindowPlace& p) { return p.maximized; }, "a maximized window");
  Desk().Settle();
  EXPECT_GT(place.client.width, Desk().Screen().width - 20);
  EXPECT_TRUE(ListFillsTheWindow(Desk(), main, "reopened")) << "the list kept its size in the maximized window";
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

TEST_F(WindowPlacement, PreviewReopensWhereItWasLeft) {
  WindowId main = StartMain();
  AddNoteByButton(main, "Page to place");
  ClickControl(main, kMainWindow, kMainPrintButton);
  WindowId preview = Desk().WaitForWindow(kPreview.title);
  Desk().Settle();
  WindowPlace opened = Desk().Place(preview);
  Desk().DragScreen(opened.frame.x + opened.frame.width / 2, opened.frame.y + 8,
                    opened.frame.x + opened.frame.width / 2 + 150, opened.frame.y + 8 + 120);
  WindowPlace left = Desk().WaitForPlace(
      preview, [&](const WindowPlace& p) { return p.client.y > opened.client.y + 60; }, "the preview to be dragged");
  Desk().Keys(preview, "alt+f x");
  Desk().WaitWindowGone(preview);
  Desk().Settle();

  std::vector<WindowPlace> reopened;
  for (int time = 0; time < 2; ++time) {
    ClickControl(main, kMainWindow, kMainPrintButton);
    preview = Desk().WaitForWindow(kPreview.title);
    Desk().Settle();
    reopened.push_back(Desk().Place(preview));
    Desk().Keys(preview, "alt+f x");
    Desk().WaitWindowGone(preview);
    Desk().Settle();
  }
  EXPECT_TRUE(Near(reopened[0].frame, left.frame, kUnitPixels))
      << "left at " << Describe(left.frame) << ", reopened at " << Describe(reopened[0].frame);
  EXPECT_EQ(reopened[1].frame, reopened[0].frame);
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

// Whether the preview shows its page large: in the middle of the room under
// the tool bar, three quarters down, a page drawn for the window's size is
// white; a thumbnail left from the size before shows the grey background.
bool PreviewPageFillsTheWindow(DesktopSession& desk, WindowId preview, const std::string& label) {
  WindowPlace place = desk.Place(preview);
  std::filesystem::path shot = desk.WindowShot(preview, label);
  return PixelAt(shot, place.client.width / 2, place.client.height * 3 / 4) == "FFFFFF";
}

TEST_F(WindowPlacement, PreviewLeftMaximizedReopensMaximizedWithTheWholePageDrawn) {
  WindowId main = StartMain();
  AddNoteByButton(main, "Page to preview");
  ClickControl(main, kMainWindow, kMainPrintButton);
  WindowId preview = Desk().WaitForWindow(kPreview.title);
  Desk().Settle();
  PressTitleButton(Desk(), preview, TitleButton::Maximize);
  EXPECT_TRUE(PreviewPageFillsTheWindow(Desk(), preview, "maximized")) << "the page stayed a thumbnail";
  Desk().Keys(preview, "alt+f x");  // File, Exit: leaves without printing
  Desk().WaitWindowGone(preview);
  Desk().Settle();
  EXPECT_EQ(IniValue(Desk().SettingsFile(), "_PreviewWindow_", "Maximize"), "Yes");

  ClickControl(main, kMainWindow, kMainPrintButton);
  preview = Desk().WaitForWindow(kPreview.title);
  Desk().WaitForPlace(preview, [](const WindowPlace& p) { return p.maximized; }, "a maximized preview");
  Desk().Settle();
  EXPECT_TRUE(PreviewPageFillsTheWindow(Desk(), preview, "reopened")) << "the page stayed a thumbnail";
  Desk().Keys(preview, "alt+f x");
  Desk().WaitWindowGone(preview);
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

// The smallest size the window asks the window manager to allow.
Rect MinimumSize(DesktopSession& desk, WindowId window) {
  std::string hints = desk.Tool({"xprop", "-id", std::to_string(window), "WM_NORMAL_HINTS"}).out;
  std::smatch m;
  if (!std::regex_search(hints, m, std::regex(R"(minimum size: (\d+) by (\d+))"))) return {};
  return {0, 0, std::stoi(m[1]), std::stoi(m[2])};
}

TEST_F(WindowPlacement, WindowCannotBeShrunkBelowItsOpeningSizeAndItsControlsComeBackExactly) {
  WindowId main = StartMain();
  ClickControl(main, kMainWindow, kMainAddButton);
  WindowId form = Desk().WaitForWindow(kNoteForm.title);
  Desk().Settle();
  Desk().Type(form, "One row");
  ClickControl(form, kNoteForm, kFormOkButton);
  Desk().WaitWindowGone(form);
  Desk().Settle();
  WindowPlace opened = Desk().Place(main);
  std::filesystem::path before = Desk().WindowShot(main, "opened");
  Rect minimum = MinimumSize(Desk(), main);
  EXPECT_EQ(minimum.width, opened.client.width);
  EXPECT_EQ(minimum.height, opened.client.height);

  // The person drags the bottom-right corner out, then far in.
  int cornerX = opened.frame.x + opened.frame.width - 2, cornerY = opened.frame.y + opened.frame.height - 2;
  Desk().DragScreen(cornerX, cornerY, cornerX + 200, cornerY + 150);
  WindowPlace grown = Desk().WaitForPlace(
      main, [&](const WindowPlace& p) { return p.client.width > opened.client.width + 100; }, "the window to grow");
  Desk().Settle();
  cornerX = grown.frame.x + grown.frame.width - 2;
  cornerY = grown.frame.y + grown.frame.height - 2;
  // Past the window's top-left corner, so the pointer ends outside it.
  Desk().DragScreen(cornerX, cornerY, grown.frame.x - 10, grown.frame.y - 10);
  WindowPlace shrunk = Desk().WaitForPlace(
      main, [&](const WindowPlace& p) { return p.client.width < grown.client.width; }, "the window to shrink");
  Desk().Settle();
  shrunk = Desk().Place(main);
  EXPECT_EQ(shrunk.client.width, opened.client.width);
  EXPECT_EQ(shrunk.client.height, opened.client.height);
  if (shrunk.client == opened.client) {
    EXPECT_EQ(DifferingPixels(before, Desk().WindowShot(main, "shrunk")), 0)
        << "the controls did not come back to where they were";
  }
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

// Sizes and places a settings file may hold that no screen can show: the
// window still opens whole on the screen, and what it saves fits it.
struct StoredPlace {
  const char* name;
  const char* x;
  const char* y;
  const char* width;
  const char* height;
};

void PrintTo(const StoredPlace& place, std::ostream* out) { *out << place.name; }

class StoredPlaceOffTheScreen : public DesktopTest, public ::testing::WithParamInterface<StoredPlace> {};

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

long ResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

TEST_P(StoredPlaceOffTheScreen, MainWindowOpensWholeOnTheScreen) {
  const StoredPlace& stored = GetParam();
  WriteIniSection(Desk().SettingsFile(), "Main",
                  {{"Maximize", "No"}, {"Minimize", "No"}, {"XPos", stored.x}, {"YPos", stored.y},
                   {"Width", stored.width}, {"Height", stored.height}});
  WindowId main = StartMain();
  WindowPlace place = Desk().Place(main);
  Desk().Screenshot("opened");
  EXPECT_TRUE(Inside(place.frame, Desk().Screen()))
      << "frame at " << Describe(place.frame) << ", client at " << Describe(place.client);
  EXPECT_LT(ResidentKilobytes(Desk().QuilloraPid()), 1024 * 1024) << "more than a gigabyte in memory";
  ASSERT_EQ(QuitByWindowManager(main), 0);

  // What it saved opens on the screen too.
  main = StartMain();
  WindowPlace again = Desk().Place(main);
  EXPECT_TRUE(Inside(again.frame, Desk().Screen()))
      << "frame at " << Describe(again.frame) << ", client at " << Describe(again.client);
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredPlaceOffTheScreen,
    ::testing::Values(StoredPlace{"HugeSize", "10", "10", "100000", "100000"},
                      StoredPlace{"LargestNumbers", "2147483647", "2147483647", "2147483647", "2147483647"},
                      StoredPlace{"FarRightAndDown", "100000", "100000", "353", "270"},
                      StoredPlace{"FarLeftAndUp", "-100000", "-100000", "353", "270"},
                      StoredPlace{"HalfOffTheRightEdge", "700", "10", "353", "270"}),
    [](const ::testing::TestParamInfo<StoredPlace>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillora::desktop
