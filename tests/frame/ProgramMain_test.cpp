#include "frame/ProgramMain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame/ProgramThreads.h"
#include "frame/ThreadManagers.h"
#include "framework/ErrorReporter.h"
#include "framework/SettingsStore.h"
#include "platform/desktop/DesktopServices.h"
#include "support/doubles/RecordingFullDragSetting.h"
#include "support/doubles/ScriptedDisplay.h"
#include "platform/thread/ProgramRuntime.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/ScopedServices.h"

namespace quillora {
namespace {

class ProgramMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetThreadLifecycle(&threads_);
    services_.Install({.display = &display_});
  }
  void TearDown() override {
    services_.Restore();
    SetThreadLifecycle(nullptr);
  }
  testing::TempDir config_;
  testing::ScopedEnv configHome_{"XDG_CONFIG_HOME", config_.path().c_str()};
  testing::ScopedWorkingDir workingDir_;
  ProgramThreads threads_;
  ScriptedDisplay display_;
  testing::ScopedServices services_;
};

TEST_F(ProgramMainTest, MainListRunsWithServicesBoundAndManagersMade) {
  bool managersMade = false;
  std::string helpFile;
  int code = RunProgram([&] {
    ProgramMain([&] {
      managersMade = RelateSnotes() != nullptr && RelateArchive() != nullptr;
      helpFile = ProgramHelpFile();
      // The settings store is bound to QVX3.INI in the settings folder.
      AppSettings().SettingsUpdate("Main", "Maximize", "No");
    });
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(managersMade);
  EXPECT_EQ(helpFile, "notes.chm");
  std::ifstream ini(config_.path() / "quillora" / "QVX3.INI");
  std::string content((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
  EXPECT_NE(content.find("[Main]"), std::string::npos);
  EXPECT_NE(content.find("Maximize=No"), std::string::npos);
  // Making the managers opens nothing: no notes file appears on disk.
  EXPECT_FALSE(std::filesystem::exists(workingDir_.path() / "QVX.db"));
  EXPECT_TRUE(display_.Messages().empty());
}

TEST_F(ProgramMainTest, FullWindowDragIsOffWhileTheMainListRunsOnlyWhenItWasOn) {
  struct Case {
    std::int32_t initial;
    bool readable;
    std::int32_t duringMainList;
    std::vector<std::int32_t> writes;
  };
  const Case cases[] = {
      {1, true, 0, {0, 1}},
      {0, true, 0, {}},
      {2, true, 2, {}},     // only exactly 1 counts as on
      {1, false, 1, {}},    // an unreadable setting is never touched
  };
  for (const Case& c : cases) {
    RecordingFullDragSetting setting(c.initial, c.readable);
    testing::ScopedServices settingInstalled({.fullDragSetting = &setting});
    std::int32_t during = -1;
    RunProgram([&] { ProgramMain([&] { during = setting.Value(); }); });
    EXPECT_EQ(during, c.duringMainList) << "initial " << c.initial;
    EXPECT_EQ(setting.Writes(), c.writes) << "initial " << c.initial;
  }
}

}  // namespace
}  // namespace quillora
