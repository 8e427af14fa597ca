// Scenarios of a list window over a notes-like file, driven as the user
// would through the scripted display.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <ostream>

#include "framework/BrowseManager.h"
#include "framework/EntryKeyLocator.h"
#include "framework/ErrorReporter.h"
#include "framework/FileManager.h"
#include "framework/KeyScale.h"
#include "framework/QueryDialog.h"
#include "framework/RelationManager.h"
#include "framework/WindowController.h"
#include "framework/WindowScenario.h"
#include "platform/base/Text.h"
#include "platform/event/KeyCode.h"
#include "platform/expr/NameTable.h"
#include "platform/store/RecordFields.h"
#include "platform/store/RecordView.h"
#include "platform/thread/ThreadContext.h"
#include "platform/ui/WindowBuilder.h"
#include "support/CodePrinters.h"
#include "support/doubles/QueryDialogSteps.h"

namespace quillora {
namespace {

constexpr const char* kWindow = R"(window
  title "Test List"
  size 200 160
control 1 sheet "?SHEET"
  at 2 2 196 120
control 2 tab "?TAB:ALL"
  on 1
  text "All"
control 3 tab "?TAB:OPEN"
  on 1
  text "Open"
control 4 entry "?LOCATE"
  at 2 124 60 10
control 5 list "?LIST"
  at 4 20 190 60
  vscroll
  column 60 left 0 "Topic" left "@s20"
  column 20 left 0 "Done" left "@s1"
control 6 button "?INSERT"
  at 2 140 40 14
  text "&Insert"
control 7 button "?CHANGE"
  at 44 140 40 14
  text "&Change"
control 8 button "?DELETE"
  at 86 140 40 14
  text "&Delete"
control 9 button "?QUERY"
  at 128 140 40 14
  text "&Query"
)";

// The file: a topic, a done flag; keys by topic and by done flag.
struct NotesFile {
  NotesFile() : layout("notes") {
    topic = layout.AddText("TOPIC", 20);
    done = layout.AddChar("DONE");
    byTopic = layout.AddKey("MAINKEY", {topic});
    byDone = layout.AddKey("DONYET", {done, topic});
  }
  RecordLayout layout;
  std::size_t topic, done, byTopic, byDone;
};

NotesFile& Notes() {
  static NotesFile notes;
  return notes;
}

// The file's manager on the window's thread, set up as a program's are.
class NotesFileManager : public FileManager {
 public:
  explicit NotesFileManager(RecordFile& file) : file_(file) {}
  void Init() override {
    SetRecordBuffer(file_.buffer(), Notes().layout.recordSize());
    SetFileName("Notes");
    SetFieldPrefix("SNO");
    FileSetErrorReporter(AppErrorReporter());
    SetFile(&file_);
    FileInit();
  }
  Severity EnsureOpen(std::uint8_t useType) override {
    if (useType == UseSetUpOnly && !IsSetUp()) {
      FileInitWithFile(file_, AppErrorReporter());
      FileDescribeKey(Notes().byTopic, "sno:mainkey", false);
      FileDescribeKey(Notes().byDone, "sno:donyet", false);
    }
    if (useType != UseSetUpOnly) EnsureOpen(UseSetUpOnly);
    return FileEnsureOpen(useType);
  }

 private:
  RecordFile& file_;
};

// What the window's form does for a request: edits the record buffer through
// the file handle and answers with a response. It runs as a procedure of
// its own that opens the file through the relation manager, so its close
// puts the list's buffer and file position back, as a program's forms do.
using FormAction = std::function<Response(Request request, RecordFile& file)>;

class TestListWindow : public WindowController {
 public:
  TestListWindow(Window& w, RecordFile& file, RelationManager& relation, FormAction form)
      : WindowController(w), file_(file), relation_(relation), view_(file), form_(std::move(form)) {}

  Severity WindowInit() override {
    if (Severity r = InitBegin("TestList", 5); r != Severity::None) return r;
    if (relation_.RelationOpen() != Severity::None) return Severity::Fatal;
    SetFilesOpened(true);
    const NotesFile& n = Notes();
    scope_.Add("SNO:TOPIC", ExprFieldKind::Text, [this, &n] { return ExprValue::Text(ReadText(file_.buffer(), n.layout.fields()[n.topic])); });
    scope_.Add("SNO:DONE", ExprFieldKind::Text, [this, &n] { return ExprValue::Text(ReadText(file_.buffer(), n.layout.fields()[n.done])); });
    browse_.SetFormButtons(6, 7, 8);
    browse_.SetFormItemsInPopup(true);
    browse_.SetPopupShown(true);
    browse_.BrowseInit(5, view_, file_, scope_, *this);
    InitOpen(false);
    step_.KeyScaleInit(KeyScaleUpper);
    browse_.BrowseDefineOrder(&step_, n.byTopic);
    browse_.BrowseAttachLocator(locator_, 4);
    browse_.BrowseDefineOrder(nullptr, n.byDone);
    browse_.ViewSetFilter("sno:done = 'N'");
    browse_.ViewAppendOrder("sno:topic");
    browse_.BrowseMapColumn(n.topic, 1);
    browse_.BrowseMapColumn(n.done, 2);
    browse_.SetFormProcedure(1);
    query_.QueryInit(&dialog_, &AppSettings(), &AppErrorReporter(), "Main");
    query_.QueryDefineField("UPPER(sno:TOPIC)", "Topic", "@s20", true);
    browse_.SetQuery(9, query_);
    WindowArmKeys();
    return Severity::None;
  }
  Severity WindowShutdown() override {
    if (Severity r = ShutdownBegin(); r != Severity::None) return r;
    if (FilesOpened()) relation_.RelationClose();
    ShutdownEnd();
    return Severity::None;
  }
  Response WindowRunChild(std::uint16_t, Request request) override {
    AppErrorReporter().ErrorTrackProcedure("TestForm");
    Response response = Response::Cancelled;
    if (relation_.RelationOpen() == Severity::None) response = form_(request, file_);
    relation_.RelationClose();
    AppErrorReporter().ErrorTrackProcedure();
    return response;
  }

  class Browse : public BrowseManager {
   public:
    void BrowseReapplyOrder(bool force) override {
      const ControlView* sheet = OwnerWindow()->Control(1);
      BrowseSelectOrder(sheet && sheet->selected == 3 ? 2 : 1, force);
    }
  };

 private:
  RecordFile& file_;
  RelationManager& relation_;
  RecordView view_;
  NameTable scope_;
  Browse browse_;
  KeyScale step_;
  EntryKeyLocator locator_;
  QueryByExample query_;
  QueryDialog dialog_;
  FormAction form_;
};

class BrowseListWindow : public testing::WindowScenario {
 protected:
  void SetUp() override {
    WindowScenario::SetUp();
    path = dir.File("notes.db");
    buffer.assign(Notes().layout.recordSize(), ' ');
    writer = std::make_unique<RecordFile>(Notes().layout, path, buffer.data());
    ASSERT_TRUE(writer->Create().ok());
    ASSERT_TRUE(writer->Open(open_mode::kReadWrite | open_mode::kDenyNone).ok());
  }
  void Add(const std::string& topic, const std::string& done = "N") {
    WriteText(buffer.data(), Notes().layout.fields()[Notes().topic], topic);
    WriteText(buffer.data(), Notes().layout.fields()[Notes().done], done);
    ASSERT_TRUE(writer->Add().ok());
  }
  void TearDown() override {
    if (win != 0) display.PressCloseBox(win);
    WindowScenario::TearDown();
  }
  // Runs the window; its list shows five rows.
  void Run() {
    Start([this] {
      ASSERT_TRUE(AppErrorReporter().ErrorInit().ok());
      std::string buf(Notes().layout.recordSize(), ' ');
      RecordFile file(Notes().layout, path, buf.data());
      NotesFileManager access(file);
      access.Init();
      RelationManager relation;
      relation.RelationInit(access, false);
      std::unique_ptr<Window> w = std::move(BuildWindowFromText(kWindow, "testlist").value());
      {
        TestListWindow controller(*w, file, relation, form);
        controller.WindowRun(Request::None);
      }
      w->Close();
      relation.Shutdown();
      access.Shutdown();
    });
    win = display.WindowTitled("Test List");
    ASSERT_NE(win, 0);
  }
  std::vector<std::string> Topics() {
    std::vector<std::string> t;
    for (const auto& row : display.Rows(win, "?LIST")) t.push_back(row.empty() ? "" : row[0]);
    return t;
  }
  int Selected() { return FindControl(*display.View(win), 5)->selected; }
  bool Disabled(int control) { return FindControl(*display.View(win), control)->disabled; }
  int Thumb() { return FindControl(*display.View(win), 5)->thumb; }

  std::string path;
  std::string buffer;
  std::unique_ptr<RecordFile> writer;
  FormAction form = [](Request, RecordFile&) { return Response::Cancelled; };
  int win = 0;
};

TEST_F(BrowseListWindow, EmptyOrderDisablesCommandsButInsertStillWorks) {
  form = [](Request request, RecordFile& file) {
    if (request != Request::Insert) return Response::Cancelled;
    WriteText(file.buffer(), Notes().layout.fields()[Notes().topic], "FIRST");
    WriteText(file.buffer(), Notes().layout.fields()[Notes().done], "N");
    return file.Add().ok() ? Response::Completed : Response::Cancelled;
  };
  Run();
  EXPECT_TRUE(Topics().empty());
  EXPECT_TRUE(Disabled(7));
  EXPECT_TRUE(Disabled(8));
  EXPECT_FALSE(Disabled(6));
  display.Focus(win, "?LIST");
  ASSERT_TRUE(display.PressKey(win, BrowseKey::Insert));
  Idle();
  EXPECT_EQ(Topics(), std::vector<std::string>{"FIRST"});
  EXPECT_EQ(Selected(), 1);
  EXPECT_FALSE(Disabled(7));
}

TEST_F(BrowseListWindow, FewerRecordsThanRowsShowAllAndScrollingReadsNothing) {
  Add("B");
  Add("A");
  Add("C");
  Run();
  EXPECT_EQ(Topics(), (std::vector<std::string>{"A", "B", "C"}));
  display.ChooseRow(win, "?LIST", 3);
  display.Scroll(win, "?LIST", EventCode::ScrollDown);
  Idle();
  EXPECT_EQ(Topics(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Selected(), 3);
}

TEST_F(BrowseListWindow, PagingKeepsOnlyTheShownRowsAndThumbDragFindsTheMiddle) {
  for (char c = 'A'; c <= 'Z'; ++c) Add(std::string(2, c));
  Run();
  EXPECT_EQ(Topics(), (std::vector<std::string>{"AA", "BB", "CC", "DD", "EE"}));
  display.Scroll(win, "?LIST", EventCode::PageDown);
  Idle();
  EXPECT_EQ(Topics(), (std::vector<std::string>{"FF", "GG", "HH", "II", "JJ"}));
  display.Scroll(win, "?LIST", EventCode::ScrollBottom);
  Idle();
  EXPECT_EQ(Topics().back(), "ZZ");
  EXPECT_EQ(Selected(), 5);
  EXPECT_EQ(Thumb(), 100);
  display.Scroll(win, "?LIST", EventCode::ScrollDrag, 50);
  Idle();
  std::string highlighted = Topics()[static_cast<std::size_t>(Selected() - 1)];
  EXPECT_GE(highlighted, "LL");
  EXPECT_LE(highlighted, "NN");
  EXPECT_EQ(Topics().size(), 5u);
}

// The step object reads letters only: keys that differ only in digits all
// estimate to its first position. Whichever way the list reaches an end of
// its order, with the highlight on that end's row, the thumb shows that end,
// not the estimate.
TEST_F(BrowseListWindow, TheThumbShowsTheEndReachedWhenTheKeysDifferOnlyInDigits) {
  for (int i = 1; i <= 12; ++i) Add(std::string("N") + (i < 10 ? "0" : "") + std::to_string(i));
  Run();
  struct Way {
    const char* name;
    std::vector<std::pair<int, std::int64_t>> scrolls;  // event, data; each repeated as listed
    int thumb;
  };
  const std::vector<Way> ways = {
      {"scroll bottom (Ctrl+End)", {{EventCode::ScrollBottom, 0}}, 100},
      {"thumb dragged to the bottom", {{EventCode::ScrollDrag, 100}}, 100},
      {"page down to the end", {{EventCode::PageDown, 0}, {EventCode::PageDown, 0}, {EventCode::PageDown, 0}}, 100},
      {"line down past the last row",
       std::vector<std::pair<int, std::int64_t>>(12, {EventCode::ScrollDown, 0}), 100},
      {"scroll top (Ctrl+Home)", {{EventCode::ScrollBottom, 0}, {EventCode::ScrollTop, 0}}, 0},
      {"thumb dragged to the top", {{EventCode::ScrollBottom, 0}, {EventCode::ScrollDrag, 0}}, 0},
      {"page up to the beginning",
       {{EventCode::ScrollBottom, 0}, {EventCode::PageUp, 0}, {EventCode::PageUp, 0}, {EventCode::PageUp, 0}}, 0},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    display.Scroll(win, "?LIST", EventCode::ScrollTop);
    Idle();
    for (const auto& [event, data] : way.scrolls) {
      display.Scroll(win, "?LIST", event, data);
      Idle();
    }
    const std::vector<std::string> topics = Topics();
    ASSERT_EQ(topics.size(), 5u);
    const bool atEnd = way.thumb == 100;
    EXPECT_EQ(topics[static_cast<std::size_t>(Selected() - 1)], atEnd ? "N12" : "N01");
    EXPECT_EQ(Thumb(), way.thumb);
  }
}

TEST_F(BrowseListWindow, EntryLocatorTypedBThenRPositionsOnBr) {
  for (const char* t : {"APPLE", "BANANA", "BREAD", "BROTH", "CAKE", "DATES", "EGGS"}) Add(t);
  Run();
  display.Focus(win, "?LIST");
  display.PressKey(win, 'B');
  Idle();
  EXPECT_EQ(Topics()[static_cast<std::size_t>(Selected() - 1)], "BANANA");
  display.PressKey(win, 'R');
  Idle();
  EXPECT_EQ(Topics()[static_cast<std::size_t>(Selected() - 1)], "BREAD");
  EXPECT_EQ(display.Text(win, "?LOCATE"), "br");
  display.Scroll(win, "?LIST", EventCode::ScrollDown);
  Idle();
  EXPECT_EQ(display.Text(win, "?LOCATE"), "");
}

// Up and Down move the highlight as the scroll events do, within the rows
// shown too: the typed text starts afresh, so "br", Down, "x" finds the
// first topic from "X", not "BRX".
TEST_F(BrowseListWindow, UpAndDownEmptyTheTypedLocatorText) {
  for (const char* t : {"APPLE", "BANANA", "BREAD", "BROTH", "CAKE", "DATES", "EGGS", "XRAY", "YAK"}) Add(t);
  Run();
  struct Case {
    int key;
    const char* passed;  // highlighted after the key, inside the rows shown
  } cases[] = {{KeyCode::Down, "BROTH"}, {KeyCode::Up, "BANANA"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passed);
    ASSERT_TRUE(display.Scroll(win, "?LIST", EventCode::ScrollTop));
    ASSERT_TRUE(display.ChooseRow(win, "?LIST", 3));
    ASSERT_TRUE(display.PressKey(win, 'B'));
    ASSERT_TRUE(display.PressKey(win, 'R'));
    Idle();
    ASSERT_EQ(display.Text(win, "?LOCATE"), "br");
    ASSERT_EQ(Topics()[static_cast<std::size_t>(Selected() - 1)], "BREAD");
    // Neither the top nor the bottom row: the key moves the highlight inside the rows.
    ASSERT_GT(Selected(), 1);
    ASSERT_LT(Selected(), static_cast<int>(Topics().size()));
    ASSERT_TRUE(display.PressKey(win, c.key));
    Idle();
    EXPECT_EQ(Topics()[static_cast<std::size_t>(Selected() - 1)], c.passed);
    EXPECT_EQ(display.Text(win, "?LOCATE"), "");
    ASSERT_TRUE(display.PressKey(win, 'X'));
    Idle();
    EXPECT_EQ(Topics()[static_cast<std::size_t>(Selected() - 1)], "XRAY");
    EXPECT_EQ(display.Text(win, "?LOCATE"), "x");
  }
}

// Enter on a highlighted row does what the default button (Change) does, as
// a double-click and Ctrl+Enter do.
TEST_F(BrowseListWindow, EnterOnARowRunsTheChange) {
  std::vector<Request> requests;
  form = [&](Request request, RecordFile&) {
    requests.push_back(request);
    return Response::Cancelled;
  };
  for (const char* t : {"APPLE", "BANANA", "CAKE"}) Add(t);
  Run();
  ASSERT_TRUE(display.ChooseRow(win, "?LIST", 2));
  ASSERT_TRUE(display.PressKey(win, KeyCode::Enter));
  Idle();
  ASSERT_TRUE(display.ChooseRow(win, "?LIST", 3, /*doubleClick=*/true));
  Idle();
  ASSERT_TRUE(display.Focus(win, "?LIST"));
  ASSERT_TRUE(display.PressKey(win, KeyCode::CtrlBit | KeyCode::Enter));
  Idle();
  EXPECT_EQ(requests, (std::vector<Request>{Request::Change, Request::Change, Request::Change}));
}

// A locator refills around the note it finds, which keeps the highlighted
// row's number where the order leaves room above and below it; nearer the
// ends of the order the rows move so that the list stays full.
struct LocatedCase {
  const char* name;
  int highlighted;   // the row highlighted before typing
  char typed;
  std::vector<std::string> rows;
  int selected;
};
std::ostream& operator<<(std::ostream& os, const LocatedCase& c) { return os << c.name; }

class LocatorRefill : public BrowseListWindow, public ::testing::WithParamInterface<LocatedCase> {};

TEST_P(LocatorRefill, KeepsTheRowNumberWhereTheOrderAllows) {
  const LocatedCase& c = GetParam();
  for (char t = 'A'; t <= 'Z'; ++t) Add(std::string(2, t));
  Run();
  ASSERT_TRUE(display.ChooseRow(win, "?LIST", c.highlighted));
  Idle();
  display.Focus(win, "?LIST");
  display.PressKey(win, c.typed);
  Idle();
  EXPECT_EQ(Topics(), c.rows);
  EXPECT_EQ(Selected(), c.selected);
  EXPECT_EQ(Topics()[static_cast<std::size_t>(Selected() - 1)], std::string(2, static_cast<char>(c.typed)));
}

INSTANTIATE_TEST_SUITE_P(
    BrowseListWindow, LocatorRefill,
    ::testing::Values(LocatedCase{"Middle", 3, 'M', {"KK", "LL", "MM", "NN", "OO"}, 3},
                      LocatedCase{"NearTheTop", 5, 'B', {"AA", "BB", "CC", "DD", "EE"}, 2},
                      LocatedCase{"NearTheEndFromTheTopRow", 1, 'Y', {"VV", "WW", "XX", "YY", "ZZ"}, 4},
                      LocatedCase{"LastFromTheFourthRow", 4, 'Z', {"VV", "WW", "XX", "YY", "ZZ"}, 5},
                      LocatedCase{"FirstFromTheLastRow", 5, 'A', {"AA", "BB", "CC", "DD", "EE"}, 1}),
    [](const ::testing::TestParamInfo<LocatedCase>& info) { return std::string(info.param.name); });

// The step object's limits are the order's first and last notes, read again
// after a refill once the file has changed: notes added past the last one, by
// another handle of this program or by another program, move the middle that
// a drag of the thumb to 50 finds (from the refill after the one that saw
// them).
class StepLimits : public BrowseListWindow, public ::testing::WithParamInterface<bool> {};

TEST_P(StepLimits, FollowNotesAddedElsewhere) {
  const bool otherProgram = GetParam();
  for (char t = 'A'; t <= 'M'; ++t) Add(std::string(2, t));
  Run();
  auto middle = [&] {
    display.Scroll(win, "?LIST", EventCode::ScrollDrag, 50);
    Idle();
    return Topics()[static_cast<std::size_t>(Selected() - 1)];
  };
  const std::string before = middle();
  EXPECT_GE(before, "FF");
  EXPECT_LE(before, "HH");
  if (otherProgram) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(writer->path().c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    for (char t = 'N'; t <= 'Z'; ++t) {
      const std::string sql = "INSERT INTO " + writer->table() + " (TOPIC, DONE) VALUES ('" + std::string(2, t) + "', 'N')";
      EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    sqlite3_close(db);
  } else {
    for (char t = 'N'; t <= 'Z'; ++t) Add(std::string(2, t));
  }
  middle();  // its refill reads the limits again
  const std::string after = middle();
  EXPECT_GE(after, "LL");
  EXPECT_LE(after, "NN");
}

INSTANTIATE_TEST_SUITE_P(BrowseListWindow, StepLimits, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "ByAnotherProgram" : "ByAnotherHandle");
                         });

TEST_F(BrowseListWindow, TypingInTheLocatorEntryStaysTheEntrysAndTheListsKeysActOnlyOnTheList) {
  Add("APPLE");
  Run();
  ASSERT_TRUE(display.Focus(win, "?LOCATE"));
  for (int key : {int('B'), int(BrowseKey::Space), int(BrowseKey::Backspace), int(BrowseKey::Delete)})
    EXPECT_FALSE(display.PressKey(win, key)) << "key " << key << " taken from the entry";
  ASSERT_TRUE(display.Focus(win, "?LIST"));
  EXPECT_TRUE(display.PressKey(win, 'B'));
  EXPECT_TRUE(display.PressKey(win, BrowseKey::Delete));
}

TEST_F(BrowseListWindow, PopupOnARightClickedRowAndOnTheContextMenuKeyActsAsItsButtons) {
  for (const char* t : {"ALPHA", "BETA", "GAMMA"}) Add(t);
  std::vector<std::string> ran;  // request and topic the form got
  form = [&ran](Request request, RecordFile& file) {
    ran.push_back(std::to_string(static_cast<int>(request)) + " " + std::string(TrimRight(ReadText(file.buffer(), Notes().layout.fields()[Notes().topic]))));
    return Response::Cancelled;
  };
  Run();
  display.AnswerNextPopup("&Change");
  ASSERT_TRUE(display.RightClickRow(win, "?LIST", 2));
  Idle();
  EXPECT_EQ(Selected(), 2) << "the row clicked is highlighted first";
  EXPECT_EQ(ran, std::vector<std::string>{"2 BETA"});
  std::vector<ScriptedDisplay::ShownPopup> popups = display.Popups();
  ASSERT_EQ(popups.size(), 1u);
  std::vector<std::string> texts;
  for (const PopupMenuEntry& e : popups[0].request.items) texts.push_back(e.separator ? "-" : e.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"&Insert", "&Change", "&Delete", "-", "&Query"}));
  EXPECT_TRUE(popups[0].request.atMouse);

  ASSERT_TRUE(display.Focus(win, "?LIST"));
  display.AnswerNextPopup("Delete");
  ASSERT_TRUE(display.PressKey(win, BrowseKey::ContextMenu));
  Idle();
  EXPECT_EQ(ran, (std::vector<std::string>{"2 BETA", "3 BETA"}));
  ASSERT_EQ(display.Popups().size(), 2u);
  EXPECT_FALSE(display.Popups()[1].request.atMouse) << "the key shows it at the list";

  ASSERT_TRUE(display.RightClickRow(win, "?LIST", 1));  // dismissed: nothing runs
  Idle();
  EXPECT_EQ(ran.size(), 2u);
  EXPECT_EQ(display.Popups().size(), 3u);
}

TEST_F(BrowseListWindow, ChangeThatLeavesTheFilterRemovesTheRowAndTabKeepsHighlight) {
  Add("ALPHA");
  Add("BETA");
  Add("GAMMA");
  form = [](Request request, RecordFile& file) {
    if (request != Request::Change) return Response::Cancelled;
    WriteText(file.buffer(), Notes().layout.fields()[Notes().done], "Y");
    return file.Put().ok() ? Response::Completed : Response::Cancelled;
  };
  Run();
  display.ChooseRow(win, "?LIST", 2);
  Idle();
  display.ChooseTab(win, "?TAB:OPEN");
  Idle();
  EXPECT_EQ(Topics(), (std::vector<std::string>{"ALPHA", "BETA", "GAMMA"}));
  EXPECT_EQ(Selected(), 2);  // BETA passes the tab's filter and stays highlighted
  display.Press(win, "?CHANGE");
  Idle();
  EXPECT_EQ(Topics(), (std::vector<std::string>{"ALPHA", "GAMMA"}));
  EXPECT_EQ(Topics()[static_cast<std::size_t>(Selected() - 1)], "GAMMA");
}

TEST_F(BrowseListWindow, InsertFailingTheFilterLeavesTheListWhereTheNoteWouldBe) {
  Add("ALPHA");
  Add("DELTA");
  form = [](Request request, RecordFile& file) {
    if (request != Request::Insert) return Response::Cancelled;
    WriteText(file.buffer(), Notes().layout.fields()[Notes().topic], "BRAVO");
    WriteText(file.buffer(), Notes().layout.fields()[Notes().done], "Y");
    return file.Add().ok() ? Response::Completed : Response::Cancelled;
  };
  Run();
  display.ChooseTab(win, "?TAB:OPEN");
  Idle();
  display.Press(win, "?INSERT");
  Idle();
  EXPECT_EQ(Topics(), (std::vector<std::string>{"ALPHA", "DELTA"}));
  EXPECT_EQ(Topics()[static_cast<std::size_t>(Selected() - 1)], "DELTA");
}

TEST_F(BrowseListWindow, DeletingTheLastAndTheOnlyRow) {
  Add("ONE");
  Add("TWO");
  form = [](Request request, RecordFile& file) {
    return request == Request::Delete && file.Delete().ok() ? Response::Completed : Response::Cancelled;
  };
  Run();
  display.ChooseRow(win, "?LIST", 2);
  display.Press(win, "?DELETE");
  Idle();
  EXPECT_EQ(Topics(), std::vector<std::string>{"ONE"});
  EXPECT_EQ(Selected(), 1);
  display.Press(win, "?DELETE");
  Idle();
  EXPECT_TRUE(Topics().empty());
  EXPECT_TRUE(Disabled(7));
  EXPECT_TRUE(Disabled(8));
}

TEST_F(BrowseListWindow, RecordDeletedElsewhereGivesChangedOrDeletedAndRefills) {
  Add("KEEP");
  Add("LOST");
  bool formRan = false;
  form = [&formRan](Request, RecordFile&) {
    formRan = true;
    return Response::Cancelled;
  };
  Run();
  display.ChooseRow(win, "?LIST", 2);
  Idle();
  // Another handle deletes the highlighted record.
  WriteText(buffer.data(), Notes().layout.fields()[Notes().topic], "LOST");
  ASSERT_TRUE(writer->Get(Notes().byTopic).ok());
  ASSERT_TRUE(writer->Delete().ok());
  display.AnswerNextMessage(Button::Ok);
  display.Press(win, "?CHANGE");
  Idle();
  auto messages = display.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].request.caption, "Record Retrieval Error");
  EXPECT_NE(messages[0].request.text.find("changed or deleted by another station"), std::string::npos);
  EXPECT_FALSE(formRan);
  EXPECT_EQ(Topics(), std::vector<std::string>{"KEEP"});
}

// The form sets the topic and done flag of the record in the buffer and
// writes it: a new record for an insert, the highlighted one for a change.
FormAction Writes(Request served, std::string topic, std::string done) {
  return [=](Request request, RecordFile& file) {
    if (request != served) return Response::Cancelled;
    WriteText(file.buffer(), Notes().layout.fields()[Notes().topic], topic);
    WriteText(file.buffer(), Notes().layout.fields()[Notes().done], done);
    Status written = request == Request::Insert ? file.Add() : file.Put();
    return written.ok() ? Response::Completed : Response::Cancelled;
  };
}

struct WrittenCase {
  const char* name;
  Request request;
  int chosenRow;  // highlighted before the form runs
  const char* topic;
  const char* done;
  std::vector<std::string> rows;  // topic and done flag of each row afterwards
  int highlighted;
};

void PrintTo(const WrittenCase& c, std::ostream* out) { *out << c.name; }

class FormWrites : public BrowseListWindow, public ::testing::WithParamInterface<WrittenCase> {
 protected:
  std::vector<std::string> RowsWithDone() {
    std::vector<std::string> out;
    for (const auto& row : display.Rows(win, "?LIST")) out.push_back(row.size() < 2 ? "?" : row[0] + " " + row[1]);
    return out;
  }
};

// B01 to B12, not done; the list shows five rows. The record the form wrote is
// highlighted wherever its order puts it, although the form's close gave the
// list its own buffer and file position back.
TEST_P(FormWrites, TheWrittenRecordIsHighlightedWhereItNowStands) {
  const WrittenCase& c = GetParam();
  for (int i = 1; i <= 12; ++i) Add((i < 10 ? "B0" : "B") + std::to_string(i));
  form = Writes(c.request, c.topic, c.done);
  Run();
  display.ChooseRow(win, "?LIST", c.chosenRow);
  Idle();
  ASSERT_TRUE(display.Press(win, c.request == Request::Insert ? "?INSERT" : "?CHANGE"));
  Idle();
  EXPECT_EQ(RowsWithDone(), c.rows);
  EXPECT_EQ(Selected(), c.highlighted);
}

INSTANTIATE_TEST_SUITE_P(
    BrowseListWindow, FormWrites,
    ::testing::Values(
        WrittenCase{"InsertSortingFirst", Request::Insert, 3, "A00", "N", {"A00 N", "B01 N", "B02 N", "B03 N", "B04 N"}, 1},
        WrittenCase{"InsertSortingLast", Request::Insert, 3, "Z99", "N", {"B09 N", "B10 N", "B11 N", "B12 N", "Z99 N"}, 5},
        WrittenCase{"InsertInTheMiddleOfAPage", Request::Insert, 3, "B03X", "N",
                    {"B02 N", "B03 N", "B03X N", "B04 N", "B05 N"}, 3},
        // Equal key values: the new record, not its twin, is highlighted.
        WrittenCase{"InsertWithTheKeyOfAnother", Request::Insert, 3, "B03", "Y",
                    {"B02 N", "B03 N", "B03 Y", "B04 N", "B05 N"}, 3},
        WrittenCase{"ChangeMovingDownTheOrder", Request::Change, 2, "B10X", "N",
                    {"B09 N", "B10 N", "B10X N", "B11 N", "B12 N"}, 3},
        WrittenCase{"ChangeMovingUpTheOrder", Request::Change, 4, "A00", "N", {"A00 N", "B01 N", "B02 N", "B03 N", "B05 N"}, 1},
        WrittenCase{"ChangeKeepingItsPlace", Request::Change, 2, "B02", "Y", {"B01 N", "B02 Y", "B03 N", "B04 N", "B05 N"}, 2}),
    [](const ::testing::TestParamInfo<WrittenCase>& info) { return std::string(info.param.name); });

// On the Open tab (done = N), a change that marks the highlighted note done
// takes its row out; the list stays where it was, the next note highlighted.
TEST_F(BrowseListWindow, ChangeLeavingTheFilterKeepsTheListNearItsPlace) {
  for (int i = 1; i <= 12; ++i) Add((i < 10 ? "B0" : "B") + std::to_string(i));
  form = Writes(Request::Change, "B07", "Y");
  Run();
  display.ChooseTab(win, "?TAB:OPEN");
  Idle();
  display.Scroll(win, "?LIST", EventCode::PageDown);
  Idle();
  ASSERT_EQ(Topics(), (std::vector<std::string>{"B06", "B07", "B08", "B09", "B10"}));
  display.ChooseRow(win, "?LIST", 2);
  Idle();
  ASSERT_TRUE(display.Press(win, "?CHANGE"));
  Idle();
  EXPECT_EQ(Topics(), (std::vector<std::string>{"B06", "B08", "B09", "B10", "B11"}));
  EXPECT_EQ(Selected(), 2);
}

// A cancelled form that edited the buffer and read another record leaves
// the list and its highlight as they were.
TEST_F(BrowseListWindow, CancelledFormKeepsTheHighlight) {
  for (int i = 1; i <= 12; ++i) Add((i < 10 ? "B0" : "B") + std::to_string(i));
  form = [](Request, RecordFile& file) {
    WriteText(file.buffer(), Notes().layout.fields()[Notes().topic], "B12");
    EXPECT_TRUE(file.Get(Notes().byTopic).ok());
    WriteText(file.buffer(), Notes().layout.fields()[Notes().topic], "A00");
    return Response::Cancelled;
  };
  Run();
  display.Scroll(win, "?LIST", EventCode::PageDown);
  Idle();
  display.ChooseRow(win, "?LIST", 4);
  Idle();
  for (const char* command : {"?INSERT", "?CHANGE"}) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(display.Press(win, command));
    Idle();
    EXPECT_EQ(Topics(), (std::vector<std::string>{"B06", "B07", "B08", "B09", "B10"}));
    EXPECT_EQ(Selected(), 4);
  }
}

TEST_F(BrowseListWindow, QueryFiltersOnlyItsTabAndClearRemovesIt) {
  Add("APPLE");
  Add("O'NEIL");
  Add("PEAR", "Y");
  Run();
  display.ChooseTab(win, "?TAB:OPEN");
  Idle();
  int dialog = testing::OpenQueryDialog(display, win);
  ASSERT_NE(dialog, 0);
  ASSERT_TRUE(testing::AddCriterion(display, dialog, "Contains", "'n"));
  EXPECT_EQ(display.Rows(dialog, "?CRITERIA"), (std::vector<std::vector<std::string>>{{"Topic", "Contains", "'n"}}));
  ASSERT_TRUE(display.Press(dialog, "?OK"));
  Idle();
  EXPECT_EQ(Topics(), std::vector<std::string>{"O'NEIL"});
  display.ChooseTab(win, "?TAB:ALL");
  Idle();
  EXPECT_EQ(Topics(), (std::vector<std::string>{"APPLE", "O'NEIL", "PEAR"}));
  display.ChooseTab(win, "?TAB:OPEN");
  Idle();
  EXPECT_EQ(Topics(), std::vector<std::string>{"O'NEIL"});
  dialog = testing::OpenQueryDialog(display, win, "");
  ASSERT_TRUE(display.Press(dialog, "?CLEAR"));
  Idle();
  EXPECT_EQ(Topics(), (std::vector<std::string>{"APPLE", "O'NEIL"}));
}

// Escape in the query dialog is its Cancel: the criteria typed are not applied.
TEST_F(BrowseListWindow, EscapeInTheQueryDialogAppliesNothing) {
  Add("APPLE");
  Add("PEAR");
  Run();
  int dialog = testing::OpenQueryDialog(display, win);
  ASSERT_NE(dialog, 0);
  ASSERT_TRUE(testing::AddCriterion(display, dialog, "Contains", "pe"));
  ASSERT_TRUE(display.PressKey(dialog, KeyCode::Esc));
  Idle();
  EXPECT_FALSE(display.IsOpen(dialog));
  EXPECT_EQ(Topics(), (std::vector<std::string>{"APPLE", "PEAR"}));
}

}  // namespace
}  // namespace quillora
