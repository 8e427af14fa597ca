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

TEST_F(DayOfNotes, NoteChangedAndTickedDoneIsStoredSo) {
  WindowId main = StartMain();
  AddNoteByButton(main, "Call Bob");
  ClickControl(main, kMainWindow, kMainChangeButton);
  WindowId form = Desk().WaitForWindow(kChangeForm.title);
  Desk().Settle();
  Desk().Keys(form, "End");
  Desk().Type(form, " today");
  ClickControl(form, kChangeForm, kFormDoneCheck);
  Desk().Settle();
  Desk().Screenshot("changed");
  ClickControl(form, kChangeForm, kFormOkButton);
  Desk().WaitWindowGone(form);
  Desk().Settle();
  EXPECT_EQ(QueryRows(Desk().NotesFile(), "SELECT TOPIC, DONE FROM notes"),
            (std::vector<std::vector<std::string>>{{"Call Bob today", "Y"}}));
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

TEST_F(DayOfNotes, NoteArchivedLeavesTheNotesAndShowsInTheArchiveWindow) {
  WindowId main = StartMain();
  AddNoteByButton(main, "Old receipts");
  AddNoteByButton(main, "Keep me");
  ASSERT_THAT(Topics(), ElementsAre("Old receipts", "Keep me"));
  // The new note is highlighted; the first is reached by the topic entry.
  ClickControl(main, kMainWindow, kMainTopicEntry);
  Desk().Type(main, "Old");
  Desk().Keys(main, "Tab");
  Desk().Settle();
  ClickControl(main, kMainWindow, kMainChangeButton);
  WindowId form = Desk().WaitForWindow(kChangeForm.title);
  Desk().Settle();
  ClickControl(form, kChangeForm, kFormArchiveCheck);
  ClickControl(form, kChangeForm, kFormOkButton);
  Desk().WaitWindowGone(form);
  Desk().Settle();
  EXPECT_THAT(Topics(), ElementsAre("Keep me"));
  EXPECT_EQ(QueryRows(Desk().ArchiveFile(), "SELECT TOPIC, REMINDER FROM archive"),
            (std::vector<std::vector<std::string>>{{"Old receipts", "Y"}}));

  WindowId archive = OpenArchiveList(main);
  Desk().Screenshot("archive");
  PressCloseButton(archive);
  Desk().WaitWindowGone(archive);
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

TEST_F(DayOfNotes, NoteFoundByTopicIsTheOnePrintedToPdf) {
  WindowId main = StartMain();
  for (const char* topic : {"Apples", "Bananas", "Cherries"}) AddNoteByButton(main, topic);
  ClickControl(main, kMainWindow, kMainTopicEntry);
  Desk().Type(main, "Ban");
  Desk().Keys(main, "Tab");
  Desk().Settle();
  std::string printout = PrintThroughPreview(main);
  EXPECT_NE(printout.find("Bananas"), std::string::npos) << printout;
  EXPECT_EQ(printout.find("Cherries"), std::string::npos) << printout;
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

TEST_F(DayOfNotes, NotesFoundByAQueryAreTheOnesListedAndPrinted) {
  WindowId main = StartMain();
  for (const char* topic : {"Apples", "Bananas", "Cherries"}) AddNoteByButton(main, topic);
  ClickControl(main, kMainWindow, kMainFindButton);
  WindowId query = Desk().WaitForWindow(kQueryDialog.title);
  Desk().Settle();
  // One criterion, typed into the row that Insert adds: Topic contains "an".
  TypeQueryCriterion(query, "1: Topic", "Contains", "an");
  Desk().Screenshot("query");
  // OK clicked at once: leaving the value takes the row, and OK still closes
  // the dialog when the focus moves back to the criteria during the click.
  ClickControl(query, kQueryDialog, kQueryOkButton);
  Desk().WaitWindowGone(query);
  Desk().Settle();
  Desk().Screenshot("found");
  std::string printout = PrintThroughPreview(main, kMainPrintFindButton);
  EXPECT_NE(printout.find("Bananas"), std::string::npos) << printout;
  EXPECT_EQ(printout.find("Apples"), std::string::npos) << printout;
  EXPECT_EQ(printout.find("Cherries"), std::string::npos) << printout;
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

TEST_F(DayOfNotes, HelpOpensInAWindowOfItsOwnBesideTheList) {
  WindowId main = StartMain();
  ClickControl(main, kMainWindow, kMainHelpButton);
  WindowId help = Desk().WaitForWindowStartingWith(kHelpTitle);
  Desk().Settle();
  Desk().Screenshot("help");
  EXPECT_TRUE(Desk().WindowVisible(kMainWindow.title));
  Desk().Keys(help, "alt+F4");  // the window manager's close key
  Desk().WaitWindowGone(help);
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

// A second copy started on the same notes folder says in three boxes that it
// cannot open the notes and ends; the first copy works on.
TEST_F(DayOfNotes, SecondCopyOnTheSameNotesShowsThreeBoxesAndEnds) {
  WindowId main = StartMain();
  Desk().StartQuillora();
  for (const char* box : {"Access Denied", "File Access Error", "Halt"}) {
    WindowId shown = Desk().WaitForWindow(box);
    Desk().Settle();
    Desk().Screenshot(std::string("second-copy-") + box);
    Desk().Keys(shown, "Return");
    Desk().WaitWindowGone(shown);
  }
  EXPECT_EQ(Desk().WaitQuilloraExit(60s, 1), 0);
  AddNoteByButton(main, "Still here");
  EXPECT_THAT(Topics(), ElementsAre("Still here"));
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

}  // namespace
}  // namespace quillora::desktop
