// The keyboard and the mouse on a real desktop: an address typed and clicked
// away at once, Escape in the note form, the Alt letter of Add New Note,
// Enter on a row of the list, and the date picker's own caption and keys.
#include "desktop/DesktopFixture.h"

namespace quillora::desktop {
namespace {

using ::testing::ElementsAre;

inline constexpr DialogRect kFormEmailEntry{80, 209, 205, 10};
inline constexpr DialogRect kFormSendMailButton{288, 207, 50, 11};
inline constexpr DialogRect kFormUrlEntry{66, 222, 219, 10};
inline constexpr DialogRect kFormGoToUrlButton{288, 222, 50, 11};
inline constexpr WindowDesign kChangeForm{"Changing a Notes Record", 365, 293};
inline constexpr DialogRect kFormCalendarButton{262, 63, 24, 19};
inline constexpr const char* kPickerTitle = "Select a Date";
// The middle of the close box on a caption the program draws itself: 4 pixels
// of frame, 2 of margin, then a box as high as the caption less its margins
// (at least 16 pixels), at the window's top right.
inline constexpr int kOwnCloseBoxFromRight = 14, kOwnCloseBoxFromTop = 14;

class KeysAndClicks : public DesktopTest {};

// Typed, then clicked at once with no Tab between: Send Mail and GoToURL hand
// the desktop what the entries show.
TEST_F(KeysAndClicks, SendMailAndGoToUrlClickedRightAfterTypingOpenTheTypedAddress) {
  WindowId main = StartMain();
  ClickControl(main, kMainWindow, kMainAddButton);
  WindowId form = Desk().WaitForWindow(kNoteForm.title);
  Desk().Settle();
  Desk().Type(form, "Dentist");
  ClickControl(form, kNoteForm, kFormEmailEntry);
  Desk().Type(form, "ann@example.com");
  ClickControl(form, kNoteForm, kFormSendMailButton);
  AnswerBox(form, "Return");  // the notice that the memo is on the clipboard
  ClickControl(form, kNoteForm, kFormUrlEntry);
  Desk().Type(form, "http://example.com/new");
  ClickControl(form, kNoteForm, kFormGoToUrlButton);
  Desk().Settle();
  WaitUntil([&] { return Desk().Opened().size() >= 2; }, "two addresses opened");
  EXPECT_THAT(Desk().Opened(), ElementsAre("mailto:ann@example.com?subject=Dentist", "http://example.com/new"));

  // Escape is the form's Cancel: the changed note asks to be saved.
  Desk().Keys(form, "Escape");
  WindowId question = Desk().WaitForWindow("Save Record");
  Desk().Keys(question, "alt+y");
  Desk().WaitWindowGone(form);
  Desk().Settle();
  EXPECT_THAT(Topics(), ElementsAre("Dentist"));
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

// Alt+A is Add New Note every time (not About), and Enter on a highlighted
// row opens that note as Change does.
TEST_F(KeysAndClicks, AltAAddsANoteEachTimeAndEnterOnARowChangesIt) {
  WindowId main = StartMain();
  for (const char* topic : {"Buy milk", "Call Ann"}) {
    Desk().Keys(main, "alt+a");
    WindowId form = Desk().WaitForWindow(kNoteForm.title);
    Desk().Settle();
    EXPECT_FALSE(Desk().WindowVisible("About Quillora"));
    Desk().Type(form, topic);
    Desk().Keys(form, "Return");
    Desk().WaitWindowGone(form);
    Desk().Settle();
  }
  EXPECT_THAT(Topics(), ElementsAre("Buy milk", "Call Ann"));

  // The list has the focus after the form; Enter opens the highlighted note.
  Desk().Keys(main, "Return");
  WindowId change = Desk().WaitForWindow(kChangeForm.title);
  Desk().Settle();
  Desk().Keys(change, "Escape");  // unchanged: closes without a question
  Desk().WaitWindowGone(change);
  Desk().Settle();
  EXPECT_FALSE(Desk().WindowVisible("Save Record"));
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

// Insert on the list is the Add New Note button: on the empty list the program
// starts with, and again on the list the first note went into. The window
// opens with the focus on "Email Support", so the list is clicked first.
TEST_F(KeysAndClicks, InsertOnTheListAddsANoteEachTime) {
  WindowId main = StartMain();
  ClickControl(main, kMainWindow, kMainList);
  Desk().Settle();
  for (const char* topic : {"Buy milk", "Call Ann"}) {
    Desk().Keys(main, "Insert");
    WindowId form = Desk().WaitForWindow(kNoteForm.title);
    Desk().Settle();
    Desk().Type(form, topic);
    ClickControl(form, kNoteForm, kFormOkButton);
    Desk().WaitWindowGone(form);
    Desk().Settle();
  }
  EXPECT_THAT(Topics(), ElementsAre("Buy milk", "Call Ann"));
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

// The date picker draws its own caption, whole, with a close box: the window
// manager puts no frame round it, and so no minimize or maximize box. It has
// the keyboard when it opens, its caption drags it, and it does not stay
// minimized. Its close box, Alt+F4 and Escape close it choosing nothing; only
// its Close button (clicked) chooses the date shown.
TEST_F(KeysAndClicks, TheDatePickersOwnCloseBoxAltF4AndEscapeChooseNothing) {
  WindowId main = StartMain();
  auto openPicker = [&](WindowId form) {
    ClickControl(form, kNoteForm, kFormCalendarButton);
    WindowId picker = Desk().WaitForWindow(kPickerTitle);
    Desk().Settle();
    WindowPlace place = Desk().Place(picker);
    EXPECT_EQ(place.frame, place.client) << "the window manager framed the picker";
    WaitUntil([&] { return Desk().ActiveWindow() == picker; }, "the picker to have the keyboard");
    return picker;
  };
  struct Note {
    const char* topic;
    std::vector<std::string> closings;  // how each picker opened for it is closed
  };
  const Note notes[] = {{"Dentist", {"close box", "alt+F4", "Escape"}}, {"Call Ann", {"Close"}}};
  for (const Note& note : notes) {
    ClickControl(main, kMainWindow, kMainAddButton);
    WindowId form = Desk().WaitForWindow(kNoteForm.title);
    Desk().Settle();
    Desk().Type(form, note.topic);
    for (const std::string& how : note.closings) {
      SCOPED_TRACE(how);
      WindowId picker = openPicker(form);
      if (how == "close box") {
        // Minimized all the same (as from the window manager's window menu),
        // it comes straight back: the note form below it would be blocked
        // with nothing to show why.
        Desk().Tool({"xdotool", "windowminimize", std::to_string(picker)});
        Desk().Settle();
        WaitUntil([&] { return Desk().Viewable(picker); }, "the minimized picker to come back");
        Desk().Settle();
        // Dragged by its caption, it follows the mouse.
        WindowPlace from = Desk().Place(picker);
        Desk().DragScreen(from.client.x + 40, from.client.y + kOwnCloseBoxFromTop, from.client.x - 60,
                          from.client.y + kOwnCloseBoxFromTop + 80);
        Desk().WaitForPlace(
            picker,
            [&](const WindowPlace& p) { return p.client.x == from.client.x - 100 && p.client.y == from.client.y + 80; },
            "the picker to follow its caption");
        Desk().Screenshot("picker");
        Desk().Click(picker, Desk().Place(picker).client.width - kOwnCloseBoxFromRight, kOwnCloseBoxFromTop);
      } else if (how == "Close") {
        Desk().Tool({"xdotool", "key", "--clearmodifiers", "alt+c"});
      } else {
        // Sent to the window that has the keyboard, as typed.
        Desk().Tool({"xdotool", "key", "--clearmodifiers", how});
      }
      Desk().WaitWindowGone(picker);
      Desk().Settle();
    }
    ClickControl(form, kNoteForm, kFormOkButton);
    Desk().WaitWindowGone(form);
    Desk().Settle();
  }
  auto rows = QueryRows(Desk().NotesFile(), "SELECT TOPIC, COALESCE(REMINDERDATE, '') FROM notes ORDER BY _id");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], "Dentist");
  EXPECT_EQ(rows[0][1], "") << "closing the picker chose a date";
  EXPECT_EQ(rows[1][0], "Call Ann");
  EXPECT_NE(rows[1][1], "") << "the picker's Close chose no date";
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

// The note form holds the main list up. Minimized from its title bar, or
// buried under the list by a click on it, it left a list that took no input
// and nothing to show why: activating the list (a click on it) brings the
// form back in front, with the focus, and what is typed then reaches it.
TEST_F(KeysAndClicks, TheNoteFormMinimizedOrBuriedComesBackWhenTheListIsActivated) {
  WindowId main = StartMain();
  ClickControl(main, kMainWindow, kMainAddButton);
  WindowId form = Desk().WaitForWindow(kNoteForm.title);
  Desk().Settle();
  struct Way {
    const char* name;
    bool minimize;
  };
  for (Way way : {Way{"minimized", true}, Way{"buried", false}}) {
    SCOPED_TRACE(way.name);
    if (way.minimize) {
      Desk().Tool({"xdotool", "windowminimize", std::to_string(form)});
      Desk().Settle();
    }
    Desk().Tool({"xdotool", "windowactivate", std::to_string(main)});
    WaitUntil([&] { return Desk().Viewable(form) && Desk().ActiveWindow() == form; }, "the note form back in front with the focus");
    Desk().Settle();
  }
  Desk().Screenshot("back");
  Desk().Type(form, "Back again");
  Desk().Keys(form, "Return");
  Desk().WaitWindowGone(form);
  Desk().Settle();
  EXPECT_THAT(Topics(), ElementsAre("Back again"));
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

}  // namespace
}  // namespace quillora::desktop
