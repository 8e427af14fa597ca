#include <gtest/gtest.h>

#include "framework/WindowResizer.h"
#include "platform/ui/WindowBuilder.h"

namespace quillora {
namespace {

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
  struct Case {
    int control;
    DialogRect expected;
    const char* rule;
  } cases[] = {
      {1, {10, 10, 20, 10}, "button nearer left/top keeps its offset"},
      {2, {270, 130, 20, 10}, "check nearer right/bottom keeps its distance to those edges"},
      {3, {75, 20, 60, 10}, "entry: across proportional, top kept, width scaled"},
      {4, {10, 30, 200, 110}, "list: top-left kept, right and bottom margins kept"},
      {5, {180, 60, 30, 30}, "text: proportional and scaled both ways"},
      {6, {140, 10, 150, 90}, "group: margins kept"},
      {7, {275, 15, 10, 10}, "button in a group: anchored to the group's right edge"},
      {8, {155, 30, 60, 8}, "string in a group: scaled by the group's width ratio 3"},
      {12, {150, 5, kAutoSize, kAutoSize}, "auto-sized string keeps its natural size"},
  };
  for (const Case& c : cases) EXPECT_EQ(w->Control(c.control)->rect, c.expected) << c.rule;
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

}  // namespace
}  // namespace quillora
