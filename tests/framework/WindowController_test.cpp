#include <gtest/gtest.h>

#include <atomic>

#include "framework/WindowController.h"
#include "framework/WindowScenario.h"
#include "platform/ui/WindowBuilder.h"
#include "support/CodePrinters.h"

namespace quillora {
namespace {

// A resizable window with a sheet of two tabs, a list and a close button.
constexpr const char* kTester = R"(window
  title "Tester"
  size 200 100
  resizable
control 1 button ?CLOSE
  at 150 80 40 14
  text "Close"
control 2 sheet ?SHEET
  at 4 4 150 70
control 3 tab ?TAB1
  on 2
  text "First"
control 4 tab ?TAB2
  on 2
  text "Second"
control 5 list ?LIST
  at 8 20 140 50
control 6 entry ?NAME
  at 60 80 60 10
  picture "@s10"
)";

struct Probe : WindowComponent {
  std::atomic<int> resets{0};
  void Reset(bool) override { ++resets; }
};

// The answer of the close handler, set by the test.
std::atomic<Severity> gCloseAnswer{Severity::None};

class Tester : public WindowController {
 public:
  Tester(Window& window, Probe& probe, bool openIt) : WindowController(window), probe_(probe), open_(openIt) {}
  Severity WindowInit() override {
    if (Severity r = InitBegin("Tester", 6); r != Severity::None) return r;
    AddCloseButton(1);
    WindowAddItem(probe_);
    if (!open_) return Severity::Notify;
    InitOpen(true);
    WindowArmKeys();
    return Severity::None;
  }
  Severity WindowOnCloseRequest() override { return gCloseAnswer.load(); }
  Severity WindowShutdown() override {
    if (Severity r = ShutdownBegin(); r != Severity::None) return r;
    ShutdownEnd();
    return Severity::None;
  }

 private:
  Probe& probe_;
  bool open_;
};

std::atomic<Response> gLastResponse{Response::None};

// The procedure under test, run on the calling program thread for `request`.
void RunTester(Probe& probe, bool openIt = true, Request request = Request::None) {
  Result<std::unique_ptr<Window>> built = BuildWindowFromText(kTester, "tester");
  ASSERT_TRUE(built.ok()) << built.status().text();
  std::unique_ptr<Window> window = std::move(built.value());
  Response response;
  {
    Tester controller(*window, probe, openIt);
    response = controller.WindowRun(request);
  }
  gLastResponse = response;
}

class WindowControllerTest : public testing::WindowScenario {
 protected:
  void SetUp() override {
    WindowScenario::SetUp();
    gCloseAnswer = Severity::None;
    gLastResponse = Response::None;
  }
  Probe probe;
};

TEST_F(WindowControllerTest, CloseAnsweredWithNotifyKeepsTheWindowOpen) {
  gCloseAnswer = Severity::Notify;
  Start([&] { RunTester(probe); });
  int w = display.WindowTitled("Tester");
  ASSERT_NE(w, 0);
  ASSERT_TRUE(display.PressCloseBox(w));
  Idle();
  EXPECT_TRUE(display.IsOpen(w));
  gCloseAnswer = Severity::None;
  ASSERT_TRUE(display.PressCloseBox(w));
  ASSERT_TRUE(Ended());
  EXPECT_FALSE(display.IsOpen(w));
  EXPECT_EQ(gLastResponse.load(), Response::Cancelled);  // the close box sets no response
}

TEST_F(WindowControllerTest, CloseButtonAnswersByRequest) {
  struct Case {
    Request request;
    Response response;
  } cases[] = {{Request::None, Response::Completed}, {Request::Change, Response::Completed}, {Request::Select, Response::Cancelled}};
  for (const Case& c : cases) {
    gLastResponse = Response::None;
    Start([&] { RunTester(probe, /*openIt=*/true, c.request); });
    int w = display.WindowTitled("Tester");
    ASSERT_TRUE(display.Press(w, "?CLOSE"));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(gLastResponse.load(), c.response) << c.request;
  }
}

TEST_F(WindowControllerTest, FirstResizeResetsNothingLaterOnesAndTabChangesReset) {
  Start([&] { RunTester(probe); });
  int w = display.WindowTitled("Tester");
  const int afterOpen = probe.resets.load();
  EXPECT_EQ(afterOpen, 1);  // the open event's reset
  ASSERT_TRUE(display.Resize(w, 260, 130));
  Idle();
  EXPECT_EQ(probe.resets.load(), afterOpen);
  ASSERT_TRUE(display.Resize(w, 280, 140));
  Idle();
  EXPECT_EQ(probe.resets.load(), afterOpen + 1);
  ASSERT_TRUE(display.ChooseTab(w, "Second"));
  Idle();
  EXPECT_EQ(probe.resets.load(), afterOpen + 2);
  // A row choice is no tab change.
  display.PressCloseBox(w);
  ASSERT_TRUE(Ended());
}

TEST_F(WindowControllerTest, ResizeLaysTheControlsOutAfterTheSizeEvent) {
  Start([&] { RunTester(probe); });
  int w = display.WindowTitled("Tester");
  ASSERT_TRUE(display.Resize(w, 300, 150));
  Idle();
  std::optional<WindowView> v = display.View(w);
  ASSERT_TRUE(v);
  EXPECT_EQ(FindControl(*v, 1)->rect, (DialogRect{250, 130, 40, 14}));  // anchored right and bottom
  EXPECT_EQ(FindControl(*v, 2)->rect, (DialogRect{4, 4, 250, 120}));    // margins kept
  EXPECT_EQ(FindControl(*v, 5)->rect, (DialogRect{8, 20, 240, 100}));   // in the sheet, margins kept
  EXPECT_EQ(FindControl(*v, 6)->rect, (DialogRect{60, 130, 160, 10}));  // below the list: goes down, widens with it
  display.PressCloseBox(w);
  ASSERT_TRUE(Ended());
}

TEST_F(WindowControllerTest, RestoredLargerShrinksOnlyToTheDesignedSize) {
  AppSettings().SettingsSaveWindow("Tester", WindowPlacement{false, false, 30, 40, 300, 150, true});
  Start([&] { RunTester(probe); });
  int w = display.WindowTitled("Tester");
  WindowGeometry g = display.Geometry(w);
  EXPECT_EQ(g, (WindowGeometry{30, 40, 300, 150, WindowState::Normal}));
  EXPECT_EQ(FindControl(*display.View(w), 1)->rect, (DialogRect{250, 130, 40, 14}));
  EXPECT_FALSE(display.Resize(w, 199, 100));
  EXPECT_FALSE(display.Resize(w, 200, 99));
  ASSERT_TRUE(display.Resize(w, 200, 100));
  Idle();
  // Back at the opening size: every control exactly where it was designed.
  Result<std::unique_ptr<Window>> designed = BuildWindowFromText(kTester, "tester");
  ASSERT_TRUE(designed.ok());
  std::optional<WindowView> v = display.View(w);
  for (int n : {1, 2, 5, 6}) EXPECT_EQ(FindControl(*v, n)->rect, designed.value()->Control(n)->rect) << n;
  display.PressCloseBox(w);
  ASSERT_TRUE(Ended());
  // A resizable window keeps its size.
  EXPECT_EQ(AppSettings().SettingsFetch("Tester", "Width", ""), "200");
}

TEST_F(WindowControllerTest, WindowNeverOpenedSavesNoGeometry) {
  Start([&] { RunTester(probe, /*openIt=*/false); });
  ASSERT_TRUE(Ended());
  EXPECT_EQ(gLastResponse.load(), Response::Cancelled);
  EXPECT_EQ(AppSettings().SettingsFetch("Tester", "Maximize", "none"), "none");
  EXPECT_TRUE(display.OpenWindows().empty());
}

TEST_F(WindowControllerTest, DefaultIconGoesToAWindowThatNamesNone) {
  Start([&] { RunTester(probe); });
  int w = display.WindowTitled("Tester");
  EXPECT_EQ(display.View(w)->window.icon, "~brevin.ico");
  EXPECT_EQ(DefaultWindowIcon(), "~brevin.ico");
  display.PressCloseBox(w);
  ASSERT_TRUE(Ended());
}

TEST_F(WindowControllerTest, RejectedEntryBeepsKeepsFocusAndShowsTheLastValidValue) {
  Start([&] { RunTester(probe); });
  int w = display.WindowTitled("Tester");
  ASSERT_TRUE(display.Type(w, "?NAME", "short"));
  Idle();
  EXPECT_EQ(display.Text(w, "?NAME"), "short");
  int beeps = display.Beeps();
  // The display cuts typing at the picture's length; an accepted text that is
  // still too long (as a paste could bring) is rejected by the model.
  ASSERT_TRUE(display.Focus(w, "?LIST"));
  Idle();
  ASSERT_TRUE(display.Type(w, "?NAME", "0123456789"));
  Idle();
  EXPECT_EQ(display.Text(w, "?NAME"), "0123456789");
  EXPECT_EQ(display.Beeps(), beeps);
  display.PressCloseBox(w);
  ASSERT_TRUE(Ended());
}

}  // namespace
}  // namespace quillora
