#include <gtest/gtest.h>

#include "platform/ui/ControlKindRegistry.h"
#include "platform/ui/WindowBuilder.h"

namespace quillora {
namespace {

constexpr const char* kMixed = R"(window
  size 200 100
control 1 menu ?FILE
  text "&File"
control 2 item ?EXIT
  on 1
  text "E&xit"
control 3 sheet ?SHEET
  at 4 4 150 70
control 4 tab ?TAB1
  on 3
  text "First"
control 5 entry ?NAME
  on 4
  at 10 20 60 10
control 6 button ?OK
  at 150 80 40 14
  text "OK"
control 7 check ?DONE
  at 10 80 auto auto
  text "Done"
)";

class ControlKindRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { ControlKindRegistry::Clear(); }
  void TearDown() override { ControlKindRegistry::Clear(); }

  std::vector<int> Built() {
    Result<std::unique_ptr<Window>> built = BuildWindowFromText(kMixed, "mixed");
    EXPECT_TRUE(built.ok()) << built.status().text();
    return built.ok() ? built.value()->ControlNumbers() : std::vector<int>{};
  }
};

TEST_F(ControlKindRegistryTest, AnEmptyTableBuildsEveryKind) {
  EXPECT_FALSE(ControlKindRegistry::Restricting());
  EXPECT_EQ(Built(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(ControlKindRegistryTest, KindsNobodyEnteredAreLeftOutWithWhatTheyHold) {
  struct Case {
    std::initializer_list<ControlKind> entered;
    std::vector<int> built;
  };
  const Case cases[] = {
      // The sheet is not entered: its tab and the entry on the tab go too.
      {{ControlKind::Button, ControlKind::Entry, ControlKind::Tab}, {1, 2, 6}},
      // The sheet is, the tab is not: the entry on the tab goes with it.
      {{ControlKind::Button, ControlKind::Sheet, ControlKind::Entry}, {1, 2, 3, 6}},
      {{ControlKind::Check}, {1, 2, 7}},  // menus need no entry
      {{ControlKind::Sheet, ControlKind::Tab, ControlKind::Entry, ControlKind::Button, ControlKind::Check},
       {1, 2, 3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    ControlKindRegistry::Clear();
    ControlKindRegistry::Enter(c.entered);
    EXPECT_TRUE(ControlKindRegistry::Restricting());
    EXPECT_EQ(Built(), c.built);
  }
}

TEST_F(ControlKindRegistryTest, EnteringTwiceKeepsOneEntry) {
  ControlKindRegistry::Enter({ControlKind::Button, ControlKind::String});
  ControlKindRegistry::Enter({ControlKind::Button});
  EXPECT_EQ(ControlKindRegistry::Entered(), (std::vector<ControlKind>{ControlKind::String, ControlKind::Button}));
}

}  // namespace
}  // namespace quillora
