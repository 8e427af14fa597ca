#include <gtest/gtest.h>

#include <atomic>

#include "framework/WindowController.h"
#include "framework/WindowScenario.h"
#include "platform/desktop/HelpViewer.h"
#include "platform/event/KeyCode.h"
#include "platform/ui/WindowBuilder.h"
#include "support/CodePrinters.h"

namespace quillora {
namespace {

// A list window in miniature: window and control help ids, a Help button
// with the standard help action, and an entry without a help id.
constexpr const char* kHelped = R"(window
  title "Helped"
  size 200 100
  help "Main"
control 1 button ?DELETE
  at 5 5 40 14
  text "&Delete"
  help "Delete"
control 2 button ?CLOSE
  at 50 5 40 14
  text "Close"
  help "Close Program"
control 3 entry ?NAME
  at 5 30 60 10
control 4 button ?HELP
  at 100 5 40 14
  text "Help"
  std help
)";

std::atomic<int> gHelpPresses{0};

class Helped : public WindowController {
 public:
  Helped(Window& window, HelpTopics topics) : WindowController(window), topics_(topics) {}
  Severity WindowInit() override {
    if (Severity r = InitBegin("Helped", 3); r != Severity::None) return r;
    AddCloseButton(2);
    InitOpen(false);
    WindowArmKeys();
    InitHelp(topics_);
    return Severity::None;
  }
  Severity WindowOnAccepted() override {
    Severity r = WindowController::WindowOnAccepted();
    if (CurrentEvent().control == 4) {
      ++gHelpPresses;
      Help()->HelpShowTopic("", 1);
    }
    return r;
  }
  Severity WindowShutdown() override {
    if (Severity r = ShutdownBegin(); r != Severity::None) return r;
    ShutdownEnd();
    return Severity::None;
  }

 private:
  HelpTopics topics_;
};

void RunHelped(HelpTopics topics) {
  Result<std::unique_ptr<Window>> built = BuildWindowFromText(kHelped, "helped");
  ASSERT_TRUE(built.ok()) << built.status().text();
  std::unique_ptr<Window> window = std::move(built.value());
  Helped controller(*window, topics);
  controller.WindowRun(Request::None);
}

class WindowHelpTest : public testing::WindowScenario {
 protected:
  void SetUp() override {
    WindowScenario::SetUp();
    services.Install({.helpViewer = &viewer});
    gHelpPresses = 0;
  }
  // The one request a key press gave.
  HelpRequest KeyRequest(int w, const char* focus, int key) {
    viewer.Clear();
    EXPECT_TRUE(display.Focus(w, focus)) << focus;
    EXPECT_TRUE(display.PressKey(w, key)) << key;
    Idle();
    std::vector<HelpRequest> requests = viewer.Requests();
    EXPECT_EQ(requests.size(), 1u) << focus;
    return requests.empty() ? HelpRequest{} : requests.front();
  }

  RecordingHelpViewer viewer;
};

TEST_F(WindowHelpTest, HelpKeysShowTheFocusedControlsTopicElseTheWindows) {
  Start([] { RunHelped(HelpTopics::WindowAndControls); });
  int w = display.WindowTitled("Helped");
  ASSERT_NE(w, 0);
  struct Case {
    const char* focus;
    int key;
    HelpRequest shown;
  };
  const Case cases[] = {
      {"?DELETE", KeyCode::F1, {"notes.chm::/Delete.htm", kHelpDisplayTopic}},
      {"?DELETE", KeyCode::F12, {"notes.chm::/Delete.htm", kHelpDisplayTopic}},
      {"?CLOSE", KeyCode::F1, {"notes.chm::/Close Program.htm", kHelpDisplayTopic}},
      {"?NAME", KeyCode::F1, {"notes.chm::/Main.htm", kHelpDisplayTopic}},  // no topic of its own
  };
  for (const Case& c : cases) EXPECT_EQ(KeyRequest(w, c.focus, c.key), c.shown) << c.focus << " " << c.key;
  ASSERT_TRUE(display.PressCloseBox(w));
  ASSERT_TRUE(Ended());
}

TEST_F(WindowHelpTest, TheHelpButtonReachesTheWindowInsteadOfItsStandardAction) {
  Start([] { RunHelped(HelpTopics::WindowAndControls); });
  int w = display.WindowTitled("Helped");
  EXPECT_EQ(display.View(w)->controls[3].standardAction, "");
  viewer.Clear();
  ASSERT_TRUE(display.Press(w, "Help"));
  Idle();
  EXPECT_TRUE(display.StandardActions().empty());
  EXPECT_EQ(gHelpPresses.load(), 1);
  EXPECT_EQ(viewer.Requests(), (std::vector<HelpRequest>{{"notes.chm::/Main.htm", kHelpDisplayTopic}}));
  ASSERT_TRUE(display.PressCloseBox(w));
  ASSERT_TRUE(Ended());
}

TEST_F(WindowHelpTest, AWindowWithoutTopicsShowsTheContentsWhateverHasTheFocus) {
  Start([] { RunHelped(HelpTopics::FileOnly); });
  int w = display.WindowTitled("Helped");
  const HelpRequest contents{"notes.chm", kHelpTableOfContents};
  EXPECT_EQ(KeyRequest(w, "?DELETE", KeyCode::F12), contents);
  EXPECT_EQ(KeyRequest(w, "?NAME", KeyCode::F1), contents);
  ASSERT_TRUE(display.PressCloseBox(w));
  ASSERT_TRUE(Ended());
  EXPECT_FALSE(ContextHelp::F1Aliased());
}

// A second window of the thread over the first: while it is open, F1 in it
// shows its own topics; once it is closed, the first window's help still answers.
TEST_F(WindowHelpTest, AClosedChildLeavesItsParentsHelpWorking) {
  Start([] {
    Result<std::unique_ptr<Window>> built = BuildWindowFromText(kHelped, "helped");
    std::unique_ptr<Window> parent = std::move(built.value());
    struct Parent : Helped {
      using Helped::Helped;
      Severity WindowOnAccepted() override {
        if (CurrentEvent().control == 1) RunHelped(HelpTopics::FileOnly);
        return Helped::WindowOnAccepted();
      }
    } controller(*parent, HelpTopics::WindowAndControls);
    controller.WindowRun(Request::None);
  });
  std::vector<int> open = display.OpenWindows();
  ASSERT_EQ(open.size(), 1u);
  ASSERT_TRUE(display.Press(open[0], "?DELETE"));
  Idle();
  int child = display.NewestWindow();
  ASSERT_NE(child, open[0]);
  EXPECT_EQ(KeyRequest(child, "?DELETE", KeyCode::F1), (HelpRequest{"notes.chm", kHelpTableOfContents}));
  ASSERT_TRUE(display.PressCloseBox(child));
  Idle();
  EXPECT_TRUE(ContextHelp::F1Aliased());
  EXPECT_EQ(KeyRequest(open[0], "?DELETE", KeyCode::F1), (HelpRequest{"notes.chm::/Delete.htm", kHelpDisplayTopic}));
  ASSERT_TRUE(display.PressCloseBox(open[0]));
  ASSERT_TRUE(Ended());
}

}  // namespace
}  // namespace quillora
