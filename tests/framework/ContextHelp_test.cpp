// Context help: which page the help key and the Help button ask the viewer
// for, the F1 refusal, the shared F1 alias, and the window link.

#include "framework/ContextHelp.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/desktop/HelpViewer.h"
#include "support/doubles/ScriptedDisplay.h"
#include "platform/event/KeyAlias.h"
#include "support/ScopedServices.h"

namespace quillora {
namespace {

constexpr int kF12 = ContextHelp::kHelpKey;
constexpr int kF1 = ContextHelp::kF1Key;

// The main list's help set-up: window topic and control topics.
void SetUpMainList(ContextHelp& help) {
  ASSERT_EQ(help.HelpInit("notes.chm", kF12), 1);
  help.HelpSetProcedureTopic("Main.htm");
  const std::vector<std::pair<int, const char*>> topics = {
      {7, "Notes Only.htm"}, {9, "Current Reminders.htm"}, {10, "Done Items.htm"},
      {11, "Everything.htm"}, {15, "Insert.htm"}, {16, "Change.htm"},
      {18, "Close Program.htm"}, {20, "Print One Note.htm"}, {21, "Delete.htm"},
      {22, "View Archive.htm"}};
  for (const auto& [control, topic] : topics) help.HelpAddControlTopic(control, topic);
}

class ContextHelpTest : public ::testing::Test {
 protected:
  void SetUp() override { services_.Install({.display = &display_, .helpViewer = &viewer_}); }
  void TearDown() override { services_.Restore(); }
  std::vector<HelpRequest> Shown() const { return viewer_.Requests(); }

  RecordingHelpViewer viewer_;
  ScriptedDisplay display_;
  testing::ScopedServices services_;
};

TEST_F(ContextHelpTest, HelpKeyShowsTheFocusedControlsTopicElseTheWindowsElseTheContents) {
  ContextHelp mainList;
  SetUpMainList(mainList);
  ContextHelp archiveForm;  // a form with a window topic and no control topics
  ASSERT_EQ(archiveForm.HelpInit("notes.chm", kF12), 1);
  archiveForm.HelpSetProcedureTopic("UpdateSNotes.htm");
  ContextHelp about;  // no topics at all
  ASSERT_EQ(about.HelpInit("notes.chm", kF12), 1);

  struct Case {
    const char* what;
    ContextHelp* help;
    int key;
    int focus;
    HelpRequest expected;
  };
  const std::vector<Case> cases = {
      {"F12 on Delete", &mainList, kF12, 21, {"notes.chm::/Delete.htm", kHelpDisplayTopic}},
      {"F1 on Delete", &mainList, kF1, 21, {"notes.chm::/Delete.htm", kHelpDisplayTopic}},
      {"F1 on a tab", &mainList, kF1, 9, {"notes.chm::/Current Reminders.htm", kHelpDisplayTopic}},
      {"F12 on the list", &mainList, kF12, 14, {"notes.chm::/Main.htm", kHelpDisplayTopic}},
      {"F12 with no focus", &mainList, kF12, 0, {"notes.chm::/Main.htm", kHelpDisplayTopic}},
      {"F1 in the archived-note form", &archiveForm, kF1, 2, {"notes.chm::/UpdateSNotes.htm", kHelpDisplayTopic}},
      {"F1 in the About window", &about, kF1, 1, {"notes.chm", kHelpTableOfContents}},
      {"F12 in the About window", &about, kF12, 0, {"notes.chm", kHelpTableOfContents}},
  };
  for (const Case& c : cases) {
    viewer_.Clear();
    EXPECT_EQ(c.help->HelpKeyHandler(c.key, c.focus), 0) << c.what;
    ASSERT_EQ(Shown().size(), 1u) << c.what;
    EXPECT_EQ(Shown()[0], c.expected) << c.what;
  }

  // Other keys go on to the window's own handling without help.
  viewer_.Clear();
  for (int key : {0x71, kF12 | 0x100, kF1 | 0x200, 0x0D}) EXPECT_EQ(mainList.HelpKeyHandler(key, 21), 0);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ContextHelpTest, HelpButtonShowsTheWindowTopicOrTheFileAlone) {
  ContextHelp help;
  SetUpMainList(help);
  help.HelpShowTopic("", 1);
  help.HelpShowTopic("ignored.htm", 1);
  help.HelpShowTopic("Delete.htm   ", 0);  // trailing blanks are not part of the topic
  help.HelpShowContents();

  ContextHelp noTopic;
  ASSERT_EQ(noTopic.HelpInit("notes.chm  ", kF12), 1);
  noTopic.HelpShowTopic("", 1);

  const std::vector<HelpRequest> expected = {
      {"notes.chm::/Main.htm", kHelpDisplayTopic},
      {"notes.chm::/Main.htm", kHelpDisplayTopic},
      {"notes.chm::/Delete.htm", kHelpDisplayTopic},
      {"notes.chm", kHelpTableOfContents},
      {"notes.chm", kHelpDisplayTopic},  // the viewer shows the file's default page
  };
  EXPECT_EQ(Shown(), expected);
}

TEST_F(ContextHelpTest, AddingATopicTwiceForOneControlKeepsOneEntryWithTheSecondTopic) {
  ContextHelp help;
  ASSERT_EQ(help.HelpInit("notes.chm", kF12), 1);
  help.HelpAddControlTopic(16, "Archive.htm");
  help.HelpAddControlTopic(4, "Topic.htm");
  help.HelpAddControlTopic(16, "Other.htm");
  EXPECT_EQ(help.ControlTopicCount(), 2u);
  EXPECT_EQ(help.ControlTopic(16), "Other.htm");
  EXPECT_EQ(help.HelpFor(16).path, "notes.chm::/Other.htm");
}

TEST_F(ContextHelpTest, InertObjectsShowNothing) {
  ContextHelp never;  // never initialised
  never.HelpSetProcedureTopic("Main.htm");
  never.HelpAddControlTopic(1, "One.htm");
  never.HelpShowTopic("Main.htm", 0);
  never.HelpShowContents();
  EXPECT_EQ(never.HelpShowControlTopic(1), 0);
  EXPECT_EQ(never.HelpKeyHandler(kF12, 1), 0);
  EXPECT_EQ(never.HelpShutdown(), 1);
  EXPECT_EQ(never.ProcedureTopic(), "");
  EXPECT_EQ(never.ControlTopicCount(), 0u);

  ContextHelp blankFile;  // ready, but with no help file
  ASSERT_EQ(blankFile.HelpInit("   ", kF12), 1);
  blankFile.HelpSetProcedureTopic("Main.htm");
  blankFile.HelpShowTopic("Main.htm", 0);
  blankFile.HelpShowContents();
  blankFile.HelpKeyHandler(kF12, 0);

  ContextHelp shutDown;
  SetUpMainList(shutDown);
  EXPECT_EQ(shutDown.HelpShutdown(), 1);
  EXPECT_EQ(shutDown.HelpShutdown(), 1);
  shutDown.HelpKeyHandler(kF12, 21);
  shutDown.HelpShowContents();
  EXPECT_FALSE(shutDown.Ready());

  EXPECT_TRUE(Shown().empty());
}

TEST_F(ContextHelpTest, F1AsTheHelpKeyIsRefusedWithTheStopBox) {
  display_.AnswerNextMessage(Button::Ignore);
  ContextHelp help;
  EXPECT_EQ(help.HelpInit("notes.chm", kF1), 0);
  EXPECT_FALSE(help.Ready());
  EXPECT_EQ(help.HelpFile(), "notes.chm");

  const auto messages = display_.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].request.caption, "Stop");
  EXPECT_EQ(messages[0].request.text, "HTML Help Cannot use the F1Key as it's Aliased KEY!");
  EXPECT_EQ(messages[0].request.buttons, Button::Abort | Button::Ignore);

  help.HelpSetProcedureTopic("Main.htm");
  help.HelpKeyHandler(kF1, 0);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(help.HelpShutdown(), 1);
}

TEST_F(ContextHelpTest, LongTopicsAndPathsAreCut) {
  ContextHelp help;
  const std::string longFile = std::string(300, 'f');
  ASSERT_EQ(help.HelpInit(longFile, kF12), 1);
  EXPECT_EQ(help.HelpFile(), std::string(255, 'f'));
  help.HelpSetProcedureTopic(std::string(300, 't'));
  EXPECT_EQ(help.ProcedureTopic(), std::string(255, 't'));
  help.HelpAddControlTopic(3, std::string(300, 'c') + "   ");
  EXPECT_EQ(help.ControlTopic(3), std::string(255, 'c'));

  help.HelpShowTopic("", 1);  // 255 + 3 + 255 = 513 characters before the cut
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].path, (std::string(255, 'f') + "::/" + std::string(255, 't')).substr(0, 511));
}

TEST_F(ContextHelpTest, F1StaysAliasedToTheHelpKeyWhileAnyHelpObjectIsReady) {
  ClearKeyAlias(kF1);
  {
    ContextHelp mainList;
    SetUpMainList(mainList);
    EXPECT_EQ(AliasedKey(kF1), kF12);
    {
      ContextHelp form;
      ASSERT_EQ(form.HelpInit("notes.chm", kF12), 1);
      form.HelpInit("notes.chm", kF12);  // a second init holds no second alias
      EXPECT_EQ(form.HelpShutdown(), 1);
    }
    // The form closed over the main list: F1 still reaches the main list's help.
    EXPECT_TRUE(ContextHelp::F1Aliased());
    EXPECT_EQ(AliasedKey(kF1), kF12);
  }  // the destructor shuts the last one down
  EXPECT_FALSE(ContextHelp::F1Aliased());
  EXPECT_EQ(AliasedKey(kF1), kF1);
  EXPECT_EQ(ContextHelp::HelpKeyCode(), kF12);
}

// A window as the runtime would present it to its help object.
class FakeWindow : public HelpWindowLink {
 public:
  void AlertKey(int keyCode) override { alerted.push_back(keyCode); }
  int AddAlertKeyHandler(std::function<void(int, int)> handler) override {
    handlers[++lastId] = std::move(handler);
    return lastId;
  }
  void RemoveAlertKeyHandler(int id) override { handlers.erase(id); }
  void PressAlertedKey(int key, int focus) {
    auto copy = handlers;
    for (auto& [id, handler] : copy) handler(key, focus);
  }
  std::vector<int> alerted;
  std::map<int, std::function<void(int, int)>> handlers;
  int lastId = 0;
};

TEST_F(ContextHelpTest, InitAlertsTheHelpKeyOnTheWindowAndShutdownRemovesItsHandler) {
  FakeWindow window;
  {
    ContextHelp help;
    ASSERT_EQ(help.HelpInit("notes.chm", kF12, &window), 1);
    help.HelpSetProcedureTopic("BrowseNotes.htm");
    help.HelpAddControlTopic(11, "Close Archive.htm");
    EXPECT_EQ(window.alerted, std::vector<int>{kF12});
    ASSERT_EQ(window.handlers.size(), 1u);

    window.PressAlertedKey(kF12, 11);
    window.PressAlertedKey(kF1, 2);
    const std::vector<HelpRequest> expected = {{"notes.chm::/Close Archive.htm", kHelpDisplayTopic},
                                               {"notes.chm::/BrowseNotes.htm", kHelpDisplayTopic}};
    EXPECT_EQ(Shown(), expected);
    EXPECT_EQ(help.HelpShutdown(), 1);
    EXPECT_TRUE(window.handlers.empty());
  }
  ContextHelp refused;
  display_.AnswerNextMessage(Button::Ignore);
  EXPECT_EQ(refused.HelpInit("notes.chm", kF1, &window), 0);
  EXPECT_TRUE(window.handlers.empty());
  EXPECT_EQ(window.alerted.size(), 1u);
}

TEST(HelpTopicNameTest, IsTheHelpIdFollowedByHtm) {
  EXPECT_EQ(HelpTopicName("Main"), "Main.htm");
  EXPECT_EQ(HelpTopicName("Close Program  "), "Close Program.htm");
  EXPECT_EQ(HelpTopicName("   "), "");
}

}  // namespace
}  // namespace quillora
