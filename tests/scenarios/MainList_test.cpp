// A person's day with the main list: the whole program runs on its threads
// and the test acts as the user through the scripted display.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>

#include "frame/SavedQueryFilter.h"
#include "framework/QueryDialog.h"
#include "framework/SettingsStore.h"
#include "platform/base/Text.h"
#include "platform/display/MessageBox.h"
#include "platform/event/KeyCode.h"
#include "platform/profile/PrivateProfile.h"
#include "scenarios/MainProgram.h"
#include "windows/MainCommandLine.h"
#include "windows/MainWindow.h"
#include "windows/NoteBrowser.h"
#include "support/doubles/QueryDialogSteps.h"

namespace quillora::testing {
namespace {

using Texts = std::vector<std::string>;

constexpr int kNotesOnly = 7, kCurrentReminders = 9, kDoneItems = 10, kEverything = 11;

class MainList : public MainProgram {};

TEST_F(MainList, FirstStartCreatesTheNotesFileSilentlyAndOpensOnEverything) {
  Start();
  EXPECT_TRUE(std::filesystem::exists("QVX.db"));
  EXPECT_TRUE(display.Messages().empty());
  EXPECT_EQ(Tab(), kEverything);
  EXPECT_TRUE(Topics().empty());
  for (int command : {16, 20, 21}) EXPECT_TRUE(Disabled(command)) << command;
  EXPECT_FALSE(Disabled(15));
  EXPECT_TRUE(Control(8).hidden);  // the select button stays hidden
  ASSERT_TRUE(Close());
}

// Each note lands on the tabs whose filter it passes; the mark shows for a
// reminder date up to today + 3 on every tab, done or not.
// The list is given the file's Windows-1252 texts and shows them as the
// characters they are, not as broken bytes.
TEST_F(MainList, AccentedTopicsAndMemosShowAsTheirCharacters) {
  Seed({{.topic = "Caf\xE9 \"\xFC\" 5\x80", .memo = "Na\xEFve \x80 memo"}});
  Start();
  ASSERT_EQ(Topics(), Texts{"Caf\u00e9 \"\u00fc\" 5\u20ac"});
  EXPECT_EQ(display.Rows(win, "?BROWSE:1")[0][3], "Na\u00efve \u20ac memo");
  ASSERT_TRUE(Close());
}

TEST_F(MainList, EachTabListsTheNotesItsFilterPassesAndMarksDueReminders) {
  Seed({{"Plain idea"},
        {"Due in three", kToday + 3},
        {"Due in four", kToday + 4},
        {"Overdue", kToday - 1, "N", DayFromDate(2009, 2, 1)},
        {"Done late", kToday - 2, "Y", DayFromDate(2009, 1, 5)},
        {"Done early", kToday - 2, "Y", DayFromDate(2009, 1, 9)},
        {"Done no date", kNoDate, "Y"}});
  Start();
  struct Case {
    int tab;
    Texts listed;
    Texts marked;
  };
  const Case cases[] = {
      {kEverything,
       {"Done early", "Done late", "Done no date", "Due in four", "Due in three", "Overdue", "Plain idea"},
       {"Done early", "Done late", "Due in three", "Overdue"}},
      {kNotesOnly, {"Plain idea"}, {}},
      // by note date
      {kCurrentReminders, {"Overdue", "Due in three"}, {"Overdue", "Due in three"}},
      // by reminder date, then the newest note date first
      {kDoneItems, {"Done no date", "Done early", "Done late"}, {"Done early", "Done late"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    ASSERT_TRUE(display.ChooseTab(win, Control(c.tab).label));
    Idle();
    EXPECT_EQ(Topics(), c.listed);
    EXPECT_EQ(Marked(), c.marked);
  }
  ASSERT_TRUE(Close());
}

TEST_F(MainList, ReminderMarkRule) {
  struct Case {
    DayNumber reminder;
    bool due;
  };
  for (const Case& c : {Case{kNoDate, false}, Case{kToday - 400, true}, Case{kToday, true}, Case{kToday + 3, true},
                        Case{kToday + 4, false}})
    EXPECT_EQ(ReminderDue(c.reminder, kToday), c.due) << c.reminder - kToday;
}

// Adding through the form on each tab; the new note is highlighted where its
// tab shows it and only there.
TEST_F(MainList, NotesAddedOnEachTabAppearWhereTheyBelong) {
  Start();
  struct Add {
    int tab;
    std::string topic;
    DayNumber reminder;
    bool done;
    bool shownHere;
  };
  const Add adds[] = {
      {kNotesOnly, "Call plumber", kNoDate, false, true},
      {kCurrentReminders, "Pay rent", kToday + 3, false, true},
      {kCurrentReminders, "Renew passport", kToday + 4, false, false},
      {kDoneItems, "Taxes filed", kToday - 10, true, true},
      {kEverything, "Lunch with Ann", kNoDate, false, true},
  };
  for (const Add& a : adds) {
    SCOPED_TRACE(a.topic);
    ASSERT_TRUE(display.ChooseTab(win, Control(a.tab).label));
    Idle();
    ASSERT_TRUE(display.Press(win, "?INSERT:3"));
    Idle();
    int form = display.WindowTitled("Adding a Notes Record");
    ASSERT_NE(form, 0);
    // The note date shows today from the start.
    EXPECT_EQ(display.Text(form, "?SNO:NOTEDATE"), DateText(kToday));
    ASSERT_TRUE(display.Type(form, "?SNO:TOPIC", a.topic));
    if (a.reminder != kNoDate) {
      ASSERT_TRUE(display.Type(form, "?SNO:REMINDERDATE", DateText(a.reminder)));
    }
    if (a.done) {
      ASSERT_TRUE(display.Press(form, "?SNO:DONE"));
    }
    ASSERT_TRUE(display.Press(form, "?OK"));
    Idle();
    EXPECT_FALSE(display.IsOpen(form));
    Texts shown = Topics();
    EXPECT_EQ(std::find(shown.begin(), shown.end(), a.topic) != shown.end(), a.shownHere);
    if (a.shownHere) {
      EXPECT_EQ(Highlighted(), a.topic);
    }
  }
  ASSERT_TRUE(display.ChooseTab(win, "?TAB1"));
  Idle();
  EXPECT_EQ(Topics(), (Texts{"Call plumber", "Lunch with Ann", "Pay rent", "Renew passport", "Taxes filed"}));
  EXPECT_EQ(Marked(), (Texts{"Pay rent", "Taxes filed"}));
  ASSERT_TRUE(Close());
}

// Notes 01 to 30 (more than the list shows) and a note "Twin" dated today.
std::vector<SeedNote> ThirtyNotesAndATwin() {
  std::vector<SeedNote> notes;
  for (int i = 1; i <= 30; ++i) notes.push_back({(i < 10 ? "Note 0" : "Note ") + std::to_string(i)});
  notes.push_back({"Twin", kNoDate, "N", kToday, "seeded"});
  return notes;
}

class MainListForm : public MainProgram {
 protected:
  // The memo column of the highlighted row.
  std::string HighlightedMemo() const {
    const int row = Control(14).selected;
    std::vector<std::vector<std::string>> rows = display.Rows(win, "?BROWSE:1");
    if (row < 1 || row > static_cast<int>(rows.size()) || rows[static_cast<std::size_t>(row - 1)].size() < 4) return {};
    return rows[static_cast<std::size_t>(row - 1)][3];
  }
  // Runs the note form for `command`; `edit` fills it, then OK.
  void Complete(const char* command, const char* title, const std::function<void(int form)>& edit) {
    ASSERT_TRUE(display.Press(win, command));
    Idle();
    int form = display.WindowTitled(title);
    ASSERT_NE(form, 0);
    edit(form);
    ASSERT_TRUE(display.Press(form, "?OK"));
    Idle();
    EXPECT_FALSE(display.IsOpen(form));
  }
};

struct InsertCase {
  const char* name;
  const char* topic;
  const char* memo;
  int row;  // where the new note is highlighted; 0: the last row
};

class InsertedNote : public MainListForm, public ::testing::WithParamInterface<InsertCase> {};

void PrintTo(const InsertCase& c, std::ostream* out) { *out << c.name; }

// Everything (by topic, then note date) with the third row highlighted: the
// added note is highlighted wherever it sorts, and among notes of equal
// topic and note date it is the new one that is highlighted.
TEST_P(InsertedNote, IsHighlightedWhereItSorts) {
  const InsertCase& c = GetParam();
  Seed(ThirtyNotesAndATwin());
  Start();
  ASSERT_TRUE(display.ChooseRow(win, "?BROWSE:1", 3));
  Idle();
  Complete("?INSERT:3", "Adding a Notes Record", [&](int form) {
    ASSERT_TRUE(display.Type(form, "?SNO:TOPIC", c.topic));
    ASSERT_TRUE(display.Type(form, "?SNO:MAINMEMO", c.memo));
  });
  EXPECT_EQ(Highlighted(), c.topic);
  EXPECT_EQ(HighlightedMemo(), c.memo);
  EXPECT_EQ(Control(14).selected, c.row == 0 ? static_cast<int>(Topics().size()) : c.row);
  ASSERT_TRUE(Close());
}

INSTANTIATE_TEST_SUITE_P(MainList, InsertedNote,
                         ::testing::Values(InsertCase{"SortingFirst", "Aardvark", "first", 1},
                                           InsertCase{"SortingLast", "Zulu", "last", 0},
                                           InsertCase{"InTheMiddleOfAPage", "Note 02b", "middle", 3},
                                           InsertCase{"TwinOfAnotherNote", "Twin", "added", 0}),
                         [](const ::testing::TestParamInfo<InsertCase>& info) { return std::string(info.param.name); });

TEST_F(MainListForm, ChangedNoteIsHighlightedAtItsNewPlace) {
  Seed(ThirtyNotesAndATwin());
  Start();
  ASSERT_TRUE(Highlight("Note 02"));
  Complete("?CHANGE:3", "Changing a Notes Record",
           [&](int form) { ASSERT_TRUE(display.Type(form, "?SNO:TOPIC", "Note 29x")); });
  EXPECT_EQ(Highlighted(), "Note 29x");
  Texts shown = Topics();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "Note 02"), 0);
  Complete("?CHANGE:3", "Changing a Notes Record",
           [&](int form) { ASSERT_TRUE(display.Type(form, "?SNO:TOPIC", "Aaa first")); });
  EXPECT_EQ(Highlighted(), "Aaa first");
  EXPECT_EQ(Control(14).selected, 1);
  EXPECT_EQ(Topics()[1], "Note 01");
  ASSERT_TRUE(Close());
}

// Notes Only: marking the highlighted note done takes it off the tab; the
// list stays on its page and the note after it takes its row.
TEST_F(MainListForm, ChangeLeavingTheTabKeepsTheListNearItsPlace) {
  Seed(ThirtyNotesAndATwin());
  Start();
  ASSERT_TRUE(display.ChooseTab(win, Control(kNotesOnly).label));
  Idle();
  display.Scroll(win, "?BROWSE:1", EventCode::PageDown);
  Idle();
  ASSERT_TRUE(display.ChooseRow(win, "?BROWSE:1", 2));
  Idle();
  Texts before = Topics();
  ASSERT_GE(before.size(), 4u);
  const std::string leaving = before[1], next = before[2];
  Complete("?CHANGE:3", "Changing a Notes Record", [&](int form) { ASSERT_TRUE(display.Press(form, "?SNO:DONE")); });
  Texts after = Topics();
  EXPECT_EQ(std::count(after.begin(), after.end(), leaving), 0);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(Highlighted(), next);
  EXPECT_EQ(Control(14).selected, 2);
  ASSERT_TRUE(Close());
}

TEST_F(MainListForm, CancelledFormKeepsTheHighlight) {
  Seed(ThirtyNotesAndATwin());
  Start();
  display.Scroll(win, "?BROWSE:1", EventCode::PageDown);
  Idle();
  ASSERT_TRUE(display.ChooseRow(win, "?BROWSE:1", 4));
  Idle();
  const Texts before = Topics();
  const std::string highlighted = Highlighted();
  struct Case {
    const char* command;
    const char* title;
  };
  for (const Case& c : {Case{"?CHANGE:3", "Changing a Notes Record"}, Case{"?INSERT:3", "Adding a Notes Record"}}) {
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(display.Press(win, c.command));
    Idle();
    int form = display.WindowTitled(c.title);
    ASSERT_NE(form, 0);
    ASSERT_TRUE(display.Type(form, "?SNO:TOPIC", "Aaa never saved"));
    display.AnswerNextMessage(Button::No);  // Save Record
    ASSERT_TRUE(display.Press(form, "?CANCEL"));
    Idle();
    EXPECT_FALSE(display.IsOpen(form));
    EXPECT_EQ(Topics(), before);
    EXPECT_EQ(Highlighted(), highlighted);
    EXPECT_EQ(Control(14).selected, 4);
  }
  EXPECT_EQ(Captions(), (Texts{"Save Record", "Save Record"}));
  ASSERT_TRUE(Close());
}

TEST_F(MainList, CancellingANewNoteAsksToSaveBecauseTheNoteDateWasDefaulted) {
  Start();
  ASSERT_TRUE(display.Press(win, "?INSERT:3"));
  Idle();
  int form = display.WindowTitled("Adding a Notes Record");
  ASSERT_NE(form, 0);
  display.AnswerNextMessage(Button::No);
  ASSERT_TRUE(display.Press(form, "?CANCEL"));
  Idle();
  EXPECT_FALSE(display.IsOpen(form));
  EXPECT_EQ(Captions(), Texts{"Save Record"});
  EXPECT_TRUE(Topics().empty());
  ASSERT_TRUE(Close());
}

TEST_F(MainList, ChangingAReminderAndMarkingItDoneMovesItBetweenTabs) {
  Seed({{"Dentist", kToday + 2}, {"Vet", kToday + 1}, {"Garden"}});
  Start({"/CR"});
  EXPECT_EQ(Tab(), kCurrentReminders);
  EXPECT_EQ(Topics(), (Texts{"Dentist", "Vet"}));
  // A later reminder date takes the note out of Current Reminders at once.
  ASSERT_TRUE(Highlight("Dentist"));
  ASSERT_TRUE(display.Press(win, "?CHANGE:3"));
  Idle();
  int form = display.WindowTitled("Changing a Notes Record");
  ASSERT_NE(form, 0);
  ASSERT_TRUE(display.Type(form, "?SNO:REMINDERDATE", DateText(kToday + 9)));
  ASSERT_TRUE(display.Press(form, "?OK"));
  Idle();
  EXPECT_EQ(Topics(), Texts{"Vet"});
  EXPECT_EQ(Highlighted(), "Vet");
  // Marked done, it leaves Current Reminders and is listed on Done Items.
  ASSERT_TRUE(display.PressKey(win, KeyCode::CtrlBit | KeyCode::Enter) || display.Press(win, "?CHANGE:3"));
  Idle();
  form = display.WindowTitled("Changing a Notes Record");
  ASSERT_NE(form, 0);
  ASSERT_TRUE(display.Press(form, "?SNO:DONE"));
  ASSERT_TRUE(display.Press(form, "?OK"));
  Idle();
  EXPECT_TRUE(Topics().empty());
  EXPECT_TRUE(Disabled(16));
  ASSERT_TRUE(display.ChooseTab(win, "?TAB3"));
  Idle();
  EXPECT_EQ(Topics(), Texts{"Vet"});
  ASSERT_TRUE(display.ChooseTab(win, "?TAB4:2"));
  Idle();
  EXPECT_EQ(Topics(), Texts{"Garden"});
  ASSERT_TRUE(Close());
}

TEST_F(MainList, DeleteAsksConfirmDeleteAndNoKeepsTheNote) {
  Seed({{"Keep me"}, {"Remove me"}});
  Start();
  ASSERT_TRUE(Highlight("Remove me"));
  display.AnswerNextMessage(Button::No);
  ASSERT_TRUE(display.Press(win, "?DELETE:3"));
  Idle();
  EXPECT_EQ(Topics(), (Texts{"Keep me", "Remove me"}));
  display.AnswerNextMessage(Button::Yes);
  ASSERT_TRUE(display.Press(win, "?DELETE:3"));
  Idle();
  EXPECT_EQ(Captions(), (Texts{"Confirm Delete", "Confirm Delete"}));
  EXPECT_EQ(Topics(), Texts{"Keep me"});
  EXPECT_EQ(Highlighted(), "Keep me");
  EXPECT_FALSE(Holds(SnotesLayout(), kSnotesStoreName, "Remove me"));
  ASSERT_TRUE(Close());
}

TEST_F(MainList, TypingInTheTopicEntryFindsTheFirstTopicNotLessThanIt) {
  Seed({{"apple"}, {"Abacus"}, {"ACME order"}, {"Banana"}, {"Cherry"}});
  Start();
  ASSERT_TRUE(display.Type(win, "?SNO:TOPIC", "ab"));
  Idle();
  EXPECT_EQ(Highlighted(), "Abacus");
  ASSERT_TRUE(display.Type(win, "?SNO:TOPIC", "bz"));
  Idle();
  EXPECT_EQ(Highlighted(), "Cherry");
  EXPECT_TRUE(display.Messages().empty());
  ASSERT_TRUE(Close());
}

// Every character key typed on the list goes to its topic locator,
// punctuation and capitals as much as small letters, and positions the list
// at the first topic not less than the text typed; a character the notes file
// cannot hold is refused with a beep and leaves the text as it was.
TEST_F(MainList, EveryCharacterTypedOnTheListGoesToTheTopicLocator) {
  Seed({{"apple"}, {"#1 priority"}, {"-dash"}, {"'quoted'"}, {".dot"}, {"\xC9" "clair"}, {"Zed"}});
  Start();
  ASSERT_TRUE(display.Focus(win, "?BROWSE:1"));
  Idle();
  struct Case {
    const char* typed;   // UTF-8, one key per character
    const char* shown;   // the locator's text afterwards
    const char* topic;   // the highlighted note
  };
  const Case cases[] = {
      {"#", "#", "#1 priority"},   {"-", "-", "-dash"},         {"'", "'", "'quoted'"},
      {".", ".", ".dot"},          {"Ze", "Ze", "Zed"},         {"\xC3\x89", "\xC3\x89", "\xC9" "clair"},
      {"ap\xF0\x9F\x98\x80", "ap", "apple"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(display.PressKey(win, KeyCode::CtrlBit | KeyCode::End));  // a scroll empties the typed text
    Idle();
    const int beeps = display.Beeps();
    ASSERT_TRUE(display.TypeKeys(win, c.typed));
    Idle();
    EXPECT_EQ(display.Text(win, "?SNO:TOPIC"), c.shown);
    EXPECT_EQ(Highlighted(), Cp1252ToUtf8(c.topic));
    EXPECT_EQ(display.Beeps() - beeps, std::string(c.typed).find("\xF0") == std::string::npos ? 0 : 1);
  }
  ASSERT_TRUE(Close());
}

// The help key pressed while the list has the focus shows help and types
// nothing into the topic locator.
TEST_F(MainList, HelpKeyInTheListShowsHelpAndLeavesTheLocatorAlone) {
  Seed({{"Abacus"}, {"Banana"}, {"Cherry"}});
  Start();
  ASSERT_TRUE(display.ChooseRow(win, "?BROWSE:1", 2));
  Idle();
  ASSERT_EQ(Highlighted(), "Banana");
  ASSERT_TRUE(display.PressKey(win, KeyCode::F12));
  Idle();
  ASSERT_FALSE(help.Requests().empty());
  EXPECT_EQ(display.Text(win, "?SNO:TOPIC"), "");
  EXPECT_EQ(Highlighted(), "Banana");
  ASSERT_TRUE(Close());
}

// Find By on Everything with "1: Topic" Contains; Print Find By's captures
// the whole filter when it takes the focus.
TEST_F(MainList, FindByTopicContainsAndPrintFindBysCapturesTheFilterOnFocus) {
  Seed({{"Lunch with Ann"}, {"Dinner"}, {"Late lunch", kNoDate, "Y"}});
  Start();
  // Everything without a query: nothing to print.
  display.AnswerNextMessage(Button::Ok);
  ASSERT_TRUE(display.Press(win, "?QUERYREPORTBUTTON"));
  Idle();
  ASSERT_EQ(display.Messages().size(), 1u);
  EXPECT_EQ(display.Messages()[0].request.text, kNoQueryToPrint);
  EXPECT_EQ(SavedQueryFilter(), "");

  int dialog = OpenQueryDialog(display, win);
  ASSERT_NE(dialog, 0);
  ASSERT_TRUE(AddCriterion(display, dialog, "Contains", "lunch", "1: Topic"));
  ASSERT_TRUE(display.Press(dialog, "?OK"));
  Idle();
  EXPECT_EQ(Topics(), (Texts{"Late lunch", "Lunch with Ann"}));
  ASSERT_TRUE(display.Focus(win, "?QUERYREPORTBUTTON"));
  Idle();
  EXPECT_EQ(SavedQueryFilter(), "(INSTRING('LUNCH',UPPER(SNO:TOPIC),1,1) <> 0)");

  // Done Items has no query: its own filter, once more in parentheses. A
  // press while the button keeps the focus keeps what was captured.
  ASSERT_TRUE(display.ChooseTab(win, "?TAB3"));
  Idle();
  EXPECT_EQ(SavedQueryFilter(), "(INSTRING('LUNCH',UPPER(SNO:TOPIC),1,1) <> 0)");
  ASSERT_TRUE(display.Focus(win, "?BROWSE:1"));
  ASSERT_TRUE(display.Press(win, "?QUERYREPORTBUTTON"));
  Idle();
  EXPECT_EQ(SavedQueryFilter(), "((sno:done='Y'))");
  // The multi-note report runs on this thread: its preview comes up over the list.
  const int preview = TickUntilPreview();
  ASSERT_NE(preview, 0);
  ASSERT_TRUE(display.PressCloseBox(preview));
  Idle();
  EXPECT_EQ(display.NewestWindow(), win);
  ASSERT_TRUE(display.ChooseTab(win, "?TAB1"));
  Idle();
  EXPECT_EQ(Topics(), (Texts{"Late lunch", "Lunch with Ann"}));  // the query stays on its tab
  ASSERT_TRUE(Close());
}

// The Find By dialog, open on its criteria tab.
int OpenFindBy(ScriptedDisplay& display, int win) { return OpenQueryDialog(display, win); }

// A criteria row as a user may fill it in: field, operator, then value (the
// value's acceptance takes the row), or the value first (refused while the
// field is still a date) and then field and operator, leaving the row in edit.
void FillRow(ScriptedDisplay& display, int dialog, bool valueFirst) {
  ASSERT_TRUE(display.Press(dialog, "?INSERTROW"));
  ScriptedDisplay::WaitUntilIdle();
  if (valueFirst) {
    ASSERT_TRUE(display.Type(dialog, "?EDITVALUE", "lunch"));
    ScriptedDisplay::WaitUntilIdle();
  }
  ASSERT_TRUE(display.Type(dialog, "?EDITFIELD", "1: Topic"));
  ASSERT_TRUE(display.Type(dialog, "?EDITOPERATOR", "Contains"));
  if (!valueFirst) {
    ASSERT_TRUE(display.Type(dialog, "?EDITVALUE", "lunch"));
  }
  ScriptedDisplay::WaitUntilIdle();
}

// OK applies the rows as they stand, the one still being edited included.
TEST_F(MainList, FindByOkTakesTheRowBeingEdited) {
  Seed({{"Lunch with Ann"}, {"Dinner"}});
  Start();
  for (bool valueFirst : {false, true}) {
    SCOPED_TRACE(valueFirst ? "value typed first" : "value typed last");
    int dialog = OpenFindBy(display, win);
    ASSERT_NE(dialog, 0);
    FillRow(display, dialog, valueFirst);
    ASSERT_TRUE(display.Press(dialog, "?OK"));
    Idle();
    EXPECT_EQ(display.WindowTitled(kQueryDialogTitle), 0);
    EXPECT_EQ(Topics(), Texts{"Lunch with Ann"});
    dialog = OpenFindBy(display, win);
    ASSERT_TRUE(display.Press(dialog, "?CLEAR"));
    Idle();
    ASSERT_EQ(Topics(), (Texts{"Dinner", "Lunch with Ann"}));
  }
  ASSERT_TRUE(Close());
}

// OK on a value its field cannot take (a date field, here) keeps the dialog
// open on the value and says what the field takes; a beep alone looked like
// an OK that did nothing.
TEST_F(MainList, FindByOkOnARefusedValueSaysWhatTheFieldTakes) {
  Seed({{"Lunch with Ann"}});
  Start();
  int dialog = OpenFindBy(display, win);
  ASSERT_NE(dialog, 0);
  ASSERT_TRUE(display.Press(dialog, "?INSERTROW"));
  Idle();
  ASSERT_TRUE(display.Type(dialog, "?EDITFIELD", "4: Reminder Date"));
  ASSERT_TRUE(display.Type(dialog, "?EDITVALUE", "hello"));
  Idle();
  display.ClearMessages();
  display.AnswerNextMessage(Button::Ok);
  ASSERT_TRUE(display.Press(dialog, "?OK"));
  Idle();
  ASSERT_EQ(display.Messages().size(), 1u);
  EXPECT_EQ(display.Messages()[0].request.caption, "Field contents error");
  EXPECT_EQ(display.Messages()[0].request.text.rfind("The value entered in Value is not allowed: a date such as 12/31/", 0),
            0u)
      << display.Messages()[0].request.text;
  EXPECT_EQ(display.WindowTitled(kQueryDialogTitle), dialog);
  const WindowView shown = *display.View(dialog);
  const ControlView* focused = FindControl(shown, display.Focus(dialog));
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->label, "?EDITVALUE");
  ASSERT_TRUE(display.Press(dialog, "?CANCEL"));
  Idle();
  EXPECT_EQ(Topics(), Texts{"Lunch with Ann"});
  ASSERT_TRUE(Close());
}

// Saving on the Saved Queries tab stores the rows shown on the criteria tab,
// and loading the query brings them back and applies them.
TEST_F(MainList, FindBySavesTheCriteriaShownAndLoadsThemBack) {
  Seed({{"Lunch with Ann"}, {"Dinner"}});
  Start();
  for (bool valueFirst : {false, true}) {
    SCOPED_TRACE(valueFirst ? "value typed first" : "value typed last");
    const std::string name = valueFirst ? "My$Q" : "Mine";
    int dialog = OpenFindBy(display, win);
    ASSERT_NE(dialog, 0);
    FillRow(display, dialog, valueFirst);
    ASSERT_TRUE(display.ChooseTab(dialog, "?TAB:SAVED"));
    ASSERT_TRUE(display.Type(dialog, "?QUERYNAME", name));
    Idle();
    ASSERT_TRUE(display.Press(dialog, "?SAVE"));
    Idle();
    ASSERT_TRUE(display.Press(dialog, "?CANCEL"));
    Idle();
    EXPECT_EQ(Topics(), (Texts{"Dinner", "Lunch with Ann"})) << "saving applies nothing";
    const std::string sector = SettingsStore::SettingsSectorName("Main", name, "Query");
    EXPECT_EQ(ProfileRead("QVX3.INI", "Query", sector + "_4", "", 1023), "UPPER(SNO:TOPIC),*lunch,,");

    dialog = OpenFindBy(display, win);
    ASSERT_TRUE(display.ChooseTab(dialog, "?TAB:SAVED"));
    ASSERT_TRUE(display.Type(dialog, "?QUERYNAME", name));
    Idle();
    ASSERT_TRUE(display.Press(dialog, "?LOAD"));
    Idle();
    EXPECT_EQ(display.Rows(dialog, "?CRITERIA"), (std::vector<Texts>{{"1: Topic", "Contains", "lunch"}}));
    ASSERT_TRUE(display.Press(dialog, "?OK"));
    Idle();
    EXPECT_EQ(Topics(), Texts{"Lunch with Ann"});
    dialog = OpenFindBy(display, win);
    ASSERT_TRUE(display.Press(dialog, "?CLEAR"));
    Idle();
  }
  ASSERT_TRUE(Close());
}

// A name highlighted in Find By's saved list is the query name, the one
// highlighted as the dialog opens included: Save, Load and Delete act on it
// at once. After a save the name saved stays highlighted; after a delete no
// name is, and the buttons that need one are disabled.
TEST_F(MainList, FindBysHighlightedSavedQueryIsTheQueryName) {
  Seed({{"Lunch with Ann"}, {"Dinner"}});
  Start();
  auto disabled = [&](int dialog, int control) {
    const std::optional<WindowView> view = display.View(dialog);  // the control lives in this copy
    const ControlView* c = view ? FindControl(*view, control) : nullptr;
    return c == nullptr || c->disabled;
  };
  auto expectButtons = [&](int dialog, bool save, bool load, bool remove) {
    EXPECT_EQ(!disabled(dialog, QueryDialogControl::Save), save);
    EXPECT_EQ(!disabled(dialog, QueryDialogControl::Load), load);
    EXPECT_EQ(!disabled(dialog, QueryDialogControl::DeleteSaved), remove);
  };
  int dialog = OpenFindBy(display, win);
  ASSERT_NE(dialog, 0);
  FillRow(display, dialog, false);
  ASSERT_TRUE(display.ChooseTab(dialog, "?TAB:SAVED"));
  for (const char* name : {"Zebra", "Lunches"}) {
    ASSERT_TRUE(display.Type(dialog, "?QUERYNAME", name));
    Idle();
    ASSERT_TRUE(display.Press(dialog, "?SAVE"));
    Idle();
    EXPECT_EQ(display.Text(dialog, "?QUERYNAME"), name);
    const std::optional<WindowView> view = display.View(dialog);  // the control lives in this copy
    ASSERT_TRUE(view.has_value());
    const ControlView* list = FindControl(*view, QueryDialogControl::SavedList);
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->selected, 1);
    EXPECT_EQ(display.Rows(dialog, "?SAVEDLIST")[static_cast<std::size_t>(list->selected - 1)][0], name);
  }
  ASSERT_TRUE(display.Press(dialog, "?CANCEL"));
  Idle();

  dialog = OpenFindBy(display, win);
  ASSERT_NE(dialog, 0);
  std::vector<Texts> saved = display.Rows(dialog, "?SAVEDLIST");
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(display.Text(dialog, "?QUERYNAME"), saved[0][0]) << "the name highlighted on opening";
  expectButtons(dialog, true, true, true);
  ASSERT_TRUE(display.ChooseTab(dialog, "?TAB:SAVED"));
  ASSERT_TRUE(display.ChooseRow(dialog, "?SAVEDLIST", 2));
  Idle();
  EXPECT_EQ(display.Text(dialog, "?QUERYNAME"), saved[1][0]);
  ASSERT_TRUE(display.Press(dialog, "?DELETESAVED"));
  Idle();
  EXPECT_EQ(display.Rows(dialog, "?SAVEDLIST"), std::vector<Texts>{saved[0]});
  EXPECT_EQ(display.Text(dialog, "?QUERYNAME"), "");
  expectButtons(dialog, false, false, false);
  ASSERT_TRUE(display.ChooseRow(dialog, "?SAVEDLIST", 1));
  Idle();
  expectButtons(dialog, true, true, true);
  ASSERT_TRUE(display.Press(dialog, "?LOAD"));
  Idle();
  EXPECT_EQ(display.Rows(dialog, "?CRITERIA"), (std::vector<Texts>{{"1: Topic", "Contains", "lunch"}}));
  ASSERT_TRUE(display.Press(dialog, "?CANCEL"));
  Idle();
  ASSERT_TRUE(Close());
}

// The list's View menu shows the saved queries as they are after every run
// of the dialog, a cancelled one too: a query saved and then the dialog
// cancelled is offered, and one deleted and then the dialog cancelled is no
// longer offered (choosing it would apply a query the user deleted).
TEST_F(MainList, TheViewMenuFollowsQueriesSavedOrDeletedInACancelledDialog) {
  Seed({{"Lunch with Ann"}, {"Dinner"}});
  Start();
  // The texts of the View sub-menu of the list's popup, "none" without one.
  auto viewMenu = [&] {
    EXPECT_TRUE(display.RightClickRow(win, "?BROWSE:1", 1));  // no answer queued: dismissed
    Idle();
    Texts texts{"none"};
    const std::vector<ScriptedDisplay::ShownPopup> popups = display.Popups();
    if (popups.empty()) return Texts{"no popup"};
    for (const PopupMenuEntry& e : popups.back().request.items) {
      if (e.text != "View") continue;
      texts.clear();
      for (const PopupMenuEntry& item : e.items) texts.push_back(item.separator ? "-" : item.text);
    }
    return texts;
  };
  ASSERT_EQ(viewMenu(), Texts{"none"});
  int dialog = OpenFindBy(display, win);
  ASSERT_NE(dialog, 0);
  FillRow(display, dialog, false);
  ASSERT_TRUE(display.ChooseTab(dialog, "?TAB:SAVED"));
  ASSERT_TRUE(display.Type(dialog, "?QUERYNAME", "Lunches"));
  Idle();
  ASSERT_TRUE(display.Press(dialog, "?SAVE"));
  Idle();
  ASSERT_TRUE(display.Press(dialog, "?CANCEL"));
  Idle();
  EXPECT_EQ(Topics(), (Texts{"Dinner", "Lunch with Ann"})) << "the cancel applies nothing";
  EXPECT_EQ(viewMenu(), (Texts{"Lunches", "-", "C&lear"}));

  dialog = OpenFindBy(display, win);
  ASSERT_NE(dialog, 0);
  ASSERT_TRUE(display.ChooseTab(dialog, "?TAB:SAVED"));
  ASSERT_TRUE(display.ChooseRow(dialog, "?SAVEDLIST", 1));
  Idle();
  ASSERT_TRUE(display.Press(dialog, "?DELETESAVED"));
  Idle();
  ASSERT_TRUE(display.Press(dialog, "?CANCEL"));
  Idle();
  EXPECT_EQ(viewMenu(), Texts{"none"});
  ASSERT_TRUE(Close());
}

// A query name the settings file cannot keep whole is refused with a message
// and nothing is saved under it; the queries saved before stay listed. The
// file keeps each "$" of a name three times within 99 characters: a name at
// that limit is kept across a restart, one past it is refused.
TEST_F(MainList, FindByRefusesQueryNamesTheSettingsFileCannotKeep) {
  Seed({{"Lunch with Ann"}});
  Start();
  int dialog = OpenFindBy(display, win);
  ASSERT_NE(dialog, 0);
  FillRow(display, dialog, false);
  ASSERT_TRUE(display.ChooseTab(dialog, "?TAB:SAVED"));
  const std::string atTheLimit = std::string(25, '$') + std::string(24, 'k');  // 99 characters kept
  for (const std::string& kept : {std::string("Kept"), atTheLimit}) {
    ASSERT_TRUE(display.Type(dialog, "?QUERYNAME", kept));
    Idle();
    ASSERT_TRUE(display.Press(dialog, "?SAVE"));
    Idle();
  }
  const std::vector<Texts> saved{{atTheLimit}, {"Kept"}};
  ASSERT_EQ(display.Rows(dialog, "?SAVEDLIST"), saved);
  const std::string pastTheLimit = std::string(25, '$') + std::string(25, 'k');  // 100 characters kept
  const std::string allDollars(34, '$');                                         // 102
  for (const std::string& name : {std::string("lunch, dinner"), std::string("a=b"), std::string(","),
                                  pastTheLimit, allDollars}) {
    SCOPED_TRACE(name);
    display.ClearMessages();
    display.AnswerNextMessage(Button::Ok);
    ASSERT_TRUE(display.Type(dialog, "?QUERYNAME", name));
    Idle();
    ASSERT_TRUE(display.Press(dialog, "?SAVE"));
    Idle();
    ASSERT_EQ(display.Messages().size(), 1u);
    EXPECT_EQ(display.Messages()[0].request.caption, "Field contents error");
    EXPECT_NE(display.Messages()[0].request.text.find("Query name"), std::string::npos);
    EXPECT_EQ(display.Text(dialog, "?QUERYNAME"), name);
    EXPECT_EQ(display.Focus(dialog), QueryDialogControl::Name);
    EXPECT_EQ(display.Rows(dialog, "?SAVEDLIST"), saved);
  }
  ASSERT_TRUE(display.Press(dialog, "?CANCEL"));
  Idle();
  ASSERT_TRUE(Close());
  // The next start lists the saved queries, and nothing else.
  Start();
  dialog = OpenFindBy(display, win);
  ASSERT_NE(dialog, 0);
  EXPECT_EQ(display.Rows(dialog, "?SAVEDLIST"), saved);
  ASSERT_TRUE(display.Press(dialog, "?CANCEL"));
  Idle();
  ASSERT_TRUE(Close());
}

TEST_F(MainList, ArchivedNoteLeavesTheNotesFileForTheArchive) {
  Seed({{"Old plan"}, {"Current plan"}});
  Start();
  ASSERT_TRUE(Highlight("Old plan"));
  ASSERT_TRUE(display.Press(win, "?CHANGE:3"));
  Idle();
  int form = display.WindowTitled("Changing a Notes Record");
  ASSERT_NE(form, 0);
  ASSERT_TRUE(display.Press(form, "?SNO:REMINDER"));
  ASSERT_TRUE(display.Press(form, "?OK"));
  Idle();
  EXPECT_EQ(Topics(), Texts{"Current plan"});
  std::string flag;
  EXPECT_TRUE(Holds(ArchiveLayout(), kArchiveStoreName, "Old plan", &flag));
  EXPECT_EQ(flag, "Y");
  EXPECT_FALSE(Holds(SnotesLayout(), kSnotesStoreName, "Old plan"));
  ASSERT_TRUE(Close());
}

TEST_F(MainList, SendMailAndRecallInTheNoteForm) {
  Seed({{"Quote", kNoDate, "N", DayFromDate(2009, 3, 1), "Prices for May   "}});
  Start();
  ASSERT_TRUE(display.Press(win, "?CHANGE:3"));
  Idle();
  int form = display.WindowTitled("Changing a Notes Record");
  ASSERT_NE(form, 0);
  ASSERT_TRUE(display.Type(form, "?SNO:EMAILADDRESS", "ann@example.org"));
  display.AnswerNextMessage(Button::Ok);
  ASSERT_TRUE(display.Press(form, "?BUTTON5"));
  Idle();
  EXPECT_EQ(shell.Opened(), Texts{"mailto:ann@example.org?subject=Quote"});
  EXPECT_EQ(clipboard.Text(), "Prices for May");
  ASSERT_TRUE(display.Press(form, "?OK"));
  Idle();
  // A new note recalls the e-mail address of the note completed last.
  ASSERT_TRUE(display.Press(win, "?INSERT:3"));
  Idle();
  form = display.WindowTitled("Adding a Notes Record");
  ASSERT_NE(form, 0);
  ASSERT_TRUE(display.Focus(form, "?SNO:EMAILADDRESS"));
  ASSERT_TRUE(display.PressKey(form, KeyCode::Recall));
  Idle();
  EXPECT_EQ(display.Text(form, "?SNO:EMAILADDRESS"), "ann@example.org");
  display.AnswerNextMessage(Button::No);
  ASSERT_TRUE(display.Press(form, "?CANCEL"));
  Idle();
  ASSERT_TRUE(Close());
}

TEST_F(MainList, WindowCommandsEmailSupportHelpPrinterSetupAbout) {
  Start();
  ASSERT_TRUE(display.Press(win, "Email Support"));
  Idle();
  EXPECT_EQ(shell.Opened(), Texts{kSupportMailTarget});
  EXPECT_EQ(std::string(kSupportMailTarget).rfind("mailto:", 0), 0u);
  EXPECT_NE(std::string(kSupportMailTarget).find("?subject=QVX4"), std::string::npos);

  ASSERT_TRUE(display.Press(win, "?HELP"));
  Idle();
  ASSERT_FALSE(help.Requests().empty());
  EXPECT_EQ(help.Requests().back().path, "notes.chm::/Main.htm");

  ASSERT_TRUE(display.Press(win, "?ITEM2"));
  Idle();
  EXPECT_EQ(display.StandardActions(), Texts{"printsetup"});

  // Two About windows on two threads; the main list stays usable, and the
  // program ends only when the last About window is closed.
  ASSERT_TRUE(display.Press(win, "?ABOUT"));
  Idle();
  ASSERT_TRUE(display.Press(win, "?ABOUT"));
  Idle();
  std::vector<int> abouts;
  for (int w : display.OpenWindows())
    if (display.Title(w) == "About Quillora") abouts.push_back(w);
  ASSERT_EQ(abouts.size(), 2u);
  ASSERT_TRUE(display.Press(win, "?CLOSE"));
  Idle();
  EXPECT_FALSE(display.IsOpen(win));
  EXPECT_FALSE(WaitUntilProgramEnded(std::chrono::milliseconds(0)));
  ASSERT_TRUE(display.Press(abouts[0], "?CLOSE") || display.PressCloseBox(abouts[0]));
  Idle();
  EXPECT_FALSE(WaitUntilProgramEnded(std::chrono::milliseconds(0)));
  ASSERT_TRUE(display.PressCloseBox(abouts[1]));
  EXPECT_TRUE(WaitUntilProgramEnded(std::chrono::seconds(30)));
}

TEST_F(MainList, PrintOneNotePrintsTheHighlightedNoteThroughThePreview) {
  Seed({{"First"}, {"Second"}});
  Start();
  ASSERT_TRUE(Highlight("Second"));
  ASSERT_TRUE(display.Press(win, "?PRINT"));
  Idle();
  const int preview = TickUntilPreview();
  ASSERT_NE(preview, 0);
  ASSERT_TRUE(display.PressCloseBox(preview));
  Idle();
  EXPECT_EQ(display.NewestWindow(), win);
  EXPECT_EQ(Highlighted(), "Second");
  ASSERT_TRUE(Close());
}

TEST_F(MainList, CommandLineChoosesTheOpeningTab) {
  struct Case {
    std::vector<std::string> parameters;
    int tab;
  };
  const Case cases[] = {
      {{}, kEverything},          {{"/CR"}, kCurrentReminders}, {{"/cr"}, kCurrentReminders},
      {{"/Crx"}, kCurrentReminders}, {{"CR"}, kEverything},    {{"x,/CR"}, kCurrentReminders},
      {{"a/cr"}, kCurrentReminders}, {{"\"/C\"R"}, kCurrentReminders}, {{"/C", "R"}, kEverything},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameters.empty() ? "none" : c.parameters[0]);
    EXPECT_EQ(OpensOnCurrentReminders(c.parameters), c.tab == kCurrentReminders);
  }
  // The real start, both ways.
  for (const Case& c : {cases[1], cases[4]}) {
    Start(c.parameters);
    EXPECT_EQ(Tab(), c.tab);
    ASSERT_TRUE(Close());
  }
}

// Every change of size lays the controls out first and only then can the
// list know how many rows it shows: whatever the way, it holds as many rows as
// it shows (48 notes, more than any of these sizes shows), the first resize
// after opening included.
TEST_F(MainList, EveryChangeOfSizeRefillsTheListToTheRowsItShows) {
  std::vector<SeedNote> notes;
  for (int i = 0; i < 48; ++i) notes.push_back({"Note " + std::to_string(100 + i)});
  Seed(notes);
  struct Step {
    const char* what;
    std::function<bool(ScriptedDisplay&, int)> act;
  };
  const Step steps[] = {
      {"first drag larger", [](ScriptedDisplay& d, int w) { return d.Resize(w, 353, 470); }},
      {"drag larger again", [](ScriptedDisplay& d, int w) { return d.Resize(w, 500, 560); }},
      {"maximize", [](ScriptedDisplay& d, int w) { return d.Maximize(w); }},
      {"restore", [](ScriptedDisplay& d, int w) { return d.Restore(w); }},
      {"drag back to the opening size", [](ScriptedDisplay& d, int w) { return d.Resize(w, 353, 270); }},
      {"drag larger after shrinking", [](ScriptedDisplay& d, int w) { return d.Resize(w, 400, 400); }},
  };
  auto rowsItShows = [&] { return display.VisibleListRows(win, 14); };
  Start();
  ASSERT_EQ(Topics().size(), static_cast<std::size_t>(rowsItShows()));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(step.act(display, win));
    Idle();
    EXPECT_EQ(Topics().size(), static_cast<std::size_t>(rowsItShows()));
    EXPECT_EQ(Topics().front(), "Note 100");
  }
  // Started again at the size it was left with.
  ASSERT_TRUE(Close());
  Start();
  EXPECT_EQ(display.Geometry(win).height, 400);
  EXPECT_EQ(Topics().size(), static_cast<std::size_t>(rowsItShows()));
  ASSERT_TRUE(Close());
}

TEST_F(MainList, WindowGeometryIsKeptInTheSettingsFileBetweenRuns) {
  Start();
  ASSERT_TRUE(display.Move(win, 120, 80));
  ASSERT_TRUE(display.Resize(win, 900, 700));
  Idle();
  ASSERT_TRUE(Close());
  std::ifstream ini(ConfigFolder() + "/quillora/QVX3.INI");
  std::stringstream text;
  text << ini.rdbuf();
  EXPECT_NE(text.str().find("[Main]"), std::string::npos) << text.str();
  Start();
  WindowGeometry g = display.Geometry(win);
  EXPECT_EQ(g.x, 120);
  EXPECT_EQ(g.y, 80);
  EXPECT_EQ(g.width, 900);
  EXPECT_EQ(g.height, 700);
  ASSERT_TRUE(Close());
}

}  // namespace
}  // namespace quillora::testing
