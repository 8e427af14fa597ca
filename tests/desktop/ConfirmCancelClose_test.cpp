// Every window that takes typed text, confirmed, cancelled or closed every way
// a person can on a real desktop: a click, the button's Alt letter, Enter,
// Escape, the window manager's close box and Alt+F4. The text is typed and
// left in its entry (no Tab), then the window is ended; what reached the
// notes file, the archive file, the settings file or the printout is read
// back afterwards. Also
// the Yes/No box "Confirm Delete" closed without an answer, and the main
// window opening minimized when it was closed so.
#include <fstream>
#include <regex>
#include <sstream>

#include "desktop/DesktopFixture.h"

namespace quillora::desktop {
namespace {

using ::testing::ElementsAre;

inline constexpr DialogRect kFormCancelButton{231, 237, 60, 30};
inline constexpr DialogRect kQueryCancelButton{201, 215, 50, 14};
inline constexpr WindowDesign kPagesToPrint{"Pages to Print", 260, 37};
inline constexpr DialogRect kPagesOkButton{150, 20, 50, 14};
inline constexpr DialogRect kMainDeleteButton{90, 237, 65, 30};
inline constexpr WindowDesign kArchivedForm{"Changing a Notes Record", 320, 259};
inline constexpr DialogRect kArchivedFormTopicEntry{77, 49, 134, 10};
inline constexpr DialogRect kArchivedFormOkButton{150, 221, 60, 30};
inline constexpr DialogRect kArchivedFormCancelButton{230, 221, 60, 30};

// How a window is ended.
// UnusedAltLetterThenEnter: Alt+O where no button has that letter (it must
// type nothing), then Enter.
enum class Way {
  OkClick,
  OkAltLetter,
  Enter,
  CancelClick,
  CancelAltLetter,
  Escape,
  CloseBox,
  AltF4,
  UnusedAltLetterThenEnter
};

const char* Name(Way way) {
  switch (way) {
    case Way::OkClick: return "OkClick";
    case Way::OkAltLetter: return "OkAltLetter";
    case Way::Enter: return "Enter";
    case Way::CancelClick: return "CancelClick";
    case Way::CancelAltLetter: return "CancelAltLetter";
    case Way::Escape: return "Escape";
    case Way::CloseBox: return "CloseBox";
    case Way::AltF4: return "AltF4";
    case Way::UnusedAltLetterThenEnter: return "UnusedAltLetterThenEnter";
  }
  return "?";
}

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ConfirmCancelClose : public DesktopTest {
 protected:
  // Ends `window` the way given; `ok` and `cancel` are its buttons, whose
  // Alt letters are "o" and "c" where it has them.
  void End(Way way, WindowId window, const WindowDesign& design, const DialogRect& ok, const DialogRect& cancel) {
    switch (way) {
      case Way::OkClick: ClickControl(window, design, ok); break;
      case Way::OkAltLetter: Desk().Keys(window, "alt+o"); break;
      case Way::Enter: Desk().Keys(window, "Return"); break;
      case Way::CancelClick: ClickControl(window, design, cancel); break;
      case Way::CancelAltLetter: Desk().Keys(window, "alt+c"); break;
      case Way::Escape: Desk().Keys(window, "Escape"); break;
      case Way::CloseBox: PressCloseButton(window); break;
      case Way::AltF4: Desk().Keys(window, "alt+F4"); break;
      case Way::UnusedAltLetterThenEnter:
        Desk().Keys(window, "alt+o");
        Desk().Keys(window, "Return");
        break;
    }
  }
};

// ---- The note form ----

struct FormRow {
  Way way;
  bool change;                 // a note opened for a change, else a new note
  const char* answer;          // keys answering "Save Record", or null when none is asked
  std::vector<std::string> topics;  // the notes file afterwards
};

void PrintTo(const FormRow& r, std::ostream* out) { *out << Name(r.way) << (r.change ? " change" : " insert"); }

class NoteFormWays : public ConfirmCancelClose, public ::testing::WithParamInterface<FormRow> {};

// A new note's topic, or " today" added to a stored note's topic, typed and
// left in the entry; then the form is ended.
TEST_P(NoteFormWays, WhatWasTypedIsSavedOrAskedAbout) {
  const FormRow& r = GetParam();
  WindowId main = StartMain();
  WindowDesign design = kNoteForm;
  if (r.change) {
    AddNoteByButton(main, "Call Bob");
    ClickControl(main, kMainWindow, kMainChangeButton);
    design = kChangeForm;
  } else {
    ClickControl(main, kMainWindow, kMainAddButton);
  }
  WindowId form = Desk().WaitForWindow(design.title);
  Desk().Settle();
  if (r.change) Desk().Keys(form, "End");
  Desk().Type(form, r.change ? " today" : "Typed topic");
  End(r.way, form, design, kFormOkButton, kFormCancelButton);
  if (r.answer) {
    WindowId question = Desk().WaitForWindow("Save Record");
    Desk().Screenshot("asked");
    Desk().Keys(question, r.answer);
  }
  Desk().WaitWindowGone(form);
  Desk().Settle();
  EXPECT_FALSE(Desk().WindowVisible("Save Record"));
  EXPECT_EQ(Topics(), r.topics);
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NoteFormWays,
    ::testing::Values(FormRow{Way::OkClick, false, nullptr, {"Typed topic"}},
                      FormRow{Way::Enter, false, nullptr, {"Typed topic"}},
                      FormRow{Way::UnusedAltLetterThenEnter, false, nullptr, {"Typed topic"}},
                      FormRow{Way::UnusedAltLetterThenEnter, true, nullptr, {"Call Bob today"}},
                      FormRow{Way::CancelClick, false, "alt+y", {"Typed topic"}},
                      FormRow{Way::Escape, false, "alt+y", {"Typed topic"}},
                      FormRow{Way::CloseBox, false, "alt+y", {"Typed topic"}},
                      FormRow{Way::AltF4, false, "alt+y", {"Typed topic"}},
                      FormRow{Way::CloseBox, true, "alt+y", {"Call Bob today"}},
                      FormRow{Way::AltF4, true, "alt+y", {"Call Bob today"}},
                      FormRow{Way::AltF4, true, "alt+n", {"Call Bob"}}),
    [](const ::testing::TestParamInfo<FormRow>& info) {
      return std::string(Name(info.param.way)) + (info.param.change ? "OnAChange" : "OnANewNote") +
             (info.param.answer && std::string(info.param.answer) == "alt+n" ? "AnsweredNo" : "");
    });

// ---- The archived-note form ----

class ArchivedNoteFormWays : public ConfirmCancelClose, public ::testing::WithParamInterface<Way> {};

// " today" added to an archived note's topic and left in the entry; then the
// form is closed without OK: "Save Record" is asked, and Yes keeps the text.
TEST_P(ArchivedNoteFormWays, WhatWasTypedIsAskedAboutAndSaved) {
  MakeArchiveFile();
  ToolResult filled = RunTool({"sqlite3", Desk().ArchiveFile().string(),
                               "INSERT INTO archive (TOPIC, REMINDER, NOTEDATE, MAINMEMO, DONE) "
                               "VALUES ('Old receipts', 'Y', date('now'), '', 'N');"},
                              CurrentEnvironment());
  ASSERT_EQ(filled.status, 0) << filled.out;
  WindowId main = StartMain();
  WindowId archive = OpenArchiveList(main);
  Desk().Keys(archive, "alt+c");
  WindowId form = Desk().WaitForWindow(kArchivedForm.title);
  Desk().Settle();
  ClickControl(form, kArchivedForm, kArchivedFormTopicEntry);  // the form opens with no entry focused
  Desk().Keys(form, "End");
  Desk().Type(form, " today");
  End(GetParam(), form, kArchivedForm, kArchivedFormOkButton, kArchivedFormCancelButton);
  WindowId question = Desk().WaitForWindow("Save Record");
  Desk().Keys(question, "alt+y");
  Desk().WaitWindowGone(form);
  Desk().Settle();
  EXPECT_EQ(QueryRows(Desk().ArchiveFile(), "SELECT TOPIC FROM archive"),
            (std::vector<std::vector<std::string>>{{"Old receipts today"}}));
  PressCloseButton(archive);
  Desk().WaitWindowGone(archive);
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ArchivedNoteFormWays, ::testing::Values(Way::Escape, Way::CloseBox, Way::AltF4),
                         [](const ::testing::TestParamInfo<Way>& info) { return std::string(Name(info.param)); });

// ---- The query dialog ----

struct QueryRow {
  Way way;
  bool applied;  // the typed value reaches the query kept in the settings file
};

void PrintTo(const QueryRow& r, std::ostream* out) { *out << Name(r.way); }

class QueryDialogWays : public ConfirmCancelClose, public ::testing::WithParamInterface<QueryRow> {};

// A row inserted, its value typed and left in the value cell; then the
// dialog is ended. OK keeps the query, value included, as "tsMRU" in the
// settings file; every other way keeps nothing of it.
TEST_P(QueryDialogWays, TheTypedValueIsAppliedOnlyByOk) {
  const QueryRow& r = GetParam();
  WindowId main = StartMain();
  ClickControl(main, kMainWindow, kMainFindButton);
  WindowId query = Desk().WaitForWindow(kQueryDialog.title);
  Desk().Settle();
  TypeQueryCriterion(query, "1: Topic", "Contains", "zqx");
  End(r.way, query, kQueryDialog, kQueryOkButton, kQueryCancelButton);
  Desk().WaitWindowGone(query);
  Desk().Settle();
  EXPECT_EQ(QuitByWindowManager(main), 0);
  std::string settings = FileText(Desk().SettingsFile());
  EXPECT_EQ(settings.find("zqx") != std::string::npos, r.applied) << settings;
}

INSTANTIATE_TEST_SUITE_P(Rows, QueryDialogWays,
                         ::testing::Values(QueryRow{Way::OkClick, true}, QueryRow{Way::OkAltLetter, true},
                                           QueryRow{Way::Enter, true}, QueryRow{Way::CancelAltLetter, false},
                                           QueryRow{Way::Escape, false}, QueryRow{Way::CloseBox, false},
                                           QueryRow{Way::AltF4, false}),
                         [](const ::testing::TestParamInfo<QueryRow>& info) { return std::string(Name(info.param.way)); });

// ---- The print preview's "Pages to Print" ----

struct PagesRow {
  Way way;
  bool onlyPageTwo;  // else every page is printed
};

void PrintTo(const PagesRow& r, std::ostream* out) { *out << Name(r.way); }

class PagesToPrintWays : public ConfirmCancelClose, public ::testing::WithParamInterface<PagesRow> {};

// "2" typed over the pages to print and left in the entry; then the window is
// ended and the preview printed: OK prints page 2 alone, Cancel every page.
TEST_P(PagesToPrintWays, TheTypedPagesAreThePagesPrinted) {
  const PagesRow& r = GetParam();
  WindowId main = StartMain();
  ASSERT_EQ(QuitByWindowManager(main), 0);
  // Current reminders for a printout of several pages.
  ToolResult filled = RunTool(
      {"sqlite3", Desk().NotesFile().string(),
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30) "
       "INSERT INTO notes (TOPIC, REMINDER, NOTEDATE, REMINDERDATE, MAINMEMO, DONE) "
       "SELECT 'reminder ' || i, 'N', date('now'), date('now'), 'memo of reminder ' || i, 'N' FROM n;"},
      CurrentEnvironment());
  ASSERT_EQ(filled.status, 0) << filled.out;
  main = StartMain({"/CR"});
  ClickControl(main, kMainWindow, kMainPrintFindButton);
  WindowId preview = Desk().WaitForWindow(kPreview.title);
  Desk().Settle();
  Desk().Keys(preview, "alt+f g");
  WindowId pages = Desk().WaitForWindow(kPagesToPrint.title);
  Desk().Settle();
  Desk().Keys(pages, "ctrl+a");
  Desk().Type(pages, "2");
  End(r.way, pages, kPagesToPrint, kPagesOkButton, kPagesOkButton);
  Desk().WaitWindowGone(pages);
  Desk().Settle();
  Desk().Keys(preview, "alt+f p");
  WindowId told = Desk().WaitForWindow(kPrintErrorTitle);  // where the pages went
  Desk().Settle();
  Desk().Keys(told, "Return");
  Desk().WaitWindowGone(told);
  Desk().Settle();
  std::filesystem::path printout;
  for (const auto& entry : std::filesystem::directory_iterator(Desk().NotesFolder() / "printouts"))
    printout = entry.path();
  ASSERT_FALSE(printout.empty());
  std::string info = RunTool({"pdfinfo", printout.string()}, CurrentEnvironment()).out;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))"))) << info;
  int printed = std::stoi(m[1]);
  if (r.onlyPageTwo) {
    EXPECT_EQ(printed, 1);
    std::string text = RunTool({"pdftotext", printout.string(), "-"}, CurrentEnvironment()).out;
    EXPECT_EQ(text.find("reminder 1\n"), std::string::npos) << "page 1 was printed";
  } else {
    EXPECT_GT(printed, 2);
  }
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, PagesToPrintWays,
                         ::testing::Values(PagesRow{Way::OkClick, true}, PagesRow{Way::OkAltLetter, true},
                                           PagesRow{Way::Enter, true}, PagesRow{Way::Escape, false}),
                         [](const ::testing::TestParamInfo<PagesRow>& info) { return std::string(Name(info.param.way)); });

// ---- Yes/No boxes ----

// "Confirm Delete" closed by Escape or by its close box means No: nothing is
// deleted and the list goes on taking input.
TEST_F(ConfirmCancelClose, ConfirmDeleteClosedWithoutAnAnswerDeletesNothing) {
  WindowId main = StartMain();
  AddNoteByButton(main, "Keep me");
  for (Way way : {Way::Escape, Way::CloseBox}) {
    SCOPED_TRACE(Name(way));
    ClickControl(main, kMainWindow, kMainDeleteButton);
    WindowId box = Desk().WaitForWindow("Confirm Delete");
    Desk().Settle();
    if (way == Way::Escape)
      AnswerBox(main, "Escape");
    else
      PressCloseButton(box);
    Desk().WaitWindowGone(box);
    Desk().Settle();
    EXPECT_THAT(Topics(), ElementsAre("Keep me"));
  }
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

// ---- Minimized ----

// The main window stored as minimized (it was closed so) opens minimized, and
// stays so once the program has settled; activated, it comes back.
TEST_F(ConfirmCancelClose, AWindowClosedMinimizedOpensMinimized) {
  WindowId main = StartMain();
  ASSERT_EQ(QuitByWindowManager(main), 0);
  ASSERT_EQ(IniValue(Desk().SettingsFile(), "Main", "Minimize"), "No");
  WriteIniSection(Desk().SettingsFile(), "Main", {{"Maximize", "No"}, {"Minimize", "Yes"}});
  Desk().StartQuillora();
  // A minimized window is not shown: it is found by its name and its state.
  auto state = [&](WindowId& found) {
    for (const std::string& id : [&] {
           std::vector<std::string> ids;
           std::istringstream words(Desk().Tool({"xdotool", "search", "--name", "^Quillora$"}).out);
           for (std::string w; words >> w;) ids.push_back(w);
           return ids;
         }()) {
      std::string wm = Desk().Tool({"xprop", "-id", id, "WM_STATE"}).out;
      if (wm.find("Iconic") != std::string::npos || wm.find("Normal") != std::string::npos) {
        found = std::stoul(id);
        return wm.find("Iconic") != std::string::npos ? std::string("Iconic") : std::string("Normal");
      }
    }
    return std::string();
  };
  WindowId shown = 0;
  WaitUntil([&] { return !state(shown).empty(); }, "the main window to be mapped or iconified");
  Desk().Settle();
  EXPECT_EQ(state(shown), "Iconic");
  EXPECT_FALSE(Desk().Viewable(shown));
  Desk().Screenshot("minimized");
  Desk().Tool({"xdotool", "windowactivate", std::to_string(shown)});
  WaitUntil([&] { return Desk().Viewable(shown); }, "the main window to come back");
  Desk().Settle();
  EXPECT_EQ(QuitByWindowManager(shown), 0);
}

}  // namespace
}  // namespace quillora::desktop
