// Scenarios of the archive list and the archived-note form, driven as the
// user would through the scripted display, each list on a thread of its own.
#include "support/CodePrinters.h"
#include "windows/BrowseARC.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "frame/NoteFiles.h"
#include "frame/ProcedureThreadEnds.h"
#include "frame/ProgramThreads.h"
#include "frame/ThreadFiles.h"
#include "frame/ThreadManagers.h"
#include "framework/ErrorReporter.h"
#include "framework/QueryByExample.h"
#include "framework/QueryDialog.h"
#include "framework/SettingsStore.h"
#include "framework/WindowController.h"
#include "framework/WindowScenario.h"
#include "platform/base/Clock.h"
#include "platform/desktop/HelpViewer.h"
#include "platform/display/MessageBox.h"
#include "platform/event/KeyCode.h"
#include "platform/store/RecordView.h"
#include "platform/thread/ProgramRuntime.h"
#include "support/TempDir.h"
#include "support/doubles/FixedClock.h"
#include "support/doubles/QueryDialogSteps.h"
#include "windows/UpdateSNotes.h"
#include "windows/UpdateSNotes1.h"

namespace quillora {
namespace {

constexpr const char* kListTitle = "Quillora  ARCHIVE FILE";
constexpr const char* kList = "?BROWSE:1";
const DayNumber kToday = DayFromDate(2009, 3, 17);

struct ArchivedNote {
  std::string topic;
  DayNumber reminderDate = kNoDate;
  std::string memo = "";
  DayNumber noteDate = DayFromDate(2009, 1, 2);
  std::string done = "N";
  std::string url = "";
  std::string email = "";
};

void Fill(NoteRecord& record, const ArchivedNote& note, const char* flag) {
  ClearRecord(record);
  SetFieldText(record.TOPIC, note.topic);
  SetFieldText(record.REMINDER, flag);
  record.NOTEDATE = StorageFromDay(note.noteDate);
  record.REMINDERDATE = StorageFromDay(note.reminderDate);
  SetFieldText(record.MAINMEMO, note.memo);
  SetFieldText(record.DONE, note.done);
  SetFieldText(record.URL, note.url);
  SetFieldText(record.EMAILADDRESS, note.email);
}

// Adds `notes` to the archive file through the calling thread's managers.
void SeedArchive(const std::vector<ArchivedNote>& notes) {
  RelateArchive()->RelationOpen();
  for (const ArchivedNote& n : notes) {
    Fill(Archive().record(), n, "Y");
    ASSERT_EQ(AccessArchive()->FileInsert(), Severity::None);
  }
  RelateArchive()->RelationClose();
}

// Every record of the archive file in ARC:SNOT order, read with a handle of
// the test's own.
std::vector<NoteRecord> StoredArchive() {
  std::vector<NoteRecord> out;
  NoteRecord buffer;
  ClearRecord(buffer);
  RecordFile file(ArchiveLayout(), kArchiveStoreName, reinterpret_cast<char*>(&buffer));
  if (!file.Open(open_mode::kReadOnly | open_mode::kDenyNone).ok()) return out;
  RecordView view(file);
  if (!view.SetOrder(archive_key::kSnot).ok()) return out;
  view.SetToFirst();
  while (view.Next().ok()) out.push_back(buffer);
  return out;
}

std::vector<std::string> StoredTopics() {
  std::vector<std::string> out;
  for (const NoteRecord& r : StoredArchive()) out.push_back(FieldText(r.TOPIC));
  return out;
}

class BrowseARCTest : public testing::WindowScenario {
 protected:
  void SetUp() override {
    WindowScenario::SetUp();
    ASSERT_TRUE(AppErrorReporter().ErrorInit().ok());
    SetThreadLifecycle(&threads);
    AddProcedureModuleThreadEnd(&BrowseARCProcedureModuleThreadEnd);
    services.Install({.clock = &clock});
  }
  void TearDown() override {
    WindowScenario::TearDown();
    SetThreadLifecycle(nullptr);
  }

  // Thread 1 adds `notes` to the archive, then starts `lists` archive lists,
  // each on a thread of its own, as "View Archive" does, then runs `more`.
  void Open(const std::vector<ArchivedNote>& notes, int lists = 1, std::function<void()> more = {}) {
    Start([=] {
      CreateFileManagers();
      SeedArchive(notes);
      for (int i = 0; i < lists; ++i) StartThread(BrowseARC, 25000);
      if (more) more();
    });
    list = display.WindowTitled(kListTitle);
    ASSERT_NE(list, 0);
  }

  std::vector<std::string> Column(int window, std::size_t column) {
    std::vector<std::string> out;
    for (const auto& row : display.Rows(window, kList)) out.push_back(row.size() > column ? row[column] : "");
    return out;
  }
  std::vector<std::string> Topics(int window) { return Column(window, 2); }
  std::vector<std::string> Topics() { return Topics(list); }
  int Selected(int window) { return FindControl(*display.View(window), 2)->selected; }
  std::string Highlighted(int window) {
    std::vector<std::string> t = Topics(window);
    int s = Selected(window);
    return s >= 1 && s <= static_cast<int>(t.size()) ? t[static_cast<std::size_t>(s - 1)] : "";
  }
  bool Disabled(int window, int control) { return FindControl(*display.View(window), control)->disabled; }
  std::vector<std::string> Captions() {
    std::vector<std::string> out;
    for (const auto& m : display.Messages()) out.push_back(m.request.caption);
    return out;
  }
  void CloseList(int window) {
    ASSERT_TRUE(display.Press(window, "?CLOSE"));
    Idle();
  }

  testing::ScopedWorkingDir workDir;
  ProgramThreads threads;
  FixedClock clock{kToday};
  int list = 0;
};

using Strings = std::vector<std::string>;

const std::vector<ArchivedNote> kMixed = {
    {"zulu", DayFromDate(2009, 3, 1)}, {"beta"}, {"Mango", DayFromDate(2009, 2, 1)},
    {"Apple", DayFromDate(2009, 3, 1)}, {"alpha"},
};

TEST_F(BrowseARCTest, ListsNotesWithoutReminderFirstThenByDateThenTopicIgnoringCase) {
  Open(kMixed);
  EXPECT_EQ(Topics(), (Strings{"alpha", "beta", "Mango", "Apple", "zulu"}));
  // No reminder date shows blank; the others show their date.
  Strings reminders = Column(list, 0);
  ASSERT_EQ(reminders.size(), 5u);
  EXPECT_EQ(reminders[0], "");
  EXPECT_EQ(reminders[1], "");
  EXPECT_NE(reminders[2], "");
  EXPECT_EQ(reminders[3], reminders[4]);
  EXPECT_EQ(Selected(list), 1);
  CloseList(list);
  ASSERT_TRUE(Ended());
}

TEST_F(BrowseARCTest, AddNewNoteStaysDisabledAndTheInsertKeyAddsNothing) {
  Open({{"only"}});
  std::optional<WindowView> v = display.View(list);
  EXPECT_EQ(v->window.icon, "~brevin.ico");
  EXPECT_TRUE(Disabled(list, 3));
  EXPECT_FALSE(Disabled(list, 4));
  EXPECT_TRUE(FindControl(*v, 8)->hidden);  // Select, while not selecting
  display.Focus(list, kList);
  display.PressKey(list, 0x2D);  // Insert
  Idle();
  EXPECT_EQ(display.OpenWindows(), std::vector<int>{list});
  EXPECT_TRUE(Disabled(list, 3));
  EXPECT_EQ(StoredTopics(), Strings{"only"});
  CloseList(list);
  ASSERT_TRUE(Ended());
}

TEST_F(BrowseARCTest, EmptyArchiveLeavesOnlyFindHelpAndCloseActive) {
  Open({});
  EXPECT_TRUE(Topics().empty());
  for (int control : {1, 3, 4, 5}) EXPECT_TRUE(Disabled(list, control)) << control;
  for (int control : {9, 10, 11}) EXPECT_FALSE(Disabled(list, control)) << control;
  CloseList(list);
  ASSERT_TRUE(Ended());
}

// Every archived note holds "Y" in the locator's field: "y" steps down one
// row, a letter before "Y" finds the first note and one after it the end.
TEST_F(BrowseARCTest, TypingYStepsDownAFindsTheFirstAndZTheLast) {
  Open(kMixed);
  display.Focus(list, kList);
  struct Step {
    int key;
    std::string highlighted;
  } steps[] = {{'Y', "beta"}, {'Y', "Mango"}, {'A', "alpha"}, {'Z', "zulu"}, {'Y', "zulu"}};
  for (const Step& s : steps) {
    ASSERT_TRUE(display.PressKey(list, s.key)) << static_cast<char>(s.key);
    Idle();
    EXPECT_EQ(Highlighted(list), s.highlighted) << static_cast<char>(s.key);
  }
  EXPECT_EQ(Topics().size(), 5u);
  CloseList(list);
  ASSERT_TRUE(Ended());
}

TEST_F(BrowseARCTest, TwoListsOnTwoThreadsKeepTheirOwnPositions) {
  Open(kMixed, 2);
  std::vector<int> open = display.OpenWindows();
  ASSERT_EQ(open.size(), 2u);
  const int first = open[0], second = open[1];
  EXPECT_NE(display.View(first)->window.thread, display.View(second)->window.thread);
  display.ChooseRow(first, kList, 4);
  Idle();
  display.Focus(second, kList);
  display.PressKey(second, 'Y');
  Idle();
  EXPECT_EQ(Highlighted(first), "Apple");
  EXPECT_EQ(Highlighted(second), "beta");
  // The form opened from the first list runs on its thread and shows its note.
  ASSERT_TRUE(display.Press(first, "?CHANGE:3"));
  Idle();
  int form = display.WindowTitled("Changing a Notes Record");
  ASSERT_NE(form, 0);
  EXPECT_EQ(display.View(form)->window.thread, display.View(first)->window.thread);
  EXPECT_EQ(display.Text(form, "?ARC:TOPIC"), "Apple");
  // The second list stays usable meanwhile.
  display.Scroll(second, kList, EventCode::ScrollDown);
  Idle();
  EXPECT_EQ(Highlighted(second), "Mango");
  ASSERT_TRUE(display.Press(form, "?CANCEL"));
  Idle();
  EXPECT_EQ(Highlighted(first), "Apple");
  CloseList(first);
  EXPECT_TRUE(display.IsOpen(second));
  EXPECT_EQ(Highlighted(second), "Mango");
  CloseList(second);
  ASSERT_TRUE(Ended());
}

// The main list's six query items, as it saves them in the shared family.
void SaveMainListQuery(const std::string& name) {
  QueryDialog dialog;
  QueryByExample main;
  main.QueryInit(&dialog, &AppSettings(), &AppErrorReporter(), "Main");
  main.QueryDefineField("UPPER(sno:REMINDERDATE)", "4: Reminder Date", "@D1B", true);
  main.QueryDefineField("UPPER(sno:MAINMEMO)", "3: Memo Body", "@s60", true);
  main.QueryDefineField("UPPER(sno:NOTEDATE)", "2: Note Date", "@D1B", true);
  main.QueryDefineField("UPPER(sno:TOPIC)", "1: Topic", "@s60", true);
  main.QueryDefineField("UPPER(sno:EmailAddress)", "5: Email Address", "@s60", true);
  main.QueryDefineField("UPPER(sno:URL)", "6: Web Address", "@s60", true);
  main.QuerySetCriteria({{"1: Topic", "Contains", "a", "S60"}});
  main.QuerySave(name);
}

TEST_F(BrowseARCTest, MainListQueryLoadedHereWarnsSixTimesAndLeavesNoLimits) {
  SaveMainListQuery("Mains");
  Open(kMixed);
  // First narrow this list with a query of its own.
  int dialog = testing::OpenQueryDialog(display, list);
  ASSERT_NE(dialog, 0);
  ASSERT_TRUE(testing::AddCriterion(display, dialog, "Contains", "LU"));
  ASSERT_TRUE(display.Press(dialog, "?OK"));
  Idle();
  EXPECT_EQ(Topics(), Strings{"zulu"});

  // The main list's query is listed here; loading it drops each of its lines.
  dialog = testing::OpenQueryDialog(display, list, "");
  ASSERT_NE(dialog, 0);
  EXPECT_EQ(display.Rows(dialog, "?SAVEDLIST"), (std::vector<Strings>{{"Mains"}}));
  EXPECT_EQ(display.Rows(dialog, "?CRITERIA").size(), 1u);  // this window's last query is still set
  ASSERT_TRUE(display.Type(dialog, "?QUERYNAME", "Mains"));
  Idle();
  for (int i = 0; i < 6; ++i) display.AnswerNextMessage(Button::Ok);
  ASSERT_TRUE(display.Press(dialog, "?LOAD"));
  Idle();
  auto messages = display.Messages();
  ASSERT_EQ(messages.size(), 6u);
  for (const auto& m : messages) EXPECT_EQ(m.request.caption, "Unsupported QBE Column");
  EXPECT_EQ(messages[3].request.text,
            "The saved QBE column, UPPER(SNO:TOPIC) is not supported. It will be dropped from the query.");
  EXPECT_TRUE(display.Rows(dialog, "?CRITERIA").empty());
  ASSERT_TRUE(display.Press(dialog, "?OK"));
  Idle();
  EXPECT_EQ(Topics(), (Strings{"alpha", "beta", "Mango", "Apple", "zulu"}));
  CloseList(list);
  ASSERT_TRUE(Ended());
}

// A date criterion is typed as the list shows its dates, and finds the
// archived notes of those days, for either date item and each operator that
// bounds a range: the date is compared as a date, not taken as text.
TEST_F(BrowseARCTest, DateCriteriaFindTheArchivedNotesOfTheDaysTyped) {
  const DayNumber feb1 = DayFromDate(2009, 2, 1), mar1 = DayFromDate(2009, 3, 1), mar2 = DayFromDate(2009, 3, 2),
                  apr1 = DayFromDate(2009, 4, 1);
  std::vector<ArchivedNote> notes = {{.topic = "early"}, {.topic = "first"}, {.topic = "second"}, {.topic = "late"}};
  const DayNumber days[] = {feb1, mar1, mar2, apr1};
  for (std::size_t i = 0; i < notes.size(); ++i) notes[i].noteDate = notes[i].reminderDate = days[i];
  Open(notes);
  const Strings all = {"early", "first", "second", "late"};
  ASSERT_EQ(Topics(), all);
  // The dates as the list shows them, in its order.
  const Strings shown = Column(list, 1);
  ASSERT_EQ(shown.size(), 4u);
  struct Row {
    const char* field;
    std::vector<std::pair<const char*, std::string>> criteria;  // operator, value
    Strings found;
  };
  const std::vector<Row> rows = {
      {"Note Date", {{">=", shown[1]}, {"<=", shown[2]}}, {"first", "second"}},
      {"Note Date", {{"=", shown[3]}}, {"late"}},
      {"Note Date", {{"NOT =", shown[0]}}, {"first", "second", "late"}},
      {"Reminder Date", {{">=", shown[2]}}, {"second", "late"}},
      {"Reminder Date", {{"<=", shown[1]}}, {"early", "first"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.field) + " " + row.criteria.front().first + " " + row.criteria.front().second);
    int dialog = testing::OpenQueryDialog(display, list);
    ASSERT_NE(dialog, 0);
    ASSERT_TRUE(display.Press(dialog, "?CLEAR"));
    Idle();
    ASSERT_EQ(Topics(), all);
    dialog = testing::OpenQueryDialog(display, list);
    ASSERT_NE(dialog, 0);
    for (const auto& [op, value] : row.criteria) ASSERT_TRUE(testing::AddCriterion(display, dialog, op, value, row.field));
    ASSERT_TRUE(display.Press(dialog, "?OK"));
    Idle();
    EXPECT_EQ(Captions(), Strings{}) << "no message";
    EXPECT_EQ(Topics(), row.found);
    display.ClearMessages();
  }
  CloseList(list);
  ASSERT_TRUE(Ended());
}

TEST_F(BrowseARCTest, ChangeWritesTheNoteKeepsTheFieldsWithoutControlsAndResorts) {
  Open({{"alpha", kNoDate, "memo a", DayFromDate(2009, 1, 5), "Y", "http://a.example", "a@example.com"},
        {"beta", DayFromDate(2009, 2, 1)}});
  display.ChooseRow(list, kList, 1);
  ASSERT_TRUE(display.Press(list, "?CHANGE:3"));
  Idle();
  int form = display.WindowTitled("Changing a Notes Record");
  ASSERT_NE(form, 0);
  EXPECT_EQ(display.Text(form, "?ARC:MAINMEMO"), "memo a");
  ASSERT_TRUE(display.Type(form, "?ARC:TOPIC", "omega"));
  ASSERT_TRUE(display.Type(form, "?ARC:NOTEDATE", ""));  // cleared: OK stores today
  ASSERT_TRUE(display.Press(form, "?OK"));
  Idle();
  EXPECT_FALSE(display.IsOpen(form));
  EXPECT_TRUE(display.Messages().empty());
  // Still without a reminder date, so first; the list shows the new topic.
  EXPECT_EQ(Topics(), (Strings{"omega", "beta"}));
  EXPECT_EQ(Highlighted(list), "omega");
  CloseList(list);
  ASSERT_TRUE(Ended());
  std::vector<NoteRecord> stored = StoredArchive();
  ASSERT_EQ(stored.size(), 2u);
  const NoteRecord& r = stored[0];
  EXPECT_EQ(FieldText(r.TOPIC), "omega");
  EXPECT_EQ(DayFromStorage(r.NOTEDATE), kToday);
  EXPECT_EQ(FieldText(r.MAINMEMO), "memo a");
  EXPECT_EQ(FieldText(r.REMINDER), "Y");
  EXPECT_EQ(FieldText(r.DONE), "Y");
  EXPECT_EQ(FieldText(r.URL), "http://a.example");
  EXPECT_EQ(FieldText(r.EMAILADDRESS), "a@example.com");
}

TEST_F(BrowseARCTest, RecallKeyPutsBackTheTopicAsTheLastCompletionLeftIt) {
  Open({{"alpha"}, {"beta"}});
  ASSERT_TRUE(display.Press(list, "?CHANGE:3"));
  Idle();
  int form = display.WindowTitled("Changing a Notes Record");
  // Before any completion on this thread the recall copy is blank.
  display.Focus(form, "?ARC:TOPIC");
  ASSERT_TRUE(display.PressKey(form, KeyCode::Recall));
  Idle();
  EXPECT_EQ(display.Text(form, "?ARC:TOPIC"), "");
  ASSERT_TRUE(display.Type(form, "?ARC:TOPIC", "gamma"));
  ASSERT_TRUE(display.Press(form, "?OK"));
  Idle();
  display.ChooseRow(list, kList, 1);
  ASSERT_TRUE(display.Press(list, "?CHANGE:3"));
  Idle();
  form = display.WindowTitled("Changing a Notes Record");
  EXPECT_EQ(display.Text(form, "?ARC:TOPIC"), "beta");
  display.Focus(form, "?ARC:TOPIC");
  ASSERT_TRUE(display.PressKey(form, KeyCode::Recall));
  Idle();
  EXPECT_EQ(display.Text(form, "?ARC:TOPIC"), "gamma");
  display.AnswerNextMessage(Button::No);  // "Save Record"
  ASSERT_TRUE(display.Press(form, "?CANCEL"));
  Idle();
  CloseList(list);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(StoredTopics(), (Strings{"beta", "gamma"}));
}

TEST_F(BrowseARCTest, DeleteAsksFirstAndShowsNoForm) {
  Open({{"alpha"}, {"beta"}, {"gamma"}});
  display.ChooseRow(list, kList, 2);
  struct Case {
    int answer;
    Strings left;
  } cases[] = {{Button::No, {"alpha", "beta", "gamma"}}, {Button::Yes, {"alpha", "gamma"}}};
  for (const Case& c : cases) {
    display.ClearMessages();
    display.AnswerNextMessage(c.answer);
    ASSERT_TRUE(display.Press(list, "?DELETE:3"));
    Idle();
    EXPECT_EQ(Captions(), Strings{"Confirm Delete"});
    EXPECT_EQ(display.OpenWindows(), std::vector<int>{list});
    EXPECT_EQ(Topics(), c.left);
    EXPECT_EQ(StoredTopics(), c.left);
  }
  EXPECT_EQ(Highlighted(list), "gamma");
  CloseList(list);
  ASSERT_TRUE(Ended());
}

TEST_F(BrowseARCTest, InsertRequestIsRefusedWithFormCannotInsertAndWritesNothing) {
  std::atomic<Response> response{Response::None};
  display.AnswerNextMessage(Button::Ok);
  Start([&] {
    CreateFileManagers();
    SeedArchive({{"kept"}});
    ClearRecord(Archive().record());
    SetFieldText(Archive().record().TOPIC, "intruder");
    response = UpdateSNotes1Core(Request::Insert);
  });
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Cancelled);
  auto messages = display.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].request.caption, "Invalid Request");
  EXPECT_EQ(messages[0].request.text, "This form cannot be used to insert a record");
  EXPECT_TRUE(display.OpenWindows().empty());
  EXPECT_EQ(StoredTopics(), Strings{"kept"});
}

// The note form on thread 1 archives a note while an archive list is open on
// its own thread: both have the archive file open, neither is refused.
TEST_F(BrowseARCTest, NoteArchivedOnThread1AppearsInAnOpenListOnItsNextRefill) {
  std::atomic<Response> response{Response::None};
  Open({{"older"}}, 1, [&] {
    RelateSnotes()->RelationOpen();
    Fill(Snotes().record(), {"fresh idea"}, "N");
    ASSERT_EQ(AccessSnotes()->FileInsert(), Severity::None);
    response = UpdateSNotesCore(Request::Change);
    RelateSnotes()->RelationClose();
  });
  int noteForm = display.WindowTitled("Changing a Notes Record");
  ASSERT_NE(noteForm, 0);
  EXPECT_EQ(Topics(), Strings{"older"});
  ASSERT_TRUE(display.Press(noteForm, "?SNO:REMINDER"));
  ASSERT_TRUE(display.Press(noteForm, "?OK"));
  Idle();
  EXPECT_FALSE(display.IsOpen(noteForm));
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Topics(), Strings{"older"});  // not refilled yet
  display.Scroll(list, kList, EventCode::ScrollTop);
  Idle();
  EXPECT_EQ(Topics(), (Strings{"fresh idea", "older"}));
  EXPECT_TRUE(display.Messages().empty());  // no "Access Denied"
  CloseList(list);
  ASSERT_TRUE(Ended());
}

TEST_F(BrowseARCTest, HelpButtonShowsTheWindowTopicAndGeometryIsKept) {
  RecordingHelpViewer viewer;
  testing::ScopedServices viewerInstalled({.helpViewer = &viewer});
  Open({{"alpha"}});
  ASSERT_TRUE(display.Press(list, "?HELP"));
  Idle();
  ASSERT_FALSE(viewer.Requests().empty());
  EXPECT_EQ(viewer.Requests().back().path, "notes.chm::/BrowseNotes.htm");
  ASSERT_TRUE(display.Move(list, 40, 30));
  ASSERT_TRUE(display.Resize(list, 400, 300));
  Idle();
  CloseList(list);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(AppSettings().SettingsFetch("BrowseARC", "XPos", ""), "40");
  EXPECT_EQ(AppSettings().SettingsFetch("BrowseARC", "Width", ""), "400");

  Open({});
  WindowGeometry g = display.Geometry(list);
  EXPECT_EQ(g.x, 40);
  EXPECT_EQ(g.width, 400);
  EXPECT_EQ(g.height, 300);
  CloseList(list);
  ASSERT_TRUE(Ended());
}

}  // namespace
}  // namespace quillora
