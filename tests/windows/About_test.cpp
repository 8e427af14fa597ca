#include <gtest/gtest.h>

#include <atomic>

#include "framework/ContextHelp.h"
#include "framework/WindowScenario.h"
#include "platform/desktop/HelpViewer.h"
#include "platform/event/KeyCode.h"
#include "support/CodePrinters.h"
#include "windows/about.h"

namespace quillora {
namespace {

using AboutTest = testing::WindowScenario;

TEST_F(AboutTest, ShowsItsWindowAndClosesCompleted) {
  std::atomic<Response> response{Response::None};
  Start([&] { response = aboutCore(Request::None); });
  int w = display.WindowTitled("About Quillora");
  ASSERT_NE(w, 0);
  std::optional<WindowView> v = display.View(w);
  EXPECT_EQ(v->window.icon, "brevin.ico");  // its own icon, not the default
  EXPECT_FALSE(v->window.resizable);
  EXPECT_EQ(display.Text(w, "?STRING2"), "Version 4.09");
  EXPECT_EQ(display.Focus(w), 1);  // the first field: Close
  // The icon button does nothing visible.
  ASSERT_TRUE(display.Press(w, "?BUTTON2"));
  Idle();
  EXPECT_TRUE(display.IsOpen(w));
  ASSERT_TRUE(display.Press(w, "Close"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response.load(), Response::Completed);
}

// Escape is the window's Close.
TEST_F(AboutTest, EscapeClosesItAsCloseDoes) {
  std::atomic<Response> response{Response::None};
  Start([&] { response = aboutCore(Request::None); });
  int w = display.WindowTitled("About Quillora");
  ASSERT_NE(w, 0);
  ASSERT_TRUE(display.PressKey(w, KeyCode::Esc));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response.load(), Response::Completed);
}

TEST_F(AboutTest, TwoWindowsOnTwoThreadsCloseIndependently) {
  Start([&] {
    StartThread(about, 25000);
    StartThread(about, 25000);
  });
  std::vector<int> open = display.OpenWindows();
  ASSERT_EQ(open.size(), 2u);
  std::optional<WindowView> first = display.View(open[0]);
  std::optional<WindowView> second = display.View(open[1]);
  EXPECT_NE(first->window.thread, second->window.thread);
  ASSERT_TRUE(display.Press(open[0], "&Close"));
  Idle();
  EXPECT_FALSE(display.IsOpen(open[0]));
  EXPECT_TRUE(display.IsOpen(open[1]));
  ASSERT_TRUE(display.PressCloseBox(open[1]));
  ASSERT_TRUE(Ended());
  EXPECT_TRUE(display.OpenWindows().empty());
}

TEST_F(AboutTest, PositionIsSavedWithoutSizeAndRestoredNextTime) {
  Start([&] { about(); });
  int w = display.WindowTitled("About Quillora");
  ASSERT_TRUE(display.Move(w, 120, 64));
  ASSERT_TRUE(display.Press(w, "Close"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(AppSettings().SettingsFetch("about", "XPos", ""), "120");
  EXPECT_EQ(AppSettings().SettingsFetch("about", "YPos", ""), "64");
  EXPECT_EQ(AppSettings().SettingsFetch("about", "Maximize", ""), "No");
  EXPECT_EQ(AppSettings().SettingsFetch("about", "Width", "none"), "none");
  EXPECT_EQ(AppSettings().SettingsFetch("about", "Height", "none"), "none");

  Start([&] { about(); });
  w = display.WindowTitled("About Quillora");
  WindowGeometry g = display.Geometry(w);
  EXPECT_EQ(g.x, 120);
  EXPECT_EQ(g.y, 64);
  EXPECT_EQ(g.width, 185);
  EXPECT_EQ(g.height, 92);
  ASSERT_TRUE(display.PressCloseBox(w));
  ASSERT_TRUE(Ended());
}

// The About window has a help object with no topics: F1 and F12 ask the help
// viewer for the table of contents of the help file; once it closed, its
// help object no longer answers.
TEST_F(AboutTest, HelpKeysShowTheTableOfContents) {
  RecordingHelpViewer viewer;
  testing::ScopedServices viewerInstalled({.helpViewer = &viewer});
  Start([&] { about(); });
  int w = display.WindowTitled("About Quillora");
  ASSERT_NE(w, 0);
  const HelpRequest contents{"notes.chm", kHelpTableOfContents};
  for (int key : {KeyCode::F1, KeyCode::F12}) {
    viewer.Clear();
    ASSERT_TRUE(display.PressKey(w, key)) << key;
    Idle();
    EXPECT_EQ(viewer.Requests(), std::vector<HelpRequest>{contents}) << key;
  }
  // The key goes on to the window: it is still open and takes its buttons.
  EXPECT_TRUE(display.IsOpen(w));
  ASSERT_TRUE(display.Press(w, "Close"));
  ASSERT_TRUE(Ended());
  EXPECT_FALSE(ContextHelp::F1Aliased());
}

}  // namespace
}  // namespace quillora
