// Every window the program can open builds whole once the program's start-up
// has entered its modules' control kinds: the framework's own windows (date
// picker, query dialog, print preview and its dialogs, report progress) too.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/Resources.h"
#include "platform/ui/ControlKindRegistry.h"
#include "platform/ui/WindowBuilder.h"
#include "windows/ProcedureModuleInit.h"

namespace quillora {
namespace {

std::vector<std::string> WindowDescriptionNames() {
  const std::string prefix = "windows/";
  const std::string suffix = ".win";
  std::vector<std::string> names;
  for (std::string_view path : EmbeddedResourceNames()) {
    std::string p(path);
    if (p.rfind(prefix, 0) == 0 && p.size() > prefix.size() + suffix.size() &&
        p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0)
      names.push_back(p.substr(prefix.size(), p.size() - prefix.size() - suffix.size()));
  }
  return names;
}

std::vector<int> ControlsBuilt(const std::string& name) {
  Result<std::unique_ptr<Window>> built = BuildWindow(name);
  EXPECT_TRUE(built.ok()) << built.status().text();
  return built.ok() ? built.value()->ControlNumbers() : std::vector<int>{};
}

TEST(EveryWindowBuilds, AfterTheStartUpsModuleInitsNoControlOfAnyDescriptionIsLeftOut) {
  std::vector<std::string> names = WindowDescriptionNames();
  for (const char* framework : {"DatePicker", "qbe", "PagePreview", "PreviewJump", "PreviewDisplay", "PreviewAskPages"})
    EXPECT_NE(std::find(names.begin(), names.end(), framework), names.end()) << framework << " not embedded";
  for (const std::string& name : names) {
    ControlKindRegistry::Clear();  // every kind: the whole description
    std::vector<int> whole = ControlsBuilt(name);
    ProcedureModuleInits();
    EXPECT_EQ(ControlsBuilt(name), whole) << "controls of \"" << name << "\" left out";
  }
  ControlKindRegistry::Clear();
}

// Buttons show their caption centred; only the main list's "Email Support"
// and the note form's "GoToURL" have theirs at the left.
TEST(EveryWindowBuilds, ButtonCaptionsAreCentredButForTheTwoAtTheLeft) {
  const std::vector<std::pair<std::string, std::string>> leftButtons = {{"Main", "?BUTTON11"},
                                                                        {"UpdateSNotes", "?BUTTON6"}};
  ControlKindRegistry::Clear();
  int buttons = 0;
  for (const std::string& name : WindowDescriptionNames()) {
    Result<std::unique_ptr<Window>> built = BuildWindow(name);
    ASSERT_TRUE(built.ok()) << built.status().text();
    for (int n : built.value()->ControlNumbers()) {
      const ControlView* c = built.value()->Control(n);
      if (c->kind != ControlKind::Button) continue;
      ++buttons;
      bool left = std::find(leftButtons.begin(), leftButtons.end(), std::pair(name, c->label)) != leftButtons.end();
      EXPECT_EQ(c->justify, left ? Justify::Left : Justify::Center) << name << " " << c->label << " " << c->text;
    }
  }
  EXPECT_GT(buttons, 20);
}

}  // namespace
}  // namespace quillora
