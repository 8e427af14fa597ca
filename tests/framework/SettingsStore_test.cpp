#include "framework/SettingsStore.h"

#include <gtest/gtest.h>

#include "framework/SettingsStoreFixture.h"

namespace quillora {

static void PrintTo(const WindowPlacement& w, std::ostream* out) {
  *out << "{max " << w.maximized << " min " << w.minimized << " " << w.x << "," << w.y << " " << w.width << "x"
       << w.height << (w.resizable ? " resizable}" : "}");
}

namespace {

// The placement a window gets from its description when it opens.
WindowPlacement Opened(bool resizable) { return {false, false, 40, 30, 250, 180, resizable}; }

struct WindowCase {
  const char* what;
  WindowPlacement closed;    // the window as it closed
  std::string entries;       // the section written
  WindowPlacement reopened;  // Opened() after restoring
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << "\"" << c.what << "\""; }

class SettingsWindowTest : public SettingsStoreTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(SettingsWindowTest, SavesTheEntriesOfItsStateAndRestoresThem) {
  const WindowCase& c = GetParam();
  // A previous normal close leaves position and size that a later close must clear.
  store_.SettingsSaveWindow("Main", {false, false, 1, 2, 3, 4, true});
  store_.SettingsSaveWindow("Main", c.closed);
  EXPECT_EQ(FileText(), "[Main]\n" + c.entries);

  WindowPlacement window = Opened(c.closed.resizable);
  EXPECT_TRUE(store_.SettingsRestoreWindow("main", window));
  EXPECT_EQ(window, c.reopened);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsWindowTest,
    ::testing::Values(
        WindowCase{"normal, resizable", {false, false, -5, 7, 300, 200, true},
                   "Maximize=No\nMinimize=No\nXPos=-5\nYPos=7\nWidth=300\nHeight=200\n",
                   {false, false, -5, 7, 300, 200, true}},
        WindowCase{"normal, fixed size: position only", {false, false, 12, 13, 300, 200, false},
                   "Maximize=No\nMinimize=No\nXPos=12\nYPos=13\n", {false, false, 12, 13, 250, 180, false}},
        WindowCase{"maximised: no position, reopens maximised over the description's place",
                   {true, false, 0, 0, 900, 700, true}, "Maximize=Yes\nMinimize=No\n",
                   {true, false, 40, 30, 250, 180, true}},
        WindowCase{"minimised: no position, reopens minimised", {false, true, 0, 0, 10, 10, true},
                   "Maximize=No\nMinimize=Yes\n", {false, true, 40, 30, 250, 180, true}}));

TEST_F(SettingsStoreTest, RestoreUnmaximisesAWindowStoredAsNotMaximised) {
  store_.SettingsSaveWindow("Main", {false, false, 5, 6, 70, 80, true});
  WindowPlacement window{true, true, 0, 0, 1, 1, true};
  ASSERT_TRUE(store_.SettingsRestoreWindow("Main", window));
  EXPECT_EQ(window, (WindowPlacement{false, false, 5, 6, 70, 80, true}));
}

TEST_F(SettingsStoreTest, HandEditedWindowEntriesApplyOnlyWhatIsSound) {
  WriteFile(
      "[about]\nMaximize=No\nMinimize=No\nXPos=3\nYPos=4\nWidth=500\nHeight=400\n"
      "[Main]\nMaximize=No\nXPos=12abc\nYPos=\nWidth=99999999999\nHeight=-20\n"
      "[printnote]\nMaximize=yes\nXPos=1\n"
      "[MultiNote]\nXPos=1\n");
  WindowPlacement about = Opened(false);
  ASSERT_TRUE(store_.SettingsRestoreWindow("about", about));
  EXPECT_EQ(about, (WindowPlacement{false, false, 3, 4, 250, 180, false})) << "no size for a fixed window";

  WindowPlacement main = Opened(true);
  ASSERT_TRUE(store_.SettingsRestoreWindow("Main", main));
  EXPECT_EQ(main, (WindowPlacement{false, false, 40, 30, 250, -20, true})) << "numbers only, applied unchanged";

  for (const char* section : {"printnote", "MultiNote", "NeverSaved"}) {
    WindowPlacement window = Opened(false);
    EXPECT_FALSE(store_.SettingsRestoreWindow(section, window)) << section;
    EXPECT_EQ(window, Opened(false)) << section;
  }
}

TEST_F(SettingsStoreTest, TextsLoseTrailingBlanksAndValuesAreCut) {
  store_.SettingsUpdate("Main  ", "XPos ", "12   ");
  EXPECT_EQ(FileText(), "[Main]\nXPos=12\n");
  EXPECT_EQ(store_.SettingsFetch("Main", "Missing", "dflt   "), "dflt");

  store_.SettingsUpdate("Query", "Long", std::string(5000, 'v'));
  EXPECT_EQ(store_.SettingsFetch("Query", "Long", ""), std::string(SettingsValueMax, 'v'));

  store_.SettingsUpdate("Main", "Empty", "");
  EXPECT_EQ(store_.SettingsFetch("Main", "Empty", "dflt"), "") << "an empty value is an entry";
  store_.SettingsDeleteEntry("Main", "Empty");
  EXPECT_EQ(store_.SettingsFetch("Main", "Empty", "dflt"), "dflt");
}

TEST_F(SettingsStoreTest, UnboundStoreReadsDefaultsAndWritesNothing) {
  SettingsStore unbound;
  unbound.SettingsUpdate("Main", "XPos", "1");
  unbound.SettingsSaveWindow("Main", {false, false, 1, 2, 3, 4, true});
  unbound.SettingsAddSector("Main$q$$Query");
  unbound.SettingsShutdown();
  EXPECT_EQ(unbound.SettingsFetch("Main", "XPos", "d"), "d");
  EXPECT_TRUE(unbound.SettingsListSectors("", "", "").empty());
  EXPECT_TRUE(std::filesystem::is_empty(config_.path()));
}

TEST_F(SettingsStoreTest, StoredListRoundTripsInItsFileLayout) {
  std::vector<SettingsRecord> query = {{"UPPER(SNO:TOPIC)", "", "^abc", ""}, {"SNO:DONE", "Y", "", ""}};
  store_.SettingsUpdateQueue("Query", "Main$tsMRU$$Query", query);
  EXPECT_EQ(FileText(),
            "[Query]\nMain$tsMRU$$Query=2\nMain$tsMRU$$Query_1=UPPER(SNO:TOPIC),,^abc,\n"
            "Main$tsMRU$$Query_2=SNO:DONE,Y,,\n");

  std::vector<SettingsRecord> read = {{"kept", "", "", ""}};
  store_.SettingsFetchQueue("Query", "Main$tsMRU$$Query", 4, read);
  ASSERT_EQ(read.size(), 3u) << "fetch appends";
  EXPECT_EQ(read[1], query[0]);
  EXPECT_EQ(read[2], query[1]);
}

struct QueueCase {
  const char* what;
  std::string section;  // the file's [Query] section body
  std::vector<SettingsRecord> expected;
};

void PrintTo(const QueueCase& c, std::ostream* out) { *out << "\"" << c.what << "\""; }

class SettingsQueueReadTest : public SettingsStoreTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(SettingsQueueReadTest, ReadsHandEditedListsAsDefined) {
  WriteFile("[Query]\n" + GetParam().section);
  std::vector<SettingsRecord> read;
  store_.SettingsFetchQueue("Query", "q", 4, read);
  EXPECT_EQ(read, GetParam().expected) << GetParam().what;
}

const std::string kUnknown(SettingsUnknownLine);

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsQueueReadTest,
    ::testing::Values(
        QueueCase{"no count", "q_1=a,b,c,d\n", {}},
        QueueCase{"count not a number", "q=two\nq_1=a,b,c,d\n", {}},
        QueueCase{"count with trailing text", "q=1x\nq_1=a,b,c,d\n", {}},
        QueueCase{"negative count", "q=-3\nq_1=a,b,c,d\n", {}},
        QueueCase{"missing line", "q=2\nq_1=a,b,c,d\n",
                  {{"a", "b", "c", "d"}, {kUnknown, kUnknown, kUnknown, kUnknown}}},
        QueueCase{"lines past a shrunken count are ignored", "q=1\nq_1=a,b,c,d\nq_2=old,,,\n", {{"a", "b", "c", "d"}}},
        QueueCase{"a comma in a limit splits it", "q=1\nq_1=SNO:TOPIC,,x,y,z\n", {{"SNO:TOPIC", "", "x", "y"}}},
        QueueCase{"fewer elements than fields", "q=1\nq_1=SNO:TOPIC,a\n", {{"SNO:TOPIC", "a", "", ""}}},
        QueueCase{"a line longer than 999 characters is cut",
                  "q=1\nq_1=N,M,L," + std::string(2000, 'h') + "\n", {{"N", "M", "L", std::string(993, 'h')}}}));

TEST_F(SettingsStoreTest, ShrinkingAListLeavesTheOldLinesInTheFileButReadsOnlyTheNewCount) {
  store_.SettingsUpdateQueue("Query", "q", {{"a", "1"}, {"b", "2"}, {"c", "3"}});
  store_.SettingsUpdateQueue("Query", "q", {{"z", "9"}});
  EXPECT_EQ(FileText(), "[Query]\nq=1\nq_1=z,9\nq_2=b,2\nq_3=c,3\n");
  std::vector<SettingsRecord> read;
  store_.SettingsFetchQueue("Query", "q", 2, read);
  EXPECT_EQ(read, (std::vector<SettingsRecord>{{"z", "9"}}));
}

TEST_F(SettingsStoreTest, ACountEditedIntoTheBillionsReadsAtMostTheListLimit) {
  WriteFile("[Query]\nq=999999999999\nq_1=a\n");
  std::vector<SettingsRecord> read;
  store_.SettingsFetchQueue("Query", "q", 1, read);
  ASSERT_EQ(read.size(), SettingsQueueMax);
  EXPECT_EQ(read[0], SettingsRecord{"a"});
  EXPECT_EQ(read[1], SettingsRecord{kUnknown});
}

}  // namespace
}  // namespace quillora
