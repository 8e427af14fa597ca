#include <gtest/gtest.h>

#include <string>

#include "platform/desktop/DesktopServices.h"

namespace quillora {
namespace {

class ShellOpenTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallShell(&shell_); }
  void TearDown() override { InstallShell(nullptr); }
  RecordingShell shell_;
};

TEST_F(ShellOpenTest, TargetReachesTheShellTrimmedAndCut) {
  struct Case {
    std::string target;
    std::string expected;
  };
  const std::string long300(300, 'a');
  const std::string blanksAtCut = std::string(250, 'b') + std::string(10, ' ') + "tail";
  const Case cases[] = {
      {"https://example.org/notes   ", "https://example.org/notes"},
      {"mailto:me@example.org?subject=Lunch", "mailto:me@example.org?subject=Lunch"},
      {long300, std::string(255, 'a')},
      {long300 + "     ", std::string(255, 'a')},
      // Cut inside a run of blanks: the blanks never reach the shell either.
      {blanksAtCut, std::string(250, 'b')},
      {"   ", ""},
  };
  for (const Case& c : cases) ShellOpen(0, c.target);
  auto opened = shell_.Opened();
  ASSERT_EQ(opened.size(), std::size(cases));
  for (std::size_t i = 0; i < opened.size(); ++i) EXPECT_EQ(opened[i], cases[i].expected) << "case " << i;
}

TEST(FullDragSettingTest, TheDesktopSettingReadsOffAndIsNeverWritten) {
  DesktopFullDragSetting setting;
  std::int32_t value = 5;
  EXPECT_TRUE(setting.Read(value));
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(setting.Write(1));
}

}  // namespace
}  // namespace quillora
