#include "support/CodePrinters.h"
#include "windows/UpdateSNotes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>

#include "frame/NoteFiles.h"
#include "frame/ProgramThreads.h"
#include "frame/ThreadFiles.h"
#include "frame/ThreadManagers.h"
#include "framework/ErrorReporter.h"
#include "framework/WindowController.h"
#include "framework/WindowScenario.h"
#include "platform/base/Clock.h"
#include "platform/base/Text.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/display/MessageBox.h"
#include "platform/event/KeyCode.h"
#include "platform/picture/Picture.h"
#include "support/TempDir.h"
#include "support/doubles/FixedClock.h"

namespace quillora {
namespace {

const DayNumber kToday = DayFromDate(2009, 3, 17);

struct StoredNote {
  std::string topic;
  std::string memo = "";
  std::string email = "";
  std::string url = "";
  DayNumber noteDate = DayFromDate(2009, 1, 2);
};

class UpdateSNotesTest : public testing::WindowScenario {
 protected:
  void SetUp() override {
    WindowScenario::SetUp();
    ASSERT_TRUE(AppErrorReporter().ErrorInit().ok());
    SetThreadLifecycle(&threads);
    services.Install({.clock = &clock, .shell = &shell, .clipboard = &clipboard});
  }
  void TearDown() override {
    WindowScenario::TearDown();
    SetThreadLifecycle(nullptr);
  }

  // Runs the form on thread 1 as the main list would: the note `stored` (when
  // it has a topic) is added to the notes file and left in the buffer for a
  // change, view or delete; an insert gets a primed blank note. `after` runs
  // on the program thread once the form has returned.
  int Run(Request request, StoredNote stored = {}, std::function<void()> after = {}) {
    Start([=, this] {
      CreateFileManagers();
      RelateSnotes()->RelationOpen();
      NoteRecord& note = Snotes().record();
      if (!stored.topic.empty()) {
        ClearRecord(note);
        SetFieldText(note.TOPIC, stored.topic);
        SetFieldText(note.MAINMEMO, stored.memo);
        SetFieldText(note.EMAILADDRESS, stored.email);
        SetFieldText(note.URL, stored.url);
        SetFieldText(note.DONE, "N");
        SetFieldText(note.REMINDER, "N");
        note.NOTEDATE = StorageFromDay(stored.noteDate);
        ASSERT_EQ(AccessSnotes()->FileInsert(), Severity::None);
      }
      if (request == Request::Insert) AccessSnotes()->FilePrimeRecord();
      response = UpdateSNotesCore(request);
      if (after) after();
      RelateSnotes()->RelationClose();
    });
    return display.NewestWindow();
  }

  // Whether the file holds a note with `topic` and `noteDate`; its archive flag in `flag`.
  static bool Holds(const RecordLayout& layout, const char* name, std::size_t key, const std::string& topic,
                    DayNumber noteDate, std::string* flag = nullptr, NoteRecord* found = nullptr) {
    NoteRecord buffer;
    ClearRecord(buffer);
    RecordFile file(layout, name, reinterpret_cast<char*>(&buffer));
    if (!file.Open(open_mode::kReadOnly | open_mode::kDenyNone).ok()) return false;
    SetFieldText(buffer.TOPIC, topic);
    buffer.NOTEDATE = StorageFromDay(noteDate);
    SetFieldText(buffer.REMINDER, "Y");
    if (!file.Get(key).ok()) return false;
    if (flag) *flag = FieldText(buffer.REMINDER);
    if (found) *found = buffer;
    return true;
  }
  static bool NotesHold(const std::string& topic, DayNumber day) {
    return Holds(SnotesLayout(), kSnotesStoreName, snotes_key::kMainKey, topic, day);
  }

  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const auto& m : display.Messages()) out.push_back(m.request.caption);
    return out;
  }

  testing::ScopedWorkingDir workDir;
  ProgramThreads threads;
  FixedClock clock{kToday};
  RecordingShell shell;
  RecordingClipboard clipboard;
  std::atomic<Response> response{Response::None};
};

using Captions = std::vector<std::string>;

TEST_F(UpdateSNotesTest, NewNoteShowsTodayAndCancelAsksToSave) {
  std::atomic<bool> stored{true};
  int w = Run(Request::Insert, {}, [&] { stored = NotesHold("", kToday); });
  ASSERT_NE(w, 0);
  EXPECT_EQ(display.Title(w), "Adding a Notes Record");
  EXPECT_EQ(display.Focus(w), 4);
  EXPECT_FALSE(display.Text(w, "?SNO:NOTEDATE").empty());  // defaulted to today
  display.AnswerNextMessage(Button::No);
  ASSERT_TRUE(display.Press(w, "?CANCEL"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(Shown(), Captions{"Save Record"});
  EXPECT_FALSE(stored);
}

TEST_F(UpdateSNotesTest, TitleByRequestAndAnUneditedChangeClosesWithoutAQuestion) {
  int w = Run(Request::Change, {"Dentist"});
  EXPECT_EQ(display.Title(w), "Changing a Notes Record");
  ASSERT_TRUE(display.Press(w, "?CANCEL"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_TRUE(display.Messages().empty());

  w = Run(Request::View, {"Dentist"});
  EXPECT_EQ(display.Title(w), "View Record");
  ASSERT_TRUE(display.Press(w, "?OK"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Cancelled);
}

TEST_F(UpdateSNotesTest, InsertWrittenAndChangeWritten) {
  std::atomic<bool> inserted{false};
  int w = Run(Request::Insert, {}, [&] { inserted = NotesHold("Buy milk", kToday); });
  ASSERT_TRUE(display.Type(w, "?SNO:TOPIC", "Buy milk"));
  ASSERT_TRUE(display.Press(w, "?OK"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_TRUE(inserted);

  std::atomic<bool> changed{false}, oldGone{false};
  w = Run(Request::Change, {"Dentist"}, [&] {
    changed = NotesHold("Dentist at 9", DayFromDate(2009, 1, 2));
    oldGone = !NotesHold("Dentist", DayFromDate(2009, 1, 2));
  });
  ASSERT_TRUE(display.Type(w, "?SNO:TOPIC", "Dentist at 9"));
  ASSERT_TRUE(display.Press(w, "?OK"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_TRUE(changed);
  EXPECT_TRUE(oldGone);
}

TEST_F(UpdateSNotesTest, DeleteAsksAndOpensNoWindow) {
  for (int answer : {Button::No, Button::Yes}) {
    display.ClearMessages();
    std::atomic<bool> still{false};
    display.AnswerNextMessage(answer);
    Run(Request::Delete, {"Dentist"}, [&] { still = NotesHold("Dentist", DayFromDate(2009, 1, 2)); });
    ASSERT_TRUE(Ended());
    EXPECT_EQ(Shown(), Captions{"Confirm Delete"});
    EXPECT_EQ(display.WindowTitled("Update the Notes File"), 0);
    EXPECT_EQ(response, answer == Button::Yes ? Response::Completed : Response::Cancelled);
    if (answer == Button::No) {
      EXPECT_TRUE(still);
    } else {
      // The "No" run left its copy of the note, and the "Yes" run stored one more: one remains.
      EXPECT_TRUE(still);
    }
  }
}

TEST_F(UpdateSNotesTest, ArchivingMovesTheNoteToTheArchiveFile) {
  std::atomic<bool> inNotes{true}, inArchive{false};
  std::string flag;
  int w = Run(Request::Insert, {}, [&] {
    inNotes = NotesHold("Old idea", kToday);
    inArchive = Holds(ArchiveLayout(), kArchiveStoreName, archive_key::kSnot, "Old idea", kToday, &flag);
  });
  ASSERT_TRUE(display.Type(w, "?SNO:TOPIC", "Old idea"));
  ASSERT_TRUE(display.Press(w, "?SNO:REMINDER"));
  ASSERT_TRUE(display.Press(w, "?OK"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_FALSE(inNotes);
  EXPECT_TRUE(inArchive);
  EXPECT_EQ(flag, "Y");
}

TEST_F(UpdateSNotesTest, TickedThenCancelledArchivesNothing) {
  std::atomic<bool> inNotes{true}, inArchive{true};
  int w = Run(Request::Change, {"Keep me"}, [&] {
    inNotes = NotesHold("Keep me", DayFromDate(2009, 1, 2));
    inArchive = Holds(ArchiveLayout(), kArchiveStoreName, archive_key::kSnot, "Keep me", DayFromDate(2009, 1, 2));
  });
  ASSERT_TRUE(display.Press(w, "?SNO:REMINDER"));
  display.AnswerNextMessage(Button::No);
  ASSERT_TRUE(display.Press(w, "?CANCEL"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_TRUE(inNotes);
  EXPECT_FALSE(inArchive);
}

TEST_F(UpdateSNotesTest, SendMailHandsTheAddressToTheShellAndTheMemoToTheClipboard) {
  struct Case {
    StoredNote note;
    std::string target;
    std::string clipboard;
  } cases[] = {
      {{"Buy milk now", "Two litres\r\nplease   ", "ann@example.com"},
       "mailto:ann@example.com?subject=Buy%20milk%20now", "Two litres\r\nplease"},
      {{"Blank address", "x"}, "mailto:?subject=Blank%20address", "x"},
      {{"Blank memo", "", "bo@example.com"}, "mailto:bo@example.com?subject=Blank%20memo", ""},
      // Neither the topic nor the address can cut the subject short or add a header.
      {{"Q&A #1 50%", "y", "bo@example.com&cc=eve@example.com"},
       "mailto:bo@example.com%26cc%3Deve@example.com?subject=Q%26A%20%231%2050%25", "y"},
  };
  for (const Case& c : cases) {
    display.ClearMessages();
    clipboard.SetText("old");
    int w = Run(Request::Change, c.note);
    ASSERT_TRUE(display.Press(w, "?BUTTON5"));
    Idle();
    // The notice comes first; nothing reaches the shell until it is dismissed.
    std::optional<MessageBoxRequest> notice = display.WaitingMessage();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->caption, "");
    EXPECT_EQ(notice->text,
              "The clipboard will contain the body of the memo if you wish to paste it into the email.");
    std::size_t before = shell.Opened().size();
    EXPECT_EQ(clipboard.Text(), "old");
    ASSERT_TRUE(display.AnswerWaitingMessage(Button::Ok));
    ASSERT_TRUE(display.Press(w, "?CANCEL"));  // queued behind the rest of Send Mail
    ASSERT_TRUE(Ended());
    ASSERT_EQ(shell.Opened().size(), before + 1);
    EXPECT_EQ(shell.Opened().back(), c.target);
    EXPECT_EQ(clipboard.Text(), c.clipboard);
  }
}

TEST_F(UpdateSNotesTest, GoToUrlOpensTheAddress) {
  int w = Run(Request::Change, {"Site", "", "", "http://example.com/a b  "});
  ASSERT_TRUE(display.Press(w, "?BUTTON6"));
  Idle();
  ASSERT_FALSE(shell.Opened().empty());
  EXPECT_EQ(shell.Opened().back(), "http://example.com/a b");
  // The click regions lie over both buttons with the hand cursor.
  std::optional<WindowView> v = display.View(w);
  for (auto [spot, button] : {std::pair{100, 12}, std::pair{101, 15}}) {
    const ControlView* region = FindControl(*v, spot);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->kind, ControlKind::Region);
    EXPECT_EQ(region->cursor, "~hand.cur");
    EXPECT_EQ(region->rect, FindControl(*v, button)->rect);
  }
  ASSERT_TRUE(display.Press(w, "?CANCEL"));
  ASSERT_TRUE(Ended());
}

// A click over Send Mail or GoToURL opens one address, not two: the button
// beneath the hot spot takes the click, the hot spot shows the hand cursor.
TEST_F(UpdateSNotesTest, AClickOverTheHotSpotsOpensEachAddressOnce) {
  int w = Run(Request::Change, {"Dentist", "Bring card  ", "ann@example.com  ", "http://example.com/x  "});
  ASSERT_NE(w, 0);
  display.AnswerNextMessage(Button::Ok);  // Send Mail's notice about the clipboard
  ASSERT_TRUE(display.Click(w, "#100"));
  Idle();
  EXPECT_EQ(shell.Opened(), (std::vector<std::string>{"mailto:ann@example.com?subject=Dentist"}));
  EXPECT_EQ(clipboard.Text(), "Bring card");

  ASSERT_TRUE(display.Click(w, "#101"));
  Idle();
  EXPECT_EQ(shell.Opened(), (std::vector<std::string>{"mailto:ann@example.com?subject=Dentist",
                                                      "http://example.com/x"}));

  ASSERT_TRUE(display.Press(w, "?CANCEL"));
  ASSERT_TRUE(Ended());
}

TEST_F(UpdateSNotesTest, RecallKeyPutsBackTheLastCompletedNotesField) {
  Start([&] {
    CreateFileManagers();
    RelateSnotes()->RelationOpen();
    for (int run = 0; run < 2; ++run) {
      AccessSnotes()->FilePrimeRecord();
      UpdateSNotesCore(Request::Insert);
    }
    RelateSnotes()->RelationClose();
  });
  int w = display.NewestWindow();
  // Before any completion on the thread the recall blanks the field.
  ASSERT_TRUE(display.Type(w, "?SNO:URL", "typed"));
  ASSERT_TRUE(display.Focus(w, "?SNO:URL"));
  ASSERT_TRUE(display.PressKey(w, KeyCode::Recall));
  Idle();
  EXPECT_EQ(display.Text(w, "?SNO:URL"), "");
  ASSERT_TRUE(display.Type(w, "?SNO:TOPIC", "First"));
  ASSERT_TRUE(display.Type(w, "?SNO:EMAILADDRESS", "a@b.example"));
  ASSERT_TRUE(display.Press(w, "?OK"));
  Idle();
  // The second run recalls from the first one's completion.
  w = display.NewestWindow();
  ASSERT_TRUE(display.Focus(w, "?SNO:EMAILADDRESS"));
  ASSERT_TRUE(display.PressKey(w, KeyCode::Recall));
  Idle();
  EXPECT_EQ(display.Text(w, "?SNO:EMAILADDRESS"), "a@b.example");
  EXPECT_EQ(display.Text(w, "?SNO:TOPIC"), "");
  display.AnswerNextMessage(Button::No);
  ASSERT_TRUE(display.Press(w, "?CANCEL"));
  ASSERT_TRUE(Ended());
}

TEST_F(UpdateSNotesTest, CalendarFillsTheReminderDate) {
  std::atomic<DayNumber> reminder{-1};
  int w = Run(Request::Change, {"Call"}, [&] {
    NoteRecord stored;
    if (Holds(SnotesLayout(), kSnotesStoreName, snotes_key::kMainKey, "Call", DayFromDate(2009, 1, 2), nullptr, &stored))
      reminder = DayFromStorage(stored.REMINDERDATE);
  });
  // The close box leaves the reminder date blank.
  ASSERT_TRUE(display.Press(w, "?CALENDAR"));
  Idle();
  int picker = display.WindowTitled("Select a Date");
  ASSERT_NE(picker, 0);
  EXPECT_EQ(display.Text(picker, "?MONTHYEAR"), "March 2009");  // a blank date starts on today
  ASSERT_TRUE(display.PressCloseBox(picker));
  Idle();
  EXPECT_EQ(display.Text(w, "?SNO:REMINDERDATE"), "");
  // Close takes the picker's current date.
  ASSERT_TRUE(display.Press(w, "?CALENDAR"));
  Idle();
  picker = display.WindowTitled("Select a Date");
  ASSERT_TRUE(display.Press(picker, "?NEXTWEEK"));
  ASSERT_TRUE(display.Press(picker, "?CLOSE"));
  Idle();
  EXPECT_FALSE(display.Text(w, "?SNO:REMINDERDATE").empty());
  ASSERT_TRUE(display.Press(w, "?OK"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(reminder, DayFromDate(2009, 3, 24));
}

// A memo typed with Return at the end of each line is kept as the record
// stores it, each line break a CR LF, and what the form shows is all the note
// holds: nothing is cut when it is saved.
TEST_F(UpdateSNotesTest, AMemoOfManyLinesIsStoredWhole) {
  std::string typed;
  for (int line = 1; line <= 58; ++line) typed += std::string(86, static_cast<char>('a' + line % 26)) + "\n";
  NoteRecord saved{};
  std::atomic<bool> found{false};
  int w = Run(Request::Change, {"Long memo"}, [&] {
    found = Holds(SnotesLayout(), kSnotesStoreName, snotes_key::kMainKey, "Long memo", DayFromDate(2009, 1, 2),
                  nullptr, &saved);
  });
  ASSERT_TRUE(display.Type(w, "?SNO:MAINMEMO", typed));
  Idle();
  const std::string shown = display.Text(w, "?SNO:MAINMEMO");
  ASSERT_TRUE(display.Press(w, "?OK"));
  ASSERT_TRUE(Ended());
  ASSERT_TRUE(found);
  const std::string stored(TrimRight(std::string_view(saved.MAINMEMO, sizeof saved.MAINMEMO)));
  EXPECT_EQ(stored, shown);
  // 58 lines of 86 and their breaks take 5102 characters as stored: typing
  // stops at the 5050 the field holds, and the note holds exactly those.
  std::string expected = WithCrLfLineEnds(typed).substr(0, sizeof saved.MAINMEMO);
  if (expected.back() == '\r') expected.pop_back();
  EXPECT_EQ(stored, TrimRight(expected));
}

// A reminder date the picture cannot read is refused as any bad entry is: a
// beep, the text kept for correcting, the focus kept, and OK refused while it
// stands; it never becomes "no date". OK says which field stopped it and what
// that field takes (a silent OK looked like a dead button). A blank entry is
// no date.
TEST_F(UpdateSNotesTest, AnImpossibleReminderDateIsRefusedAndKeptUntilCorrected) {
  const Picture shortDate = Picture::Parse("@d17").value();
  const std::string valid = shortDate.Format(static_cast<double>(DayFromDate(2009, 12, 24)));
  const std::string told = "The value entered in Reminder Date is not allowed: a date such as " +
                           shortDate.Format(static_cast<double>(DayFromDate(2009, 12, 31)));
  struct Case {
    const char* typed;
    const std::string corrected;
    DayNumber stored;
  };
  const Case cases[] = {{"13/45/2026", valid, DayFromDate(2009, 12, 24)},
                        {"2/29/2027", "", kNoDate},
                        {"31.31.31", valid, DayFromDate(2009, 12, 24)},
                        {"soon", "", kNoDate}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string topic = std::string("Call ") + c.typed;
    std::atomic<DayNumber> reminder{-1};
    int w = Run(Request::Change, {topic}, [&] {
      NoteRecord stored;
      if (Holds(SnotesLayout(), kSnotesStoreName, snotes_key::kMainKey, topic, DayFromDate(2009, 1, 2), nullptr,
                &stored))
        reminder = DayFromStorage(stored.REMINDERDATE);
    });
    int beeps = display.Beeps();
    ASSERT_TRUE(display.Type(w, "?SNO:REMINDERDATE", c.typed));
    Idle();
    EXPECT_EQ(display.Beeps(), beeps + 1);
    EXPECT_EQ(display.Text(w, "?SNO:REMINDERDATE"), c.typed);
    EXPECT_EQ(display.Focus(w), 7);
    // OK validates the text as it stands: refused again, the form stays.
    display.AnswerNextMessage(Button::Ok);
    ASSERT_TRUE(display.Press(w, "?OK"));
    Idle();
    ASSERT_EQ(display.Messages().size(), 1u);
    EXPECT_EQ(display.Messages()[0].request.caption, "Field contents error");
    EXPECT_EQ(display.Messages()[0].request.text, told);
    EXPECT_EQ(display.NewestWindow(), w);
    EXPECT_EQ(display.Text(w, "?SNO:REMINDERDATE"), c.typed);
    EXPECT_EQ(display.Focus(w), 7);
    ASSERT_TRUE(display.Type(w, "?SNO:REMINDERDATE", c.corrected));
    ASSERT_TRUE(display.Press(w, "?OK"));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(response, Response::Completed);
    EXPECT_EQ(reminder, c.stored);
    display.ClearMessages();
  }
}

// A text the field refused is not in the record, but it is what the user
// typed: closing the form any way asks "Save Record" rather than dropping it
// silently. Yes goes to OK, which names the field; No closes with the note
// as it was.
TEST_F(UpdateSNotesTest, ARefusedTextAsksToSaveWhicheverWayTheFormIsClosed) {
  struct Way {
    const char* name;
    std::function<bool(int)> close;
  };
  const Way ways[] = {
      {"Cancel", [&](int w) { return display.Press(w, "?CANCEL"); }},
      {"Escape", [&](int w) { return display.PressKey(w, KeyCode::Esc); }},
      {"close box", [&](int w) { return display.PressCloseBox(w); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    std::atomic<bool> unchanged{false};
    int w = Run(Request::Change, {"Dentist"}, [&] { unchanged = NotesHold("Dentist", DayFromDate(2009, 1, 2)); });
    ASSERT_TRUE(display.Type(w, "?SNO:REMINDERDATE", "hello"));
    display.AnswerNextMessage(Button::Yes);  // Save Record
    display.AnswerNextMessage(Button::Ok);   // Field contents error
    ASSERT_TRUE(way.close(w));
    Idle();
    EXPECT_EQ(Shown(), (Captions{"Save Record", "Field contents error"}));
    EXPECT_TRUE(display.IsOpen(w));
    EXPECT_EQ(display.Focus(w), 7);
    EXPECT_EQ(display.Text(w, "?SNO:REMINDERDATE"), "hello");
    display.AnswerNextMessage(Button::No);
    ASSERT_TRUE(way.close(w));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(response, Response::Cancelled);
    EXPECT_TRUE(unchanged);
    display.ClearMessages();
  }
}

// Escape does what Cancel does in the form (a changed note still asks whether
// to save; an unchanged one closes at once) and what the close box does in
// the date picker (no date is chosen, whatever it shows).
TEST_F(UpdateSNotesTest, EscapeCancelsTheFormAndClosesThePickerChoosingNothing) {
  int w = Run(Request::Change, {"Dentist"});
  ASSERT_TRUE(display.Press(w, "?CALENDAR"));
  Idle();
  int picker = display.WindowTitled("Select a Date");
  ASSERT_NE(picker, 0);
  ASSERT_TRUE(display.Press(picker, "?NEXTWEEK"));
  ASSERT_TRUE(display.PressKey(picker, KeyCode::Esc));
  Idle();
  EXPECT_FALSE(display.IsOpen(picker));
  EXPECT_EQ(display.Text(w, "?SNO:REMINDERDATE"), "");
  ASSERT_TRUE(display.Type(w, "?SNO:TOPIC", "Dentist at nine"));
  display.AnswerNextMessage(Button::Cancel);
  ASSERT_TRUE(display.PressKey(w, KeyCode::Esc));
  Idle();
  EXPECT_EQ(Shown(), Captions{"Save Record"});
  EXPECT_TRUE(display.IsOpen(w));
  display.AnswerNextMessage(Button::No);
  ASSERT_TRUE(display.PressKey(w, KeyCode::Esc));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Cancelled);

  display.ClearMessages();
  w = Run(Request::Change, {"Dentist"});
  ASSERT_TRUE(display.PressKey(w, KeyCode::Esc));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_TRUE(display.Messages().empty());
}

}  // namespace
}  // namespace quillora
