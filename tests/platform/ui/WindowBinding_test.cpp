#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "support/doubles/ScriptedDisplay.h"
#include "platform/event/EventQueue.h"
#include "platform/thread/ProgramRuntime.h"
#include "platform/ui/WindowBuilder.h"
#include "support/ScopedServices.h"

namespace quillora {
namespace {

constexpr const char* kForm = R"(window
  title "Form"
  size 100 60
control 1 entry ?TOPIC
  at 5 5 60 10
  picture "@s8"
control 2 entry ?COUNT
  at 5 20 60 10
  picture "@n3"
control 3 check ?DONE
  at 5 35 auto auto
  text "Done"
  values "Y" "N"
control 4 text ?MEMO
  at 70 5 25 40
  max 6
)";

// Builds the form on a program thread, binds it, opens it and hands each
// event NextEvent returns to the test's log until the window's close box.
class WindowBindingTest : public ::testing::Test {
 protected:
  void SetUp() override { services_.Install({.display = &display}); }
  void TearDown() override { services_.Restore(); }

  void Run() {
    ASSERT_TRUE(StartProgram(
        [this] {
          Result<std::unique_ptr<Window>> built = BuildWindowFromText(kForm, "form");
          ASSERT_TRUE(built.ok()) << built.status().text();
          Window& w = *built.value();
          w.Bind(1, BindField(topic, sizeof topic));
          w.Bind(2, BindNumber(&count));
          w.Bind(3, BindField(&done, 1));
          w.Bind(4, BindField(memo, sizeof memo));
          w.Open();
          for (const std::string& text : injected)
            ThisThreadQueue()->Post(Event{EventCode::Accepted, w.Id(), 4, 0, text, 0});
          for (;;) {
            Event e = w.NextEvent();
            events.push_back(e.code);
            if (e.code == EventCode::CloseWindow) break;
          }
          w.Close();
        },
        [](int) {}));
    ASSERT_TRUE(ScriptedDisplay::WaitUntilIdle());
    window = display.WindowTitled("Form");
  }
  void Finish() {
    display.PressCloseBox(window);
    ASSERT_TRUE(WaitUntilProgramEnded(std::chrono::seconds(30)));
  }

  ScriptedDisplay display;
  testing::ScopedServices services_;
  char topic[8] = {'N', 'o', 't', 'e', ' ', ' ', ' ', ' '};
  std::int32_t count = 7;
  char done = 'Y';
  char memo[6] = {'m', 'e', 'm', 'o', ' ', ' '};
  // Texts accepted into the memo as soon as the window opens, as a display
  // that let more through than the field holds would send them.
  std::vector<std::string> injected;
  std::vector<int> events;  // written by the program thread, read after it ended
  int window = 0;
};

TEST_F(WindowBindingTest, OpenShowsTheBoundValuesThroughTheirPictures) {
  Run();
  EXPECT_EQ(display.Text(window, "?TOPIC"), "Note");
  EXPECT_EQ(display.Text(window, "?COUNT"), "7");
  EXPECT_TRUE(display.View(window)->controls[2].checked);
  Finish();
}

TEST_F(WindowBindingTest, AcceptedTextsGoIntoTheirFieldsAndBadOnesAreRejected) {
  Run();
  struct Case {
    const char* control;
    const char* typed;
    bool accepted;
  } cases[] = {
      {"?TOPIC", "Caf\xC3\xA9", true},  // é: Windows-1252 holds it
      {"?COUNT", "42", true},
      {"?COUNT", "12x", false},         // not a number: rejected, field kept
      {"?COUNT", "1234", false},        // wider than @n3
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(display.Type(window, c.control, c.typed)) << c.typed;
    ASSERT_TRUE(ScriptedDisplay::WaitUntilIdle());
  }
  Finish();
  EXPECT_EQ(std::string(topic, sizeof topic), std::string("Caf\xE9    "));
  EXPECT_EQ(count, 42);
  int rejected = 0;
  for (int e : events) rejected += e == EventCode::Rejected;
  EXPECT_EQ(rejected, 2);
}

TEST_F(WindowBindingTest, ACharacterWindows1252CannotHoldIsRefused) {
  Run();
  int beeps = display.Beeps();
  EXPECT_FALSE(display.Type(window, "?TOPIC", "\xE4\xB8\xAD"));  // a CJK character
  EXPECT_EQ(display.Beeps(), beeps + 1);
  Finish();
  EXPECT_EQ(std::string(topic, 4), "Note");
}

// A multi-line text holds its line breaks as CR LF, whichever line end came
// in, and takes no more than its field holds, counting each break as two: a
// longer text is refused, never cut.
TEST_F(WindowBindingTest, MemoHoldsCrLfLineBreaksAndRefusesWhatItsFieldCannotHold) {
  struct Case {
    const char* accepted;
    const char* stored;
    bool rejected;
  } cases[] = {
      {"ab\ncd", "ab\r\ncd", false},
      {"ab\rcd", "ab\r\ncd", false},
      {"ab\r\ncd", "ab\r\ncd", false},
      {"\n\n\n", "\r\n\r\n\r\n", false},
      {"abc\ndef", "memo  ", true},  // 8 as stored
      {"abcdefg", "memo  ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.accepted);
    std::memcpy(memo, "memo  ", sizeof memo);
    events.clear();
    injected = {c.accepted};
    Run();
    Finish();
    EXPECT_EQ(std::string(memo, sizeof memo), c.stored);
    int rejected = 0;
    for (int e : events) rejected += e == EventCode::Rejected;
    EXPECT_EQ(rejected, c.rejected ? 1 : 0);
  }
}

TEST_F(WindowBindingTest, CheckBoxWritesItsValues) {
  Run();
  ASSERT_TRUE(display.Press(window, "Done"));
  ASSERT_TRUE(ScriptedDisplay::WaitUntilIdle());
  Finish();
  EXPECT_EQ(done, 'N');
}

}  // namespace
}  // namespace quillora
