#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/ui/ControlKindRegistry.h"
#include "platform/ui/WindowBuilder.h"
#include "windows/ProcedureModuleInit.h"

namespace quillora {
namespace {

struct DescriptionCase {
  const char* name;
  void (*moduleInit)();  // the module's ProcedureModuleInit
  const char* title;
  int width;
  int height;
  std::size_t controls;
  std::map<int, std::string> helpIds;  // every control carrying one
};

class WindowDescriptions : public ::testing::TestWithParam<DescriptionCase> {
 protected:
  void TearDown() override { ControlKindRegistry::Clear(); }
};

// Each builds (pictures, icons and syntax checked by the builder), and with
// only its own module's kinds entered no control is left out: every kind a
// description uses is one its module enters.
TEST_P(WindowDescriptions, BuildWholeUnderTheProgramsControlKinds) {
  const DescriptionCase& c = GetParam();
  c.moduleInit();
  Result<std::unique_ptr<Window>> built = BuildWindow(c.name);
  ASSERT_TRUE(built.ok()) << built.status().text();
  Window& w = *built.value();
  EXPECT_EQ(w.Properties().title, c.title);
  EXPECT_EQ(w.DesignedWidth(), c.width);
  EXPECT_EQ(w.DesignedHeight(), c.height);
  EXPECT_EQ(w.ControlNumbers().size(), c.controls);
  std::map<int, std::string> helpIds;
  for (int n : w.ControlNumbers())
    if (!w.Control(n)->helpId.empty()) helpIds[n] = w.Control(n)->helpId;
  EXPECT_EQ(helpIds, c.helpIds);
}

INSTANTIATE_TEST_SUITE_P(
    Program, WindowDescriptions,
    ::testing::Values(
        DescriptionCase{"about", aboutProcedureModuleInit, "About Quillora", 185, 92, 5, {}},
        DescriptionCase{"Main",
                        MainProcedureModuleInit,
                        "Quillora",
                        353,
                        270,
                        22,
                        {{7, "Notes Only"},
                         {9, "Current Reminders"},
                         {10, "Done Items"},
                         {11, "Everything"},
                         {15, "Insert"},
                         {16, "Change"},
                         {18, "Close Program"},
                         {20, "Print One Note"},
                         {21, "Delete"},
                         {22, "View Archive"}}},
        DescriptionCase{"BrowseARC",
                        BrowseARCProcedureModuleInit,
                        "Quillora  ARCHIVE FILE",
                        353,
                        247,
                        11,
                        {{1, "Print One Note"}, {4, "Change"}, {5, "Delete"}, {7, "Archived Records"}, {11, "Close Archive"}}},
        DescriptionCase{"UpdateSNotes1", UpdateSNotes1ProcedureModuleInit, "Update the ARCHIVED Notes File", 320, 259, 12, {}}),
    [](const ::testing::TestParamInfo<DescriptionCase>& info) { return std::string(info.param.name); });

// What the list windows' code relies on beyond what the table above checks.
TEST(WindowDescriptionsDetail, ListsAndEntriesAsTheWindowsUseThem) {
  Result<std::unique_ptr<Window>> main = BuildWindow("Main");
  ASSERT_TRUE(main.ok()) << main.status().text();
  Window& m = *main.value();
  EXPECT_EQ(m.HelpId(), "Main");
  const ControlView* list = m.Control(14);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->iconList, std::vector<std::string>{"~mark.ico"});
  ASSERT_EQ(list->columns.size(), 4u);
  EXPECT_TRUE(list->columns[0].hasIcon);
  EXPECT_EQ(list->columns[0].justify, Justify::Right);
  EXPECT_EQ(m.Control(13)->parent, 11);  // the topic entry stands on Everything
  EXPECT_EQ(m.Control(13)->maxLength, 60);
  EXPECT_EQ(m.Control(17)->standardAction, "help");
  EXPECT_TRUE(m.Control(8)->hidden);
  EXPECT_TRUE(m.Control(16)->isDefault);

  Result<std::unique_ptr<Window>> archive = BuildWindow("BrowseARC");
  ASSERT_TRUE(archive.ok()) << archive.status().text();
  Window& a = *archive.value();
  EXPECT_EQ(a.Properties().font.color, 0x000000FF);
  EXPECT_TRUE(a.Control(3)->disabled);
  EXPECT_EQ(a.HelpId(), "BrowseNotes");

  Result<std::unique_ptr<Window>> form = BuildWindow("UpdateSNotes1");
  ASSERT_TRUE(form.ok()) << form.status().text();
  Window& f = *form.value();
  EXPECT_EQ(f.HelpId(), "UpdateSNotes");
  EXPECT_EQ(f.Properties().wallpaper, "notepad.bmp");
  EXPECT_EQ(f.Picture(8), "@d17");
  EXPECT_EQ(f.Control(12)->maxLength, 5050);
  EXPECT_TRUE(f.Control(6)->hidden);
}

}  // namespace
}  // namespace quillora
