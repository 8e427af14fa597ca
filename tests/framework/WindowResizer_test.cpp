#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/WindowResizer.h"
#include "platform/ui/WindowBuilder.h"

namespace quillora {
namespace {

// Where a control must stand after a layout, and the rule that puts it there.
struct ExpectedRect {
  int control;
  DialogRect expected;
  const char* rule;
};

// A 200 x 100 window; each control exercises one rule.
constexpr const char* kLayout = R"(window
  size 200 100
  resizable
control 1 button ?NEARLEFT
  at 10 10 20 10
control 2 check ?NEARRIGHT
  at 170 80 20 10
control 3 entry ?ENTRY
  at 50 20 40 10
control 4 list ?LIST
  at 10 30 100 60
control 5 text ?TEXT
  at 120 40 20 20
control 6 group ?GROUP
  at 140 10 50 40
control 7 button ?INGROUP
  at 175 15 10 10
control 8 string ?INGROUPSTRING
  at 145 30 20 8
control 9 sheet ?SHEET
  at 10 30 30 30
control 10 tab ?TAB
  on 9
control 11 prompt ?ONTAB
  at 120 70 10 8
  on 10
control 12 string ?AUTO
  at 100 5 auto auto
)";

std::unique_ptr<Window> Make() {
  Result<std::unique_ptr<Window>> built = BuildWindowFromText(kLayout, "layout");
  EXPECT_TRUE(built.ok()) << built.status().text();
  return std::move(built.value());
}

TEST(WindowResizer, ContainersFollowTheRule) {
  std::unique_ptr<Window> w = Make();
  WindowResizer r;
  r.Init(*w, true, false);
  EXPECT_EQ(r.ContainerOf(1), 0);   // nothing holds its corner
  EXPECT_EQ(r.ContainerOf(7), 6);   // corner inside the group
  EXPECT_EQ(r.ContainerOf(8), 6);
  EXPECT_EQ(r.ContainerOf(11), 9);  // on a tab: the tab's sheet, wherever it stands
  EXPECT_EQ(r.ContainerOf(4), 0);   // the list is larger than the sheet at its corner
  EXPECT_EQ(w->Properties().minWidth, 200);
  EXPECT_EQ(w->Properties().minHeight, 100);
}

TEST(WindowResizer, EachKindFollowsItsRule) {
  std::unique_ptr<Window> w = Make();
  WindowResizer r;
  r.Init(*w, true, false);
  w->SetGeometry(WindowGeometry{0, 0, 300, 150, WindowState::Normal});
  r.Layout();
  const ExpectedRect cases[] = {
      {1, {10, 10, 20, 10}, "button nearer left/top keeps its offset"},
      {2, {270, 130, 20, 10}, "check nearer right/bottom keeps its distance to those edges"},
      {3, {50, 20, 40, 10}, "entry above the list and left of the group: keeps its place and width"},
      {4, {10, 30, 200, 110}, "list: top-left kept, right and bottom margins kept"},
      {5, {120, 40, 120, 70}, "multi-line text: top-left kept, right and bottom margins kept"},
      {6, {140, 10, 150, 90}, "group: margins kept"},
      {7, {275, 15, 10, 10}, "button in a group: anchored to the group's right edge"},
      {8, {155, 30, 60, 8}, "string in a group: scaled by the group's width ratio 3"},
      {12, {100, 5, kAutoSize, kAutoSize}, "auto-sized string above the list keeps its place and natural size"},
  };
  for (const ExpectedRect& c : cases) EXPECT_EQ(w->Control(c.control)->rect, c.expected) << c.rule;
}

TEST(WindowResizer, OpeningSizeRestoresTheExactLayoutAndSameSizeDoesNothing) {
  std::unique_ptr<Window> w = Make();
  std::unique_ptr<Window> designed = Make();
  WindowResizer r;
  r.Init(*w, true, false);
  w->SetGeometry(WindowGeometry{0, 0, 333, 177, WindowState::Normal});
  r.Layout();
  // A control moved by the program between layouts stays put while the size is unchanged.
  w->SetRect(1, DialogRect{1, 1, 5, 5});
  r.Layout();
  EXPECT_EQ(w->Control(1)->rect, (DialogRect{1, 1, 5, 5}));
  w->SetGeometry(WindowGeometry{0, 0, 200, 100, WindowState::Normal});
  r.Layout();
  for (int n : w->ControlNumbers()) EXPECT_EQ(w->Control(n)->rect, designed->Control(n)->rect) << n;
}

// A form in small: a memo, the fields, labels and buttons round it, and a
// click spot laid over a button.
constexpr const char* kForm = R"(window
  size 200 120
  resizable
control 1 prompt ?MEMOPROMPT
  at 10 5 auto auto
control 2 text ?MEMO
  at 10 15 180 60
control 3 prompt ?MAILPROMPT
  at 10 80 30 10
control 4 entry ?MAIL
  at 42 80 100 10
control 5 button ?SEND
  at 145 79 45 12
control 6 region ?SPOT
  at 145 79 45 12
control 7 button ?OK
  at 150 100 40 14
control 8 entry ?TOPIC
  at 42 2 60 10
control 9 button ?PICK
  at 105 1 12 12
)";

TEST(WindowResizer, WhatLiesRoundTheMemoMakesWayAndStaysBesideItsLabel) {
  Result<std::unique_ptr<Window>> built = BuildWindowFromText(kForm, "form");
  ASSERT_TRUE(built.ok()) << built.status().text();
  Window& w = *built.value();
  WindowResizer r;
  r.Init(w, true, false);
  w.SetGeometry(WindowGeometry{0, 0, 400, 300, WindowState::Normal});
  r.Layout();
  const ExpectedRect cases[] = {
      {1, {10, 5, kAutoSize, kAutoSize}, "the memo's label keeps its place above it"},
      {2, {10, 15, 380, 240}, "the memo takes the room gained both ways"},
      {3, {10, 260, 30, 10}, "a label below the memo goes down with the bottom edge, its height kept"},
      {4, {42, 260, 300, 10}, "its field goes down with it, beside it, and widens with the memo"},
      {5, {345, 259, 45, 12}, "the button stays beside the field"},
      {6, {345, 259, 45, 12}, "the click spot stays over the button"},
      {7, {350, 280, 40, 14}, "a button in the corner keeps to the corner"},
      {8, {42, 2, 260, 10}, "a field above the memo keeps its top and widens"},
      {9, {305, 1, 12, 12}, "the button beside it stays beside it"},
  };
  for (const ExpectedRect& c : cases) EXPECT_EQ(w.Control(c.control)->rect, c.expected) << c.rule;
}

// A list on one tab of a sheet moves nothing on another tab; a field beside
// a list keeps to the column of buttons beside it.
TEST(WindowResizer, ControlsBesideAListKeepToTheirColumnAndOtherTabsAreLeftAlone) {
  Result<std::unique_ptr<Window>> built = BuildWindowFromText(R"(window
  size 200 100
  resizable
control 1 sheet ?SHEET
  at 0 0 200 100
control 2 tab ?ONE
  on 1
control 3 list ?NARROW
  on 2
  at 5 15 120 80
control 4 button ?SAVE
  on 2
  at 130 15 60 12
control 5 entry ?NAME
  on 2
  at 130 50 60 10
control 6 tab ?TWO
  on 1
control 7 list ?WIDE
  on 6
  at 5 15 180 80
)", "sheet");
  ASSERT_TRUE(built.ok()) << built.status().text();
  Window& w = *built.value();
  WindowResizer r;
  r.Init(w, true, false);
  w.SetGeometry(WindowGeometry{0, 0, 300, 100, WindowState::Normal});
  r.Layout();
  EXPECT_EQ(w.Control(3)->rect, (DialogRect{5, 15, 220, 80}));
  EXPECT_EQ(w.Control(4)->rect, (DialogRect{230, 15, 60, 12}));
  EXPECT_EQ(w.Control(5)->rect, (DialogRect{230, 50, 60, 10})) << "beside the list, with the buttons";
}

// The program's own resizable windows: at every size they may take, no two
// controls shown together overlap that did not overlap as designed, and none
// leaves the window. (Auto-sized labels count here as the point where they
// start; the desktop suite measures them.)
bool OnSameTab(const Window& w, const ControlView& a, const ControlView& b) {
  auto tabOf = [&](const ControlView& c) {
    const ControlView* p = w.Control(c.parent);
    return p && p->kind == ControlKind::Tab ? p->number : 0;
  };
  return tabOf(a) == 0 || tabOf(b) == 0 || tabOf(a) == tabOf(b);
}

bool Leaf(const ControlView& c) {
  switch (c.kind) {
    case ControlKind::Sheet: case ControlKind::Tab: case ControlKind::Group: case ControlKind::Option:
    case ControlKind::Panel: case ControlKind::Region: case ControlKind::Menu: case ControlKind::MenuItem:
    case ControlKind::Separator: case ControlKind::ToolBar:
      return false;
    default:
      return !c.hidden;
  }
}

bool Overlaps(const DialogRect& a, const DialogRect& b) {
  auto len = [](int v) { return std::max(v, 0); };
  return a.x < b.x + len(b.width) && b.x < a.x + len(a.width) && a.y < b.y + len(b.height) &&
         b.y < a.y + len(a.height);
}

TEST(WindowResizer, NoControlOfTheProgramsWindowsCoversAnotherAtAnySize) {
  struct Size {
    double width, height;
  };
  const Size sizes[] = {{1, 1}, {1.9, 1}, {1, 2.5}, {2, 2}, {3.6, 3.2}, {1.3, 1.1}};
  for (const char* name : {"UpdateSNotes", "UpdateSNotes1", "qbe", "Main", "BrowseARC"}) {
    Result<std::unique_ptr<Window>> built = BuildWindow(name);
    ASSERT_TRUE(built.ok()) << built.status().text();
    Window& w = *built.value();
    Result<std::unique_ptr<Window>> again = BuildWindow(name);
    const Window& designed = *again.value();
    WindowResizer r;
    r.Init(w, true, false);
    const WindowGeometry opening = w.Geometry();
    for (const Size& size : sizes) {
      const int width = static_cast<int>(opening.width * size.width);
      const int height = static_cast<int>(opening.height * size.height);
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(width) + " x " + std::to_string(height));
      w.SetGeometry(WindowGeometry{0, 0, width, height, WindowState::Normal});
      r.Layout();
      std::vector<int> numbers = w.ControlNumbers();
      for (std::size_t i = 0; i < numbers.size(); ++i) {
        const ControlView& a = *w.Control(numbers[i]);
        if (!Leaf(a)) continue;
        EXPECT_LE(a.rect.x + std::max(a.rect.width, 0), width) << a.label;
        EXPECT_LE(a.rect.y + std::max(a.rect.height, 0), height) << a.label;
        for (std::size_t j = i + 1; j < numbers.size(); ++j) {
          const ControlView& b = *w.Control(numbers[j]);
          if (!Leaf(b) || !OnSameTab(w, a, b)) continue;
          if (Overlaps(designed.Control(a.number)->rect, designed.Control(b.number)->rect)) continue;
          EXPECT_FALSE(Overlaps(a.rect, b.rect)) << a.label << " and " << b.label;
        }
      }
    }
  }
}

}  // namespace
}  // namespace quillora
