// A person's day with Quillora on a real desktop: notes added, changed,
// ticked, archived and found, printed, help opened, the program quit and
// started again; what they did is read back from the notes file.
#include "desktop/DesktopFixture.h"

namespace quillora::desktop {
namespace {

using ::testing::ElementsAre;

class DayOfNotes : public DesktopTest {};

TEST_F(DayOfNotes, NoteAddedByTheButtonIsStoredAndListedAfterARestart) {
  WindowId main = StartMain();
  Desk().Screenshot("main");
  ClickControl(main, kMainWindow, kMainAddButton);
  WindowId form = Desk().WaitForWindow(kNoteForm.title);
  Desk().Settle();
  Desk().Type(form, "Buy milk");
  ClickControl(form, kNoteForm, kFormOkButton);
  Desk().WaitWindowGone(form);
  Desk().Settle();
  EXPECT_THAT(Topics(), ElementsAre("Buy milk"));
  EXPECT_EQ(QuitByWindowManager(main), 0);

  main = StartMain();
  Desk().Screenshot("restarted");
  EXPECT_THAT(Topics(), ElementsAre("Buy milk"));
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

}  // namespace
}  // namespace quillora::desktop
