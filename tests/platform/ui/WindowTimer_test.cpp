#include <gtest/gtest.h>

#include <atomic>

#include "support/doubles/ScriptedDisplay.h"
#include "platform/event/WindowTimers.h"
#include "platform/thread/ProgramRuntime.h"
#include "platform/ui/WindowBuilder.h"
#include "support/ScopedServices.h"

namespace quillora {
namespace {

constexpr const char* kTicking = R"(window
  title "Ticking"
  size 100 60
  timer 5
control 1 button ?STOP
  at 5 5 40 14
  text "Stop"
control 2 button ?FAST
  at 50 5 40 14
  text "Fast"
)";

// A window with a timer on a program thread, counting its timer events; its
// buttons set the timer at run time. Time moves only when the test says so.
class WindowTimerTest : public ::testing::Test {
 protected:
  void SetUp() override { services_.Install({.display = &display, .windowTimers = &timers}); }
  void TearDown() override { services_.Restore(); }
  void Advance(int hundredths) {
    timers.Advance(hundredths);
    ASSERT_TRUE(ScriptedDisplay::WaitUntilIdle());
  }

  ScriptedDisplay display;
  testing::ScopedServices services_;
  WindowTimers timers{WindowTimers::TickSource::Manual};
  std::atomic<int> ticks{0};
  std::atomic<int> described{-1};
};

TEST_F(WindowTimerTest, TicksWhileOpenFollowTheSetterAndStopAtClose) {
  ASSERT_TRUE(StartProgram(
      [this] {
        Result<std::unique_ptr<Window>> built = BuildWindowFromText(kTicking, "ticking");
        ASSERT_TRUE(built.ok()) << built.status().text();
        Window& w = *built.value();
        described = w.Timer();
        w.Open();
        for (;;) {
          Event e = w.NextEvent();
          if (e.code == EventCode::Timer) ++ticks;
          if (e.code == EventCode::Accepted) w.SetTimer(e.control == 1 ? 0 : 1);
          if (e.code == EventCode::CloseWindow) break;
        }
        w.Close();
      },
      [](int) {}));
  ASSERT_TRUE(ScriptedDisplay::WaitUntilIdle());
  int window = display.WindowTitled("Ticking");
  ASSERT_NE(window, 0);
  EXPECT_EQ(described.load(), 5);
  EXPECT_EQ(timers.Period(window), 5);

  Advance(4);
  EXPECT_EQ(ticks.load(), 0);
  Advance(1);
  EXPECT_EQ(ticks.load(), 1);
  Advance(5);
  EXPECT_EQ(ticks.load(), 2);

  ASSERT_TRUE(display.Press(window, "Stop"));
  ASSERT_TRUE(ScriptedDisplay::WaitUntilIdle());
  Advance(50);
  EXPECT_EQ(ticks.load(), 2);

  ASSERT_TRUE(display.Press(window, "Fast"));
  ASSERT_TRUE(ScriptedDisplay::WaitUntilIdle());
  EXPECT_EQ(timers.Period(window), 1);
  Advance(1);
  Advance(1);
  EXPECT_EQ(ticks.load(), 4);

  ASSERT_TRUE(display.PressCloseBox(window));
  ASSERT_TRUE(WaitUntilProgramEnded(std::chrono::seconds(30)));
  EXPECT_EQ(timers.Period(window), 0);
}

TEST_F(WindowTimerTest, AWindowWithoutTimerGetsNoTimerEvents) {
  ASSERT_TRUE(StartProgram(
      [this] {
        Result<std::unique_ptr<Window>> built =
            BuildWindowFromText("window\n size 50 50\ncontrol 1 button ?OK\n at 1 1 20 10\n text \"OK\"\n", "plain");
        ASSERT_TRUE(built.ok()) << built.status().text();
        Window& w = *built.value();
        w.Open();
        for (;;) {
          Event e = w.NextEvent();
          if (e.code == EventCode::Timer) ++ticks;
          if (e.code == EventCode::CloseWindow) break;
        }
      },
      [](int) {}));
  ASSERT_TRUE(ScriptedDisplay::WaitUntilIdle());
  int window = display.NewestWindow();
  EXPECT_EQ(timers.Period(window), 0);
  Advance(100);
  EXPECT_EQ(ticks.load(), 0);
  ASSERT_TRUE(display.PressCloseBox(window));
  ASSERT_TRUE(WaitUntilProgramEnded(std::chrono::seconds(30)));
}

}  // namespace
}  // namespace quillora
