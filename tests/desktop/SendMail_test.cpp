// Send Mail on a real desktop: what the desktop's opener receives for a note
// whose topic and address hold characters that have a meaning in a mail
// address ("&", "#", "%", "=", blanks).
#include "desktop/DesktopFixture.h"

namespace quillora::desktop {
namespace {

using ::testing::ElementsAre;

// The note form's e-mail entry and its Send Mail button.
inline constexpr DialogRect kFormEmailEntry{80, 209, 205, 10};
inline constexpr DialogRect kFormSendMailButton{288, 207, 50, 11};

class SendMail : public DesktopTest {};

TEST_F(SendMail, TheOpenerGetsTheAddressAndTheWholeTopicAsOneSubject) {
  WindowId main = StartMain();
  ClickControl(main, kMainWindow, kMainAddButton);
  WindowId form = Desk().WaitForWindow(kNoteForm.title);
  Desk().Settle();
  // Plain keys only: a letter the keyboard map lacks is typed by remapping a
  // key for the moment, which a busy desktop may miss (the encoding of such
  // letters is the unit tests').
  Desk().Type(form, "Q&A #1 50% + more");
  Desk().Settle();
  ClickControl(form, kNoteForm, kFormEmailEntry);
  Desk().Settle();
  Desk().Type(form, "bo@example.com&cc=eve@example.com");
  ClickControl(form, kNoteForm, kFormSendMailButton);
  Desk().Settle();
  // The notice about the clipboard comes first and holds the mail back.
  EXPECT_THAT(Desk().Opened(), ::testing::IsEmpty());
  Desk().Screenshot("notice");
  AnswerBox(form, "Return");
  WaitUntil([&] { return !Desk().Opened().empty(); }, "the mail address to reach the desktop's opener");
  EXPECT_THAT(Desk().Opened(),
              ElementsAre("mailto:bo@example.com%26cc%3Deve@example.com?subject=Q%26A%20%231%2050%25%20%2B%20more"));
  Desk().Settle();
  ClickControl(form, kNoteForm, kFormOkButton);
  Desk().WaitWindowGone(form);
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

}  // namespace
}  // namespace quillora::desktop
