#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "support/doubles/ScriptedDisplay.h"
#include "platform/event/EventQueue.h"
#include "platform/event/KeyCode.h"

namespace quillora {
namespace {

ControlView Make(int number, const char* label, ControlKind kind, const char* text = "", int parent = 0) {
  ControlView c;
  c.number = number;
  c.label = label;
  c.kind = kind;
  c.text = text;
  c.parent = parent;
  c.rect = DialogRect{0, 0, 40, 12};
  return c;
}

// One window as a program thread would open it: buttons, an entry, a check
// box, a list, a sheet with two tabs and a control on the second tab.
WindowView Sample(int id) {
  WindowView v;
  v.window.id = id;
  v.window.title = "Sample";
  v.window.geometry = WindowGeometry{10, 20, 200, 120, WindowState::Normal};
  v.window.resizable = true;
  v.window.minWidth = 200;
  v.window.minHeight = 120;
  v.window.alertKeys = {KeyCode::F12};
  ControlView ok = Make(1, "?OK", ControlKind::Button, "&OK");
  ok.isDefault = true;
  v.controls.push_back(ok);
  ControlView name = Make(2, "?NAME", ControlKind::Entry);
  name.maxLength = 5;
  v.controls.push_back(name);
  v.controls.push_back(Make(3, "?DONE", ControlKind::Check, "Done"));
  ControlView list = Make(4, "?LIST", ControlKind::List);
  list.rect.height = 50;
  list.rows = {ListRow{{ListCell{"a"}, ListCell{"1"}}}, ListRow{{ListCell{"b"}, ListCell{"2"}}}};
  v.controls.push_back(list);
  v.controls.push_back(Make(5, "?SHEET", ControlKind::Sheet));
  v.controls.push_back(Make(6, "?TAB1", ControlKind::Tab, "First", 5));
  v.controls.push_back(Make(7, "?TAB2", ControlKind::Tab, "Second", 5));
  v.controls.push_back(Make(8, "?ONTAB2", ControlKind::Button, "Deep", 7));
  v.controls.push_back(Make(13, "?ONTAB1", ControlKind::Button, "Shallow", 6));
  ControlView hidden = Make(9, "?HIDDEN", ControlKind::Button, "Ghost");
  hidden.hidden = true;
  v.controls.push_back(hidden);
  ControlView off = Make(10, "?OFF", ControlKind::Button, "Off");
  off.disabled = true;
  v.controls.push_back(off);
  ControlView help = Make(11, "?HELP", ControlKind::Button, "Help");
  help.standardAction = "help";
  v.controls.push_back(help);
  ControlView exit = Make(12, "?EXIT", ControlKind::MenuItem, "E&xit");
  exit.standardAction = "close";
  v.controls.push_back(exit);
  return v;
}

std::vector<Event> Drain(EventQueue& queue) {
  std::vector<Event> out;
  Event e;
  while (queue.TryTake(e)) out.push_back(e);
  return out;
}

class ScriptedDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override { display.OpenWindow(Sample(kWindow), queue); }
  static constexpr int kWindow = 41;
  ScriptedDisplay display;
  std::shared_ptr<EventQueue> queue = std::make_shared<EventQueue>();
};

struct ActionCase {
  const char* name;
  std::function<bool(ScriptedDisplay&)> act;
  bool done;
  // The events posted, as (code, control, data); Selected events left out.
  std::vector<std::tuple<int, int, std::int64_t>> events;
};

TEST_F(ScriptedDisplayTest, UserActionsPostWhatARealWindowWould) {
  const int w = kWindow;
  const ActionCase cases[] = {
      {"press by label", [w](ScriptedDisplay& d) { return d.Press(w, "?ok"); }, true, {{EventCode::Accepted, 1, 0}}},
      {"press by text without &", [w](ScriptedDisplay& d) { return d.Press(w, "OK"); }, true,
       {{EventCode::Accepted, 1, 0}}},
      {"check box toggles", [w](ScriptedDisplay& d) { return d.Press(w, "Done"); }, true,
       {{EventCode::Accepted, 3, 1}}},
      {"hidden button", [w](ScriptedDisplay& d) { return d.Press(w, "Ghost"); }, false, {}},
      {"disabled button", [w](ScriptedDisplay& d) { return d.Press(w, "Off"); }, false, {}},
      {"no such control", [w](ScriptedDisplay& d) { return d.Press(w, "Nothing"); }, false, {}},
      {"no such window", [](ScriptedDisplay& d) { return d.Press(99, "OK"); }, false, {}},
      {"an entry is not pressed", [w](ScriptedDisplay& d) { return d.Press(w, "?NAME"); }, false, {}},
      {"standard help is the display's", [w](ScriptedDisplay& d) { return d.Press(w, "Help"); }, true, {}},
      {"close item closes", [w](ScriptedDisplay& d) { return d.Press(w, "Exit"); }, true,
       {{EventCode::CloseWindow, 0, 0}}},
      // A sheet nobody chose a tab of yet shows its first tab.
      {"control on the first tab", [w](ScriptedDisplay& d) { return d.Press(w, "Shallow"); }, true,
       {{EventCode::Accepted, 13, 0}}},
      {"control on a tab not shown", [w](ScriptedDisplay& d) { return d.Press(w, "Deep"); }, false, {}},
      {"choose tab", [w](ScriptedDisplay& d) { return d.ChooseTab(w, "Second"); }, true,
       {{EventCode::NewSelection, 5, 7}}},
      {"tab then its control", [w](ScriptedDisplay& d) { return d.ChooseTab(w, "?TAB2") && d.Press(w, "Deep"); }, true,
       {{EventCode::NewSelection, 5, 7}, {EventCode::Accepted, 8, 0}}},
      {"row", [w](ScriptedDisplay& d) { return d.ChooseRow(w, "?LIST", 2); }, true,
       {{EventCode::NewSelection, 4, 2}}},
      {"row double-click", [w](ScriptedDisplay& d) { return d.ChooseRow(w, "?LIST", 1, true); }, true,
       {{EventCode::NewSelection, 4, 1}, {EventCode::Accepted, 4, 1}}},
      {"row beyond those shown", [w](ScriptedDisplay& d) { return d.ChooseRow(w, "?LIST", 3); }, false, {}},
      {"scroll", [w](ScriptedDisplay& d) { return d.Scroll(w, "?LIST", EventCode::ScrollDrag, 40); }, true,
       {{EventCode::ScrollDrag, 4, 40}}},
      {"alerted key", [w](ScriptedDisplay& d) { return d.PressKey(w, KeyCode::F12); }, true,
       {{EventCode::AlertKey, 0, 0}}},
      {"Enter presses the default button", [w](ScriptedDisplay& d) { return d.PressKey(w, KeyCode::Enter); }, true,
       {{EventCode::Accepted, 1, 0}}},
      {"a key nobody takes", [w](ScriptedDisplay& d) { return d.PressKey(w, KeyCode::F1); }, false, {}},
      {"close box", [w](ScriptedDisplay& d) { return d.PressCloseBox(w); }, true, {{EventCode::CloseWindow, 0, 0}}},
      {"resize", [w](ScriptedDisplay& d) { return d.Resize(w, 250, 130); }, true,
       {{EventCode::Sized, 0, PackSize(250, 130)}}},
      {"resize below the minimum", [w](ScriptedDisplay& d) { return d.Resize(w, 150, 130); }, false, {}},
      {"maximize", [w](ScriptedDisplay& d) { return d.Maximize(w); }, true,
       {{EventCode::Maximized, 0, PackSize(200, 120)}}},
      {"move posts nothing", [w](ScriptedDisplay& d) { return d.Move(w, 3, 4); }, true, {}},
  };
  for (const ActionCase& c : cases) {
    ScriptedDisplay display;
    auto queue = std::make_shared<EventQueue>();
    display.OpenWindow(Sample(kWindow), queue);
    EXPECT_EQ(c.act(display), c.done) << c.name;
    std::vector<std::tuple<int, int, std::int64_t>> posted;
    for (const Event& e : Drain(*queue)) {
      EXPECT_EQ(e.window, kWindow) << c.name;
      if (e.code != EventCode::Selected) posted.emplace_back(e.code, e.control, e.data);
    }
    EXPECT_EQ(posted, c.events) << c.name;
  }
}

TEST_F(ScriptedDisplayTest, TypingReplacesTheTextCutsItAndRefusesWhatWindows1252CannotHold) {
  ASSERT_TRUE(display.Type(kWindow, "?NAME", "abcdefgh"));
  std::vector<Event> events = Drain(*queue);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].code, EventCode::Selected);  // typing focuses the entry first
  EXPECT_EQ(events[1].code, EventCode::Accepted);
  EXPECT_EQ(events[1].text, "abcde");
  EXPECT_EQ(display.Text(kWindow, "?NAME"), "abcde");
  EXPECT_EQ(display.Focus(kWindow), 2);

  ASSERT_TRUE(display.Type(kWindow, "?NAME", "caf\xC3\xA9"));  // é is in Windows-1252
  EXPECT_EQ(Drain(*queue).back().text, "caf\xC3\xA9");

  int beeps = display.Beeps();
  EXPECT_FALSE(display.Type(kWindow, "?NAME", "\xE2\x82\xAC\xE2\x98\x83"));  // a snowman is not
  EXPECT_EQ(display.Beeps(), beeps + 1);
  EXPECT_TRUE(Drain(*queue).empty());
  EXPECT_EQ(display.Text(kWindow, "?NAME"), "caf\xC3\xA9");
}

TEST_F(ScriptedDisplayTest, ReadsFollowTheProgramsUpdates) {
  WindowProperties p = Sample(kWindow).window;
  p.title = "Renamed";
  display.UpdateWindow(p);
  ControlView list = Sample(kWindow).controls[3];
  list.rows = {ListRow{{ListCell{"x"}, ListCell{"9"}}}};
  display.UpdateControl(kWindow, list);
  display.UpdateControl(kWindow, Make(20, "?MADE", ControlKind::Button, "Made"));  // made at run time
  EXPECT_EQ(display.Title(kWindow), "Renamed");
  EXPECT_EQ(display.WindowTitled("Renamed"), kWindow);
  EXPECT_EQ(display.WindowTitled("Sample"), 0);
  EXPECT_EQ(display.Rows(kWindow, "?LIST"), (std::vector<std::vector<std::string>>{{"x", "9"}}));
  EXPECT_TRUE(display.Press(kWindow, "Made"));
  display.RemoveControl(kWindow, 20);
  EXPECT_FALSE(display.Press(kWindow, "Made"));
  display.SetFocus(kWindow, 4);
  EXPECT_EQ(display.Focus(kWindow), 4);
  EXPECT_EQ(display.VisibleListRows(kWindow, 4), 5);  // 50 high, no header
  display.SetVisibleRows(kWindow, "?LIST", 3);
  EXPECT_EQ(display.VisibleListRows(kWindow, 4), 3);
  EXPECT_TRUE(display.Move(kWindow, 70, 80));
  EXPECT_EQ(display.QueryGeometry(kWindow), (WindowGeometry{70, 80, 200, 120, WindowState::Normal}));
  display.CloseWindow(kWindow);
  EXPECT_FALSE(display.IsOpen(kWindow));
  EXPECT_TRUE(display.OpenWindows().empty());
  EXPECT_EQ(display.View(kWindow)->window.title, "Renamed");  // still readable after closing
  EXPECT_FALSE(display.Press(kWindow, "OK"));
}

TEST_F(ScriptedDisplayTest, OnlyTheNewestWindowOfAThreadTakesInput) {
  WindowView child = Sample(42);
  child.window.title = "Child";
  auto childQueue = std::make_shared<EventQueue>();
  display.OpenWindow(child, childQueue);
  WindowView other = Sample(43);
  other.window.thread = 2;  // another program thread's window stays usable
  display.OpenWindow(other, queue);
  EXPECT_FALSE(display.Press(kWindow, "OK"));
  EXPECT_TRUE(display.Press(42, "OK"));
  EXPECT_TRUE(display.Press(43, "OK"));
  EXPECT_EQ(display.NewestWindow(), 43);
  display.CloseWindow(42);
  EXPECT_TRUE(display.Press(kWindow, "OK"));
  EXPECT_EQ(display.OpenWindows(), (std::vector<int>{kWindow, 43}));
}

TEST_F(ScriptedDisplayTest, MessageBoxesTakeQueuedAnswersInOrder) {
  display.AnswerNextMessage(Button::Yes);
  display.AnswerNextMessage(Button::Cancel);
  MessageBoxRequest box;
  box.text = "First";
  box.buttons = Button::Yes | Button::No | Button::Cancel;
  EXPECT_EQ(display.ShowMessage(box), Button::Yes);
  box.text = "Second";
  EXPECT_EQ(display.ShowMessage(box), Button::Cancel);
  std::vector<ScriptedDisplay::ShownMessage> shown = display.Messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].request.text, "First");
  EXPECT_EQ(shown[1].answer, Button::Cancel);
  EXPECT_FALSE(display.WaitingMessage().has_value());
  EXPECT_FALSE(display.AnswerWaitingMessage(Button::Ok));
  display.ClearMessages();
  EXPECT_TRUE(display.Messages().empty());
}


// A popup with a separator, a checked item, a disabled one and a sub-menu.
PopupMenuRequest SamplePopup() {
  PopupMenuRequest r;
  r.window = 41;
  auto item = [](int id, const char* text) {
    PopupMenuEntry e;
    e.id = id;
    e.text = text;
    return e;
  };
  r.items.push_back(item(1, "&Change"));
  PopupMenuEntry separator;
  separator.separator = true;
  r.items.push_back(separator);
  PopupMenuEntry off = item(2, "&Delete");
  off.disabled = true;
  r.items.push_back(off);
  PopupMenuEntry checked = item(3, "Tile pages");
  checked.checked = true;
  r.items.push_back(checked);
  PopupMenuEntry sub = item(0, "View");
  sub.items = {item(4, "Saved One"), item(5, "Saved Two")};
  r.items.push_back(sub);
  return r;
}

TEST_F(ScriptedDisplayTest, PopupsTakeQueuedChoicesByTextAndAreRecorded) {
  struct Case {
    const char* answer;  // nullptr: nothing queued
    int chosen;
  };
  const Case cases[] = {
      {"&Change", 1}, {"Change", 1}, {"Saved Two", 5},  // by text, with or without '&'; inside a sub-menu
      {"Delete", 0},                                     // a disabled entry cannot be chosen
      {"View", 0},                                       // nor a sub-menu itself
      {"Nothing like it", 0}, {"", 0}, {nullptr, 0},     // dismissed
  };
  for (const Case& c : cases) {
    if (c.answer) display.AnswerNextPopup(c.answer);
    EXPECT_EQ(display.ShowPopupMenu(SamplePopup()), c.chosen) << (c.answer ? c.answer : "(none queued)");
  }
  std::vector<ScriptedDisplay::ShownPopup> shown = display.Popups();
  ASSERT_EQ(shown.size(), std::size(cases));
  EXPECT_EQ(shown[2].answer, 5);
  ASSERT_EQ(shown[0].request.items.size(), 5u);
  EXPECT_TRUE(shown[0].request.items[3].checked);
  EXPECT_EQ(shown[0].request.items[4].items.size(), 2u);
  EXPECT_EQ(FindPopupEntry(shown[0].request.items, 5)->text, "Saved Two");
  EXPECT_EQ(FindPopupEntry(shown[0].request.items, 9), nullptr);
}

TEST_F(ScriptedDisplayTest, AClickOnARegionPressesTheButtonBeneathOrElsePostsMouseUp) {
  ControlView button = Make(20, "?SENDMAIL", ControlKind::Button, "Send Mail");
  button.rect = DialogRect{100, 50, 40, 14};
  display.UpdateControl(kWindow, button);
  ControlView region = Make(100, "LinkHotspot", ControlKind::Region);
  region.rect = button.rect;
  display.UpdateControl(kWindow, region);
  ControlView bare = Make(101, "LinkHotspot", ControlKind::Region);
  bare.rect = DialogRect{150, 80, 10, 10};
  display.UpdateControl(kWindow, bare);
  Drain(*queue);

  ASSERT_TRUE(display.Click(kWindow, "#100"));
  std::vector<Event> events = Drain(*queue);
  std::vector<std::pair<int, int>> got;  // (code, control) without the focus move
  for (const Event& e : events)
    if (e.code != EventCode::Selected) got.push_back({e.code, e.control});
  // One click does one thing: the button beneath takes it.
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{EventCode::Accepted, 20}}));
  EXPECT_EQ(events.back().keyCode, KeyCode::MouseLeft);

  ASSERT_TRUE(display.Click(kWindow, "#101"));
  events = Drain(*queue);
  ASSERT_EQ(events.size(), 1u) << "nothing beneath: only the region hears the click";
  EXPECT_EQ(events[0].control, 101);

  button.disabled = true;
  display.UpdateControl(kWindow, button);
  ASSERT_TRUE(display.Click(kWindow, "#100"));
  events = Drain(*queue);
  ASSERT_EQ(events.size(), 1u) << "a disabled button beneath is not pressed";
  EXPECT_EQ(events[0].code, EventCode::MouseUp);
  EXPECT_EQ(events[0].control, 100);

  region.hidden = true;
  display.UpdateControl(kWindow, region);
  EXPECT_FALSE(display.Click(kWindow, "#100"));
  EXPECT_FALSE(display.Click(kWindow, "?OK")) << "only regions are clicked this way";
  EXPECT_TRUE(Drain(*queue).empty());
}

TEST_F(ScriptedDisplayTest, RightClickOnAListRowHighlightsItThenPostsMouseUp) {
  Drain(*queue);
  ASSERT_TRUE(display.RightClickRow(kWindow, "?LIST", 2));
  std::vector<Event> events = Drain(*queue);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].code, EventCode::Selected);
  EXPECT_EQ(events[1].code, EventCode::NewSelection);
  EXPECT_EQ(events[1].data, 2);
  EXPECT_EQ(events[2].code, EventCode::MouseUp);
  EXPECT_EQ(events[2].keyCode, KeyCode::MouseRight);
  EXPECT_EQ(events[2].data, 2);
  ASSERT_TRUE(display.RightClickRow(kWindow, "?LIST", 2));
  events = Drain(*queue);
  ASSERT_EQ(events.size(), 1u) << "the highlighted row stays: only the MouseUp";
  EXPECT_FALSE(display.RightClickRow(kWindow, "?LIST", 3)) << "no third row shown";
}

TEST_F(ScriptedDisplayTest, KeysAlertedOnAControlArriveOnlyWhileItHasTheFocus) {
  std::optional<WindowView> v = display.View(kWindow);
  ControlView list = *FindControl(*v, 4);
  list.alertKeys = {'A', 0x5D};
  display.UpdateControl(kWindow, list);
  ASSERT_TRUE(display.Focus(kWindow, "?NAME"));
  Drain(*queue);
  EXPECT_FALSE(display.PressKey(kWindow, 'A')) << "in the entry the letter is the entry's";
  EXPECT_TRUE(display.PressKey(kWindow, KeyCode::F12)) << "window keys still everywhere";
  Drain(*queue);
  ASSERT_TRUE(display.Focus(kWindow, "?LIST"));
  Drain(*queue);
  ASSERT_TRUE(display.PressKey(kWindow, 'A'));
  std::vector<Event> events = Drain(*queue);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].code, EventCode::AlertKey);
  EXPECT_EQ(events[0].control, 4);
  EXPECT_EQ(events[0].keyCode, 'A');
}

// Keys the display itself gives a meaning, as a real window does: Escape is
// the cancel button's (or the close box's, where the window says so); a
// focused list takes Up, Down and Enter on a highlighted row.
TEST(ScriptedDisplayKeys, EscapeAndTheListsKeysDoWhatTheWindowDoes) {
  constexpr int kWindow = 42;
  struct KeyCase {
    const char* name;
    std::function<void(WindowView&)> shape;
    bool focusList;
    int key;
    bool done;
    std::vector<std::tuple<int, int, std::int64_t>> events;
  };
  auto cancel = [](bool greyed) {
    return [greyed](WindowView& v) {
      ControlView c = Make(14, "?CANCEL", ControlKind::Button, "Cancel");
      c.isCancel = true;
      c.disabled = greyed;
      v.controls.push_back(c);
    };
  };
  auto highlight = [](int row) {
    return [row](WindowView& v) { FindControl(v, 4)->selected = row; };
  };
  const std::vector<KeyCase> cases = {
      {"Escape presses the cancel button", cancel(false), false, KeyCode::Esc, true, {{EventCode::Accepted, 14, 0}}},
      {"Escape leaves a greyed cancel button alone", cancel(true), false, KeyCode::Esc, false, {}},
      {"Escape is the close box where the window says so", [](WindowView& v) { v.window.escapeCloses = true; }, false,
       KeyCode::Esc, true, {{EventCode::CloseWindow, 0, 0}}},
      {"Escape does nothing in other windows", [](WindowView&) {}, true, KeyCode::Esc, false, {}},
      {"Down highlights the next row", highlight(1), true, KeyCode::Down, true, {{EventCode::NewSelection, 4, 2}}},
      {"Down on the bottom row scrolls", highlight(2), true, KeyCode::Down, true, {{EventCode::ScrollDown, 4, 0}}},
      {"Up highlights the row above", highlight(2), true, KeyCode::Up, true, {{EventCode::NewSelection, 4, 1}}},
      {"Up on the top row scrolls", highlight(1), true, KeyCode::Up, true, {{EventCode::ScrollUp, 4, 0}}},
      {"Enter on a highlighted row accepts the list", highlight(2), true, KeyCode::Enter, true,
       {{EventCode::Accepted, 4, 2}}},
      {"Enter in a list without a highlight presses the default button", highlight(0), true, KeyCode::Enter, true,
       {{EventCode::Accepted, 1, 0}}},
  };
  for (const KeyCase& c : cases) {
    ScriptedDisplay display;
    auto queue = std::make_shared<EventQueue>();
    WindowView view = Sample(kWindow);
    c.shape(view);
    display.OpenWindow(view, queue);
    if (c.focusList) {
      ASSERT_TRUE(display.Focus(kWindow, "?LIST")) << c.name;
    }
    Drain(*queue);
    EXPECT_EQ(display.PressKey(kWindow, c.key), c.done) << c.name;
    std::vector<std::tuple<int, int, std::int64_t>> posted;
    for (const Event& e : Drain(*queue)) posted.emplace_back(e.code, e.control, e.data);
    EXPECT_EQ(posted, c.events) << c.name;
  }
}

TEST_F(ScriptedDisplayTest, WindowPropertiesMoveTheWindowOnlyWhenThePlacementIsTheProgramsOwn) {
  ASSERT_TRUE(display.Move(kWindow, 70, 80));
  WindowProperties p = display.View(kWindow)->window;
  p.geometry = WindowGeometry{10, 20, 200, 120, WindowState::Normal};  // a stale copy
  p.statusTexts = {"Page 2 of 6"};
  display.UpdateWindow(p);
  EXPECT_EQ(display.Geometry(kWindow), (WindowGeometry{70, 80, 200, 120, WindowState::Normal}));
  EXPECT_EQ(display.View(kWindow)->window.statusTexts, std::vector<std::string>{"Page 2 of 6"});
  p.placeWindow = true;
  display.UpdateWindow(p);
  EXPECT_EQ(display.Geometry(kWindow), (WindowGeometry{10, 20, 200, 120, WindowState::Normal}));
}

}  // namespace
}  // namespace quillora
