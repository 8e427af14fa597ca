// Every window as a person resizes it, every way the desktop offers: the
// title bar's maximize button, a double-click on the title, restore, a drag of
// the corner larger and back, the window menu's keyboard resize; then the
// window opened again in the state it was left in. After each: a list shows
// as many rows as it has room for (a click on its last row picks that note,
// which Enter opens), and no two controls cover each other, read from the
// places quillora writes for its windows' controls.
#include <algorithm>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include "desktop/DesktopFixture.h"
#include "desktop/LayoutDump.h"
#include "platform/display/WindowView.h"

namespace quillora::desktop {
namespace {

constexpr int kNotes = 80;  // more than the largest list on the screen shows
inline constexpr DialogRect kArchiveChangeButton{90, 178, 65, 30};
inline constexpr WindowDesign kArchiveWindow{kArchiveTitle, 353, 247};
inline constexpr const char* kChangeTitle = "Changing a Notes Record";
inline constexpr const char* kPagesTitle = "Pages to Print";

enum class Target { MainList, ArchiveList, Preview, NoteForm, ArchivedNoteForm, QueryDialog, PagesToPrint };
enum class Way { MaximizeButton, DoubleClickTitle, Restore, DragLarger, DragBack, KeyboardResize };

const char* Name(Target t) {
  switch (t) {
    case Target::MainList: return "MainList";
    case Target::ArchiveList: return "ArchiveList";
    case Target::Preview: return "Preview";
    case Target::NoteForm: return "NoteForm";
    case Target::ArchivedNoteForm: return "ArchivedNoteForm";
    case Target::QueryDialog: return "QueryDialog";
    case Target::PagesToPrint: return "PagesToPrint";
  }
  return "";
}

const char* Name(Way w) {
  switch (w) {
    case Way::MaximizeButton: return "MaximizeButton";
    case Way::DoubleClickTitle: return "DoubleClickTitle";
    case Way::Restore: return "Restore";
    case Way::DragLarger: return "DragLarger";
    case Way::DragBack: return "DragBack";
    case Way::KeyboardResize: return "KeyboardResize";
  }
  return "";
}

struct Case {
  Target target;
  Way way;
};

void PrintTo(const Case& c, std::ostream* out) { *out << Name(c.target) << "/" << Name(c.way); }

// Two controls that stand side by side (or one above the other) in a row of
// their window: the gap between them stays what it was designed to be.
struct Pair {
  const char* first;
  const char* second;
  bool above;  // `first` above `second`, else to its left
};

struct WindowSpec {
  const char* title;
  const char* list;   // the list whose rows are checked, or nullptr
  const char* topic;  // the change form's topic entry for that list
  std::vector<Pair> pairs;
};

WindowSpec SpecOf(Target t) {
  switch (t) {
    case Target::MainList:
      return {kMainWindow.title, "?BROWSE:1", "?SNO:TOPIC", {{"?SNO:TOPIC:PROMPT", "?SNO:TOPIC", false}}};
    case Target::ArchiveList:
      return {kArchiveTitle, "?BROWSE:1", "?ARC:TOPIC", {}};
    case Target::Preview:
      return {kPreview.title, nullptr, nullptr, {}};
    case Target::NoteForm:
      return {kChangeTitle,
              nullptr,
              nullptr,
              {{"?SNO:EMAILADDRESS:PROMPT", "?SNO:EMAILADDRESS", false},
               {"?SNO:EMAILADDRESS", "?BUTTON5", false},
               {"?SNO:URL:PROMPT", "?SNO:URL", false},
               {"?SNO:URL", "?BUTTON6", false},
               {"?SNO:TOPIC:PROMPT", "?SNO:TOPIC", false},
               {"?SNO:REMINDERDATE:PROMPT", "?SNO:REMINDERDATE", false},
               {"?SNO:REMINDERDATE", "?CALENDAR", false},
               {"?SNO:MAINMEMO:PROMPT", "?SNO:MAINMEMO", true}}};
    case Target::ArchivedNoteForm:
      return {kChangeTitle,
              nullptr,
              nullptr,
              {{"?SNO:TOPIC:PROMPT", "?ARC:TOPIC", false},
               {"?SNO:REMINDERDATE:PROMPT", "?ARC:REMINDERDATE", false},
               {"?SNO:MAINMEMO:PROMPT", "?ARC:MAINMEMO", true}}};
    case Target::QueryDialog:
      return {kQueryDialog.title,
              nullptr,
              nullptr,
              {{"?SAVEDLIST", "?SAVE", false},
               {"?LOAD", "?QUERYNAME:PROMPT", true},
               {"?QUERYNAME:PROMPT", "?QUERYNAME", true},
               {"?CRITERIA", "?INSERTROW", false}}};
    case Target::PagesToPrint:
      return {kPagesTitle, nullptr, nullptr, {{"?PAGESPROMPT", "?PAGESTEXT", false}}};
  }
  return {};
}

// Controls that lie on the client area, not frames around others nor bars
// that frame it (pages pass beneath the preview's scroll bars by design).
bool Leaf(const ControlPlace& c) {
  switch (static_cast<ControlKind>(c.kind)) {
    case ControlKind::Sheet: case ControlKind::Tab: case ControlKind::Group: case ControlKind::Option:
    case ControlKind::Panel: case ControlKind::Region: case ControlKind::ToolBar: case ControlKind::ScrollBar:
    case ControlKind::Menu: case ControlKind::MenuItem: case ControlKind::Separator:
      return false;
    default:
      return c.shown && c.rect.width > 0 && c.rect.height > 0;
  }
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The gap between the two of a pair, across and down.
std::pair<int, int> Gap(const WindowLayout& l, const Pair& p) {
  const ControlPlace* a = l.Find(p.first);
  const ControlPlace* b = l.Find(p.second);
  if (!a || !b) throw std::runtime_error(std::string("no control ") + (a ? p.second : p.first));
  if (p.above) return {b->rect.x - a->rect.x, b->rect.y - (a->rect.y + a->rect.height)};
  return {b->rect.x - (a->rect.x + a->rect.width), b->rect.y - a->rect.y};
}

class Resizing : public DesktopTest, public ::testing::WithParamInterface<Case> {
 protected:
  // Notes in both files, in topic order "Note 100", "Note 101", ...
  void SeedNotes() {
    MakeArchiveFile();
    std::string fill = "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                       std::to_string(99 + kNotes) + ") INSERT INTO %TABLE% (TOPIC, REMINDER, NOTEDATE, MAINMEMO, DONE) " +
                       "SELECT 'Note ' || i, '%FLAG%', date('now'), '', 'N' FROM n;";
    auto seed = [&](const std::filesystem::path& file, const std::string& flag) {
      std::vector<std::vector<std::string>> tables =
          QueryRows(file, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
      ASSERT_EQ(tables.size(), 1u) << file;
      std::string sql = std::regex_replace(std::regex_replace(fill, std::regex("%TABLE%"), "\"" + tables[0][0] + "\""),
                                           std::regex("%FLAG%"), flag);
      ToolResult filled = RunTool({"sqlite3", file.string(), sql}, CurrentEnvironment());
      ASSERT_EQ(filled.status, 0) << filled.out;
    };
    seed(Desk().NotesFile(), "N");
    seed(Desk().ArchiveFile(), "Y");
  }

  // Opens the window under test (starting the program for the main list) and
  // gives it once it is shown and settled.
  WindowId Open(Target t) {
    if (t == Target::MainList) return main_ = StartMain();
    if (!main_ || !Desk().QuilloraRunning()) main_ = StartMain();
    auto settled = [&](const char* title) {
      WindowId w = Desk().WaitForWindow(title);
      Desk().Settle();
      return w;
    };
    switch (t) {
      case Target::ArchiveList:
        return OpenArchiveList(main_);
      case Target::Preview:
        ClickControl(main_, kMainWindow, kMainPrintButton);
        return settled(kPreview.title);
      case Target::NoteForm:
        ClickControl(main_, kMainWindow, kMainChangeButton);  // the highlighted note
        return settled(kChangeTitle);
      case Target::ArchivedNoteForm:
        if (!archive_ || !Desk().Viewable(archive_)) archive_ = OpenArchiveList(main_);
        ClickControl(archive_, kArchiveWindow, kArchiveChangeButton);
        return settled(kChangeTitle);
      case Target::QueryDialog:
        ClickControl(main_, kMainWindow, kMainFindButton);
        return settled(kQueryDialog.title);
      case Target::PagesToPrint:
        if (!preview_ || !Desk().Viewable(preview_)) {
          ClickControl(main_, kMainWindow, kMainPrintButton);
          preview_ = settled(kPreview.title);
        }
        Desk().Keys(preview_, "alt+f g");
        return settled(kPagesTitle);
      case Target::MainList:
        break;
    }
    return 0;
  }

  // Closes it again, so that it keeps its state for the next opening.
  void Close(Target t, WindowId w) {
    if (t == Target::MainList) {
      ASSERT_EQ(QuitByWindowManager(w), 0);
      main_ = 0;
      return;
    }
    if (t == Target::Preview)
      Desk().Keys(w, "alt+f x");
    else if (t == Target::ArchiveList)
      PressCloseButton(w);
    else
      Desk().Keys(w, "Escape");
    Desk().WaitWindowGone(w);
    Desk().Settle();
  }

  WindowLayout Layout(const std::string& title) {
    std::optional<WindowLayout> layout;
    WaitUntil([&] { return (layout = ReadLayout(Desk().LayoutFolder(), title)).has_value(); },
              "the places of the controls of \"" + title + "\"");
    return *layout;
  }

  bool CanMaximize(WindowId w) {
    return Desk().Tool({"xprop", "-id", std::to_string(w), "_NET_WM_ALLOWED_ACTIONS"}).out.find(
               "_NET_WM_ACTION_MAXIMIZE_HORZ") != std::string::npos;
  }

  // Resizes `w` the way of the case; false when the window does not offer it.
  // `between` checks the state a way passes through (maximized before the
  // restore, grown before the drag back).
  bool Resize(WindowId w, Way way, const std::function<void()>& between) {
    WindowPlace before = Desk().Place(w);
    auto maximized = [&](bool on, const char* what) {
      Desk().WaitForPlace(w, [&](const WindowPlace& p) { return p.maximized == on; }, what);
      Desk().Settle();
    };
    // One sweep of the hand, the corner held at the end until the window
    // manager has carried it out: the window hears of one change of size,
    // as from a person's drag (DragScreen pauses at each step).
    auto corner = [&](const WindowPlace& p, int dx, int dy) {
      int x = p.frame.x + p.frame.width - 2, y = p.frame.y + p.frame.height - 2;
      Desk().Tool({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
      Desk().Settle();
      Desk().Tool({"xdotool", "mousedown", "1"});
      Desk().Settle();
      std::vector<std::string> sweep{"xdotool"};
      constexpr int kSteps = 6;
      for (int step = 1; step <= kSteps; ++step)
        sweep.insert(sweep.end(), {"mousemove", std::to_string(x + dx * step / kSteps),
                                   std::to_string(y + dy * step / kSteps), "sleep", "0.04"});
      Desk().Tool(sweep);
      Desk().WaitForPlace(
          w, [&](const WindowPlace& now) { return now.client.height > p.client.height + dy / 2; },
          "the window to follow the drag");
      Desk().Tool({"xdotool", "mouseup", "1"});
      Desk().Settle();
    };
    auto titleButton = [&](TitleButton button) {
      Desk().Activate(w);
      int x = 0, y = 0;
      TitleButtonPoint(Desk().Place(w), button, x, y);
      Desk().ClickScreen(x, y);
    };
    switch (way) {
      case Way::MaximizeButton:
        if (!CanMaximize(w)) return false;
        titleButton(TitleButton::Maximize);
        maximized(true, "the maximize button to take effect");
        return true;
      case Way::DoubleClickTitle:
        if (!CanMaximize(w)) return false;
        Desk().Activate(w);
        Desk().ClickScreen(before.frame.x + before.frame.width / 3, before.frame.y + 8, 1, 2);
        maximized(true, "the double-click on the title to maximize");
        return true;
      case Way::Restore:
        if (!CanMaximize(w)) return false;
        titleButton(TitleButton::Maximize);
        maximized(true, "the maximize button to take effect");
        between();
        titleButton(TitleButton::Maximize);
        maximized(false, "the restore button to take effect");
        return true;
      case Way::DragLarger:
      case Way::DragBack: {
        int dx = std::min(420, Desk().Screen().width - (before.frame.x + before.frame.width) - 10);
        int dy = std::min(380, Desk().Screen().height - (before.frame.y + before.frame.height) - 10);
        Desk().Activate(w);
        corner(before, dx, dy);
        WindowPlace grown = Desk().WaitForPlace(
            w, [&](const WindowPlace& p) { return p.client.height > before.client.height + 50; },
            "the window to grow");
        Desk().Settle();
        if (way == Way::DragBack) {
          between();
          grown = Desk().Place(w);
          // Past the window's top-left corner: back to its smallest size.
          int x = grown.frame.x + grown.frame.width - 2, y = grown.frame.y + grown.frame.height - 2;
          Desk().DragScreen(x, y, grown.frame.x - 10, grown.frame.y - 10);
          Desk().WaitForPlace(
              w, [&](const WindowPlace& p) { return p.client.height < grown.client.height; }, "the window to shrink");
          Desk().Settle();
        }
        return true;
      }
      case Way::KeyboardResize: {
        // The window menu's "Resize", then the arrow keys and Enter.
        Desk().Keys(w, "alt+space");
        Desk().Settle();
        Desk().Tool({"xdotool", "key", "--clearmodifiers", "z"});
        Desk().Settle();
        // At a typist's pace, so that the window hears of one change of size.
        std::vector<std::string> keys{"xdotool", "key", "--clearmodifiers", "--delay", "40"};
        keys.insert(keys.end(), 8, "Right");
        keys.insert(keys.end(), 8, "Down");
        keys.push_back("Return");
        Desk().Tool(keys);
        Desk().WaitForPlace(
            w, [&](const WindowPlace& p) { return p.client.height > before.client.height + 20; },
            "the keyboard resize to take effect");
        Desk().Settle();
        return true;
      }
    }
    return false;
  }

  // What every state of the window must show.
  void Check(WindowId w, const WindowSpec& spec, const WindowLayout& designed, const std::string& state) {
    SCOPED_TRACE(state);
    WindowLayout l = Layout(spec.title);
    std::vector<const ControlPlace*> leaves;
    for (const ControlPlace& c : l.controls)
      if (Leaf(c)) leaves.push_back(&c);
    for (std::size_t i = 0; i < leaves.size(); ++i) {
      const ControlPlace& a = *leaves[i];
      EXPECT_TRUE(a.rect.x >= 0 && a.rect.y >= 0 && a.rect.x + a.rect.width <= l.width &&
                  a.rect.y + a.rect.height <= l.height)
          << a.label << " at " << Describe(a.rect) << " leaves the " << l.width << " x " << l.height << " window";
      for (std::size_t j = i + 1; j < leaves.size(); ++j)
        EXPECT_FALSE(Overlap(a.rect, leaves[j]->rect))
            << a.label << " at " << Describe(a.rect) << " and " << leaves[j]->label << " at "
            << Describe(leaves[j]->rect) << " overlap";
    }
    for (const Pair& p : spec.pairs) {
      auto [dx, dy] = Gap(l, p);
      auto [designedX, designedY] = Gap(designed, p);
      EXPECT_NEAR(dx, designedX, 2) << p.first << " / " << p.second << ": moved apart across";
      EXPECT_NEAR(dy, designedY, 2) << p.first << " / " << p.second << ": moved apart down";
    }
    if (spec.list) CheckListRows(w, spec, l);
    if (std::string(spec.title) == kPreview.title) {
      // The page (one page, zoomed to fit) is drawn for the room there is.
      const ControlPlace* page = l.Find("?PAGE:1");
      ASSERT_NE(page, nullptr);
      EXPECT_TRUE(page->rect.height > l.height * 7 / 10 || page->rect.width > l.width * 8 / 10)
          << "the page at " << Describe(page->rect) << " in a " << l.width << " x " << l.height << " window";
    }
  }

  // The list holds as many rows as it has room for; a click on the last one
  // highlights it, and Enter opens that very note.
  void CheckListRows(WindowId w, const WindowSpec& spec, const WindowLayout& l) {
    const ControlPlace* list = l.Find(spec.list);
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->extra.size(), 8u);
    int held = std::stoi(list->extra[0]), room = std::stoi(list->extra[1]);
    EXPECT_EQ(held, room) << "the list has room for " << room << " rows and holds " << held;
    Rect last{std::stoi(list->extra[4]), std::stoi(list->extra[5]), std::stoi(list->extra[6]),
              std::stoi(list->extra[7])};
    ASSERT_GT(last.height, 0);
    Desk().Activate(w);
    Desk().ClickScreen(l.screenX + last.x + last.width / 2, l.screenY + last.y + last.height / 2);
    Desk().Settle();
    WindowLayout clicked = Layout(spec.title);
    const ControlPlace* after = clicked.Find(spec.list);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->extra[2], std::to_string(held)) << "the click on the last row picked no note";
    std::string cells = after->extra[3];
    std::vector<std::string> cell;
    std::stringstream in(cells);
    for (std::string c; std::getline(in, c, '|');) cell.push_back(c);
    ASSERT_GE(cell.size(), 3u) << cells;
    Desk().Keys(w, "Return");
    WindowId form = Desk().WaitForWindow(kChangeTitle);
    Desk().Settle();
    const WindowLayout opened = Layout(kChangeTitle);
    const ControlPlace* topic = opened.Find(spec.topic);
    ASSERT_NE(topic, nullptr);
    ASSERT_FALSE(topic->extra.empty());
    EXPECT_EQ(topic->extra[0], cell[2]) << "Enter opened another note than the one clicked";
    Desk().Keys(form, "Escape");
    Desk().WaitWindowGone(form);
    Desk().Settle();
  }

  WindowId main_ = 0, archive_ = 0, preview_ = 0;
};

TEST_P(Resizing, ListsShowTheRowsThatFitAndNoControlCoversAnother) {
  const Case c = GetParam();
  SeedNotes();
  if (HasFatalFailure()) return;
  const WindowSpec spec = SpecOf(c.target);
  Desk().WriteLayouts();
  WindowId w = Open(c.target);
  const WindowLayout designed = Layout(spec.title);
  Check(w, spec, designed, "as opened");
  if (!Resize(w, c.way, [&] { Check(w, spec, designed, "on the way"); })) {
    Close(c.target, w);
    GTEST_SKIP() << spec.title << " cannot be maximized";
  }
  Desk().Screenshot("resized");
  Check(w, spec, designed, "resized");
  Close(c.target, w);
  // Opened again in the state it was left in.
  w = Open(c.target);
  if (c.way == Way::MaximizeButton || c.way == Way::DoubleClickTitle)
    Desk().WaitForPlace(w, [](const WindowPlace& p) { return p.maximized; }, "the window to open maximized");
  Desk().Settle();
  Desk().Screenshot("reopened");
  Check(w, spec, designed, "opened again");
  Close(c.target, w);
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (Target t : {Target::MainList, Target::ArchiveList, Target::Preview, Target::NoteForm, Target::ArchivedNoteForm,
                   Target::QueryDialog, Target::PagesToPrint})
    for (Way w : {Way::MaximizeButton, Way::DoubleClickTitle, Way::Restore, Way::DragLarger, Way::DragBack,
                  Way::KeyboardResize})
      cases.push_back({t, w});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, Resizing, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(Name(info.param.target)) + "_" + Name(info.param.way);
                         });

}  // namespace
}  // namespace quillora::desktop
