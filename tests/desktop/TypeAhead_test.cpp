// Keys typed at once after asking the main list for a note form, before the
// form is up, belong to the form: each way of asking (Alt+A, Insert, the
// popup menu, Enter and a double-click on a row), with the keys sent 10 ms
// apart and the form's OK (Return) typed ahead as well, stores the whole
// topic.
#include "desktop/DesktopFixture.h"

namespace quillora::desktop {
namespace {

class TypeAhead : public DesktopTest {};

TEST_F(TypeAhead, KeysTypedRightAfterAskingForANoteFormReachTheForm) {
  WindowId main = StartMain();
  ClickControl(main, kMainWindow, kMainList);  // the list has the keyboard, as after a form
  Desk().Settle();
  DialogUnits units = Desk().UnitsOf(main, kMainWindow.width, kMainWindow.height);
  const std::string window = std::to_string(main);
  // The first row of the list: below the list's top and its header.
  const std::string rowX = std::to_string(units.X(kMainList.x + 110)), rowY = std::to_string(units.Y(kMainList.y + 14));
  struct Way {
    const char* name;
    std::vector<std::string> ask;     // xdotool's words that ask for the form
    const char* typed;                // typed right after, then Return
    std::vector<std::string> topics;  // the notes file's topics afterwards
  };
  const Way ways[] = {
      {"Alt+A", {"key", "alt+a"}, "Buy milk", {"Buy milk"}},
      {"Insert on the list", {"key", "Insert"}, "Call Ann", {"Buy milk", "Call Ann"}},
      {"the list's popup menu, Add New Note", {"key", "--delay", "10", "Menu", "a"}, "Pay rent",
       {"Buy milk", "Call Ann", "Pay rent"}},
      // The note added last is highlighted; its form opens with the caret
      // after its topic.
      {"Enter on the highlighted row (Change)", {"key", "Return"}, " today", {"Buy milk", "Call Ann", "Pay rent today"}},
      {"a double-click on the first row (Change)",
       {"mousemove", "--window", window, rowX, rowY, "click", "--repeat", "2", "--delay", "80", "1"}, " now",
       {"Buy milk now", "Call Ann", "Pay rent today"}},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Desk().Activate(main);
    // No wait between asking, typing and confirming: one run of the tool
    // asks and types (its "type" takes the rest of its words as the text),
    // the next presses Return.
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), way.ask.begin(), way.ask.end());
    for (const char* word : {"type", "--delay", "10"}) argv.push_back(word);
    argv.push_back(way.typed);
    Desk().Tool(argv);
    Desk().Tool({"xdotool", "key", "Return"});
    try {
      WaitUntil([&] { return Topics() == way.topics && Desk().VisibleTitles().size() == 1; },
                "the note saved by the Return typed ahead, its form closed", 30s);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    Desk().Settle();
    EXPECT_EQ(Topics(), way.topics);
    if (HasFailure()) return;
  }
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

}  // namespace
}  // namespace quillora::desktop
