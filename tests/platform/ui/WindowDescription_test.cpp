#include <gtest/gtest.h>

#include "platform/event/KeyCode.h"
#include "platform/ui/DescriptionParser.h"
#include "platform/ui/WindowBuilder.h"

namespace quillora {
namespace {

constexpr const char* kHead = "window\n  title \"T\"\n  size 100 50\n";

struct BadCase {
  const char* name;
  std::string body;
  const char* expected;  // a fragment of the error text
};

class BadDescription : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadDescription, IsReportedWithItsFault) {
  const BadCase& c = GetParam();
  Result<std::unique_ptr<Window>> built = BuildWindowFromText(c.body, "probe");
  ASSERT_FALSE(built.ok());
  EXPECT_EQ(built.status().CodeIn<DescriptionCode>(), DescriptionCode::Bad);
  EXPECT_NE(built.status().text().find(c.expected), std::string::npos) << built.status().text();
  EXPECT_NE(built.status().text().find("\"probe\""), std::string::npos) << built.status().text();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadDescription,
    ::testing::Values(
        BadCase{"UnknownKind", std::string(kHead) + "control 1 slider ?S\n", "unknown control kind \"slider\""},
        BadCase{"UnknownProperty", std::string(kHead) + "control 1 button ?B\n  wobble 3\n",
                "line 5: unknown control property \"wobble\""},
        BadCase{"MissingIcon", std::string(kHead) + "control 1 button ?B\n  icon \"nosuch.ico\"\n",
                "missing image \"nosuch.ico\""},
        BadCase{"MissingWindowIcon", std::string(kHead) + "  icon \"gone.ico\"\n", "missing image \"gone.ico\""},
        BadCase{"MissingListIcon", std::string(kHead) + "control 1 list ?L\n  iconlist \"~nope.ico\"\n",
                "missing image \"~nope.ico\""},
        BadCase{"BadPicture", std::string(kHead) + "control 1 entry ?E\n  picture \"@q9\"\n", "bad picture \"@q9\""},
        BadCase{"BadColumnPicture",
                std::string(kHead) + "control 1 list ?L\n  column 40 left 2 \"H\" left \"@zz\"\n", "bad picture \"@zz\""},
        BadCase{"DuplicateNumber", std::string(kHead) + "control 1 button ?A\ncontrol 1 button ?B\n",
                "control 1 is declared twice"},
        BadCase{"NoSize", "window\n  title \"T\"\n", "the window has no size"},
        BadCase{"UnclosedQuote", std::string(kHead) + "control 1 button ?B\n  text \"Close\n", "not closed"},
        BadCase{"ParentAfter", std::string(kHead) + "control 1 entry ?E\n  on 2\ncontrol 2 sheet ?S\n",
                "parent 2 is not declared before control 1"},
        BadCase{"TabOffSheet", std::string(kHead) + "control 1 group ?G\ncontrol 2 tab ?T\n  on 1\n",
                "a tab must be on a sheet"},
        BadCase{"BadNumber", std::string(kHead) + "control 1 button ?B\n  at 1 x 3 4\n", "\"x\" is not a number"},
        BadCase{"BadKey", std::string(kHead) + "  alert Hyper+Q\n", "\"Hyper+Q\" is not a key"},
        BadCase{"NotWindowFirst", "control 1 button ?B\n", "must start with window"},
        BadCase{"NoSuchDescription", "", "the description is empty"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST(WindowBuilder, MissingDescriptionIsAnError) {
  Result<std::unique_ptr<Window>> built = BuildWindow("no-such-window");
  ASSERT_FALSE(built.ok());
  EXPECT_NE(built.status().text().find("windows/no-such-window.win"), std::string::npos);
}

TEST(WindowBuilder, AboutDescriptionGivesItsControls) {
  Result<std::unique_ptr<Window>> built = BuildWindow("about");
  ASSERT_TRUE(built.ok()) << built.status().text();
  Window& w = *built.value();
  EXPECT_EQ(w.Title(), "About Quillora");
  EXPECT_EQ(w.DesignedWidth(), 185);
  EXPECT_EQ(w.DesignedHeight(), 92);
  EXPECT_FALSE(w.Resizable());
  EXPECT_EQ(w.Icon(), "brevin.ico");
  EXPECT_EQ(w.Properties().font.face, "MS Sans Serif");
  EXPECT_EQ(w.ControlNumbers(), (std::vector<int>{1, 2, 3, 4, 5}));
  const ControlView* close = w.Control(w.ControlNumber("?close"));
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->kind, ControlKind::Button);
  EXPECT_EQ(close->rect, (DialogRect{100, 78, 45, 14}));
  const ControlView* icon = w.Control(2);
  EXPECT_TRUE(icon->flat);
  EXPECT_EQ(icon->icon, "brevin.ico");
  EXPECT_TRUE(icon->text.empty());
  const ControlView* name = w.Control(3);
  EXPECT_EQ(name->font.face, "Arial");
  EXPECT_EQ(name->font.points, 14);
  EXPECT_TRUE(name->font.bold && name->font.italic);
  EXPECT_EQ(name->font.color, 0xFF00FF);
  EXPECT_EQ(w.Control(4)->rect.width, kAutoSize);
  EXPECT_EQ(w.Control(5)->kind, ControlKind::Prompt);
}

TEST(WindowBuilder, EntryTakesItsLengthFromItsTextPicture) {
  Result<std::unique_ptr<Window>> built =
      BuildWindowFromText(std::string(kHead) + "control 4 entry ?SNO:TOPIC\n  at 1 2 3 4\n  picture \"@s60\"\n", "t");
  ASSERT_TRUE(built.ok()) << built.status().text();
  EXPECT_EQ(built.value()->Control(4)->maxLength, 60);
}

TEST(WindowBuilder, EveryPropertyOfAListAndMenuIsRead) {
  std::string text = std::string(kHead) +
                     "  resizable\n  escape\n  alert F12 Ctrl+Quote\n  status 100 -1\n"
                     "control 1 item ?EXIT\n  text \"E&xit\"\n  std close\n"
                     "control 2 checkitem ?ZOOM\n  checked\n"
                     "control 6 sheet ?SHEET\n  at 4 19 347 162\n"
                     "control 7 tab ?TAB1\n  on 6\n  text \"Notes Only\"\n  tip \"t\"\n  help \"Notes Only\"\n"
                     "control 14 list ?BROWSE:1\n  at 8 50 339 142\n  hscroll\n  vscroll\n  immediate\n"
                     "  iconlist \"~mark.ico\"\n"
                     "  column 50 right 2 \"Reminder Date\" center \"@D17B\" icon resize border\n"
                     "  column 39 left 2 \"NoteDate\" left \"@d17\" resize border\n"
                     "control 16 button ?CHANGE:3\n  default\n  icon \"chg4.ico\"\n  iconleft\n"
                     "control 18 button ?CLOSE\n  cancel\n";
  Result<std::unique_ptr<Window>> built = BuildWindowFromText(text, "t");
  ASSERT_TRUE(built.ok()) << built.status().text();
  Window& w = *built.value();
  EXPECT_TRUE(w.Resizable());
  EXPECT_EQ(w.Properties().statusWidths, (std::vector<int>{100, -1}));
  EXPECT_EQ(w.Control(1)->standardAction, "close");
  EXPECT_TRUE(w.Control(2)->checkItem && w.Control(2)->checked);
  EXPECT_EQ(w.Control(7)->parent, 6);
  EXPECT_EQ(w.Control(7)->helpId, "Notes Only");
  const ControlView* list = w.Control(14);
  ASSERT_EQ(list->columns.size(), 2u);
  EXPECT_EQ(list->columns[0].justify, Justify::Right);
  EXPECT_EQ(list->columns[0].headerJustify, Justify::Center);
  EXPECT_TRUE(list->columns[0].hasIcon);
  EXPECT_FALSE(list->columns[1].hasIcon);
  EXPECT_EQ(list->iconList, (std::vector<std::string>{"~mark.ico"}));
  EXPECT_TRUE(w.Control(16)->isDefault && w.Control(16)->iconLeft);
  EXPECT_FALSE(w.Control(16)->isCancel);
  EXPECT_TRUE(w.Control(18)->isCancel && !w.Control(18)->isDefault);
  EXPECT_TRUE(w.Properties().escapeCloses);
}

TEST(WindowBuilder, ASheetOpensOnItsFirstTab) {
  Result<std::unique_ptr<Window>> built = BuildWindowFromText(
      std::string(kHead) +
          "control 1 sheet ?S\n  at 1 1 90 40\ncontrol 3 tab ?B\n  on 1\ncontrol 2 tab ?A\n  on 1\n",
      "tabs");
  ASSERT_TRUE(built.ok()) << built.status().text();
  EXPECT_EQ(built.value()->Control(1)->selected, 3);  // first declared, whatever its number
}

TEST(KeyCodes, NamesAndNumbers) {
  struct Case {
    const char* text;
    int code;
  } cases[] = {{"0x7B", 0x7B},          {"123", 123},           {"F12", KeyCode::F12},
               {"F1", KeyCode::F1},     {"Ctrl+Quote", 734},    {"Shift+F1", 0x170},
               {"Alt+Ctrl+A", 0x641},   {"ctrl+enter", 0x20D},  {"Hyper+A", -1},
               {"F13", -1},             {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(ParseKeyCode(c.text), c.code) << c.text;
}

TEST(Fonts, FacesThisDesktopLacksMapToTheirTwins) {
  EXPECT_EQ(DesktopFontFace("MS Sans Serif"), "Liberation Sans");
  EXPECT_EQ(DesktopFontFace("arial"), "Liberation Sans");
  EXPECT_EQ(DesktopFontFace("Courier New"), "Liberation Mono");
  EXPECT_EQ(DesktopFontFace("DejaVu Sans"), "DejaVu Sans");
}

// A button's caption is centred unless the description names a side; every
// other control starts at the left.
TEST(WindowBuilder, ButtonsCentreTheirCaptionUnlessToldOtherwise) {
  std::string text = std::string(kHead) +
                     "control 1 button ?PLAIN\n  text \"OK\"\n"
                     "control 2 flatbutton ?FLAT\n  text \"Today\"\n"
                     "control 3 button ?LEFT\n  text \"Email Support\"\n  justify left\n"
                     "control 4 button ?RIGHT\n  justify right\n"
                     "control 5 entry ?ENTRY\n"
                     "control 6 string ?STRING\n"
                     "control 7 string ?MIDDLE\n  justify center\n";
  Result<std::unique_ptr<Window>> built = BuildWindowFromText(text, "t");
  ASSERT_TRUE(built.ok()) << built.status().text();
  const struct {
    int control;
    Justify expected;
  } cases[] = {{1, Justify::Center}, {2, Justify::Center}, {3, Justify::Left},
               {4, Justify::Right},  {5, Justify::Left},   {6, Justify::Left}, {7, Justify::Center}};
  for (const auto& c : cases) {
    const ControlView* view = built.value()->Control(c.control);
    ASSERT_NE(view, nullptr) << c.control;
    EXPECT_EQ(view->justify, c.expected) << "control " << c.control;
  }
}

TEST(WindowBuilder, AScrollBarStandsUprightUnlessItScrollsAcross) {
  std::string text = std::string(kHead) + "control 1 scrollbar ?V\n  range 0 40\n  value 12\n"
                                          "control 2 scrollbar ?H\n  hscroll\n  hidden\n";
  Result<std::unique_ptr<Window>> built = BuildWindowFromText(text, "t");
  ASSERT_TRUE(built.ok()) << built.status().text();
  const ControlView* upright = built.value()->Control(1);
  EXPECT_EQ(upright->kind, ControlKind::ScrollBar);
  EXPECT_FALSE(upright->hScroll);
  EXPECT_EQ(upright->rangeHigh, 40);
  EXPECT_EQ(upright->value, 12);
  EXPECT_TRUE(built.value()->Control(2)->hScroll);
  EXPECT_TRUE(built.value()->Control(2)->hidden);
}

}  // namespace
}  // namespace quillora
