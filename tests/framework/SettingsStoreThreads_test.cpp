#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/SettingsStore.h"
#include "framework/SettingsStoreFixture.h"
#include "platform/profile/ReadOnlyFolder.h"

namespace quillora {
namespace {

std::vector<SettingsRecord> ListOf(const std::string& tag, int lines) {
  std::vector<SettingsRecord> list;
  for (int i = 1; i <= lines; ++i) list.push_back({tag, std::to_string(i), "", ""});
  return list;
}

// Two windows on two threads save the same list and the same window section
// over and over while a third thread reads them: every read sees one writer's
// whole list and one writer's whole window, never a mix.
TEST_F(SettingsStoreTest, TwoThreadsWritingAtOnceNeverInterleave) {
  constexpr int kRounds = 25;
  const WindowPlacement windowA{false, false, 10, 11, 100, 110, true};
  const WindowPlacement windowB{false, false, 20, 21, 200, 210, true};
  std::atomic<int> writersLeft{2};
  auto writer = [&](const std::string& tag, int lines, const WindowPlacement& window) {
    for (int round = 0; round < kRounds; ++round) {
      store_.SettingsUpdateQueue("Query", "Main$shared$$Query", ListOf(tag, lines));
      store_.SettingsSaveWindow("QBE-Main", window);
    }
    --writersLeft;
  };
  std::vector<std::string> mixed;
  std::thread a(writer, "A", 5, windowA);
  std::thread b(writer, "B", 3, windowB);
  do {
    std::vector<SettingsRecord> read;
    store_.SettingsFetchQueue("Query", "Main$shared$$Query", 4, read);
    for (const SettingsRecord& record : read)
      if (record[0] != read.front()[0]) mixed.push_back("list " + record[0] + " after " + read.front()[0]);
    if (!read.empty() && read.size() != (read.front()[0] == "A" ? 5u : 3u))
      mixed.push_back("list of " + read.front()[0] + " with " + std::to_string(read.size()) + " lines");

    WindowPlacement window{false, false, 0, 0, 0, 0, true};
    if (store_.SettingsRestoreWindow("QBE-Main", window) && !(window == windowA) && !(window == windowB))
      mixed.push_back("window " + std::to_string(window.x) + "/" + std::to_string(window.width));
  } while (writersLeft > 0);
  a.join();
  b.join();
  EXPECT_TRUE(mixed.empty()) << mixed.front();
}

TEST_F(SettingsStoreTest, ReadOnlyFolderLosesNothingStoredAndTheStoreKeepsWorking) {
  const WindowPlacement saved{false, false, 10, 20, 300, 200, true};
  store_.SettingsSaveWindow("Main", saved);
  store_.SettingsUpdateQueue("Query", "Main$q$$Query", {{"SNO:DONE", "N", "", ""}});
  std::string before = FileText();
  {
    testing::ReadOnlyFolder readOnly(Folder());
    if (!readOnly.works()) GTEST_SKIP() << "cannot make a folder read-only here";
    store_.SettingsSaveWindow("Main", {true, false, 0, 0, 0, 0, true});
    store_.SettingsUpdateQueue("Query", "Main$q$$Query", {{"X", "", "", ""}, {"Y", "", "", ""}});
    store_.SettingsAddSector("Main$q$$Query");
    store_.SettingsShutdown();

    WindowPlacement window{false, false, 0, 0, 0, 0, true};
    EXPECT_TRUE(store_.SettingsRestoreWindow("Main", window));
    EXPECT_EQ(window, saved);
  }
  EXPECT_EQ(FileText(), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), {}), 1) << "no temporary files left";

  // Writable again: the same store writes as before.
  store_.SettingsSaveWindow("Main", {false, true, 0, 0, 0, 0, true});
  EXPECT_EQ(store_.SettingsFetch("Main", "Minimize", ""), "Yes");
  store_.SettingsAddSector("Main$q$$Query");
  EXPECT_EQ(store_.SettingsListSectors("Main", "", "Query").size(), 1u);
}

}  // namespace
}  // namespace quillora
