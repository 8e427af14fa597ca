// The keyboard and the mouse on a real desktop: an address typed and clicked
// away at once, Escape in the note form, the Alt letter of Add New Note, and
// Enter on a row of the list.
#include "desktop/DesktopFixture.h"

namespace quillora::desktop {
namespace {

using ::testing::ElementsAre;

inline constexpr DialogRect kFormEmailEntry{80, 209, 205, 10};
inline constexpr DialogRect kFormSendMailButton{288, 207, 50, 11};
inline constexpr DialogRect kFormUrlEntry{66, 222, 219, 10};
inline constexpr DialogRect kFormGoToUrlButton{288, 222, 50, 11};
inline constexpr WindowDesign kChangeForm{"Changing a Notes Record", 365, 293};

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

}  // namespace
}  // namespace quillora::desktop
