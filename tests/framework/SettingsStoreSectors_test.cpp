#include <gtest/gtest.h>

#include "framework/SettingsStore.h"
#include "framework/SettingsStoreFixture.h"

namespace quillora {
namespace {

std::vector<std::string> Items(const std::vector<SettingsSector>& sectors) {
  std::vector<std::string> items;
  for (const SettingsSector& s : sectors) items.push_back(s.item);
  return items;
}

struct NameCase {
  const char* item;
  const char* sectorName;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << "\"" << c.item << "\""; }

class SettingsSectorNameTest : public SettingsStoreTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SettingsSectorNameTest, DollarsAreTripledInTheNameAndTheItemListsBackUnchanged) {
  const NameCase& c = GetParam();
  std::string name = SettingsStore::SettingsSectorName("Main", c.item, "Query");
  EXPECT_EQ(name, c.sectorName);
  store_.SettingsAddSector(name);
  std::vector<SettingsSector> listed = store_.SettingsListSectors("Main", "", "Query");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].family, "Main");
  EXPECT_EQ(listed[0].item, c.item);
  EXPECT_EQ(listed[0].type, "Query");

  // And through the file: written at shutdown, read by the next start.
  store_.SettingsUpdateQueue(SettingsQuerySection, name, {{"SNO:TOPIC", "", "", ""}});
  store_.SettingsShutdown();
  SettingsStore next;
  next.SettingsInit("QVX3.INI", 0, 0);
  EXPECT_EQ(Items(next.SettingsListSectors("Main", c.item, "Query")), std::vector<std::string>{c.item});
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsSectorNameTest,
                         ::testing::Values(NameCase{"tsMRU", "Main$tsMRU$$Query"},
                                           NameCase{"a$b", "Main$a$$$b$$Query"},
                                           NameCase{"cost$", "Main$cost$$$$$Query"},
                                           NameCase{"$first", "Main$$$$first$$Query"},
                                           NameCase{"$$", "Main$$$$$$$$$Query"},
                                           NameCase{"", "Main$$$Query"}));

TEST_F(SettingsStoreTest, FirstStartListsNothingAndShutdownWritesAnEmptyList) {
  EXPECT_TRUE(store_.SettingsListSectors("Main", "", "Query").empty());
  store_.SettingsShutdown();
  EXPECT_EQ(FileText(), "[__Dont_Touch_Me__]\nSectors=0\n");
}

TEST_F(SettingsStoreTest, SectorListIsOrderedFreeOfDuplicatesAndWrittenOnlyAtShutdown) {
  for (const char* item : {"zeta", "Alpha", "tsMRU", "alpha", "beta"})
    store_.SettingsAddSector(SettingsStore::SettingsSectorName("Main", item, "Query"));
  store_.SettingsAddSector("Other$x$$Query");
  EXPECT_FALSE(std::filesystem::exists(File())) << "the list lives in memory until shutdown";

  EXPECT_EQ(Items(store_.SettingsListSectors("Main", "", "Query")),
            (std::vector<std::string>{"Alpha", "beta", "tsMRU", "zeta"}));
  EXPECT_EQ(store_.SettingsListSectors("", "", "").size(), 5u);
  EXPECT_EQ(Items(store_.SettingsListSectors("main", "TSMRU", "query")), std::vector<std::string>{"tsMRU"});

  store_.SettingsShutdown();
  EXPECT_EQ(FileText(),
            "[__Dont_Touch_Me__]\nSectors=5\nSectors_1=Main,Alpha,Query\nSectors_2=Main,beta,Query\n"
            "Sectors_3=Main,tsMRU,Query\nSectors_4=Main,zeta,Query\nSectors_5=Other,x,Query\n");
}

TEST_F(SettingsStoreTest, DeletingAQueryUnlistsItButKeepsItsLinesUntilTheSameNameIsSavedAgain) {
  std::string name = SettingsStore::SettingsSectorName("Main", "open", "Query");
  store_.SettingsAddSector(name);
  store_.SettingsUpdateQueue(SettingsQuerySection, name, {{"SNO:DONE", "N", "", ""}, {"SNO:TOPIC", "", "", ""}});

  store_.SettingsRemoveSector(name);
  store_.SettingsRemoveSector(name);  // removing a missing sector does nothing
  EXPECT_TRUE(store_.SettingsListSectors("Main", "", "Query").empty());
  EXPECT_EQ(store_.SettingsFetch("Query", name, ""), "2");

  store_.SettingsAddSector(name);
  store_.SettingsUpdateQueue(SettingsQuerySection, name, {{"SNO:DONE", "Y", "", ""}});
  std::vector<SettingsRecord> read;
  store_.SettingsFetchQueue(SettingsQuerySection, name, 4, read);
  EXPECT_EQ(read, (std::vector<SettingsRecord>{{"SNO:DONE", "Y", "", ""}}));
}

TEST_F(SettingsStoreTest, SectorChangesAfterShutdownGoStraightToTheFile) {
  store_.SettingsAddSector("Main$kept$$Query");
  store_.SettingsUpdateQueue(SettingsQuerySection, "Main$kept$$Query", {{"SNO:TOPIC", "", "", ""}});
  store_.SettingsShutdown();

  store_.SettingsAddSector("Main$late$$Query");
  store_.SettingsUpdateQueue(SettingsQuerySection, "Main$late$$Query", {{"SNO:TOPIC", "", "", ""}});
  EXPECT_EQ(Items(store_.SettingsListSectors("Main", "", "Query")), (std::vector<std::string>{"kept", "late"}));
  store_.SettingsRemoveSector("Main$kept$$Query");
  store_.SettingsShutdown();  // a second shutdown has no list to write

  SettingsStore next;
  next.SettingsInit("QVX3.INI", 0, 0);
  EXPECT_EQ(Items(next.SettingsListSectors("Main", "", "Query")), std::vector<std::string>{"late"});
}

// Only the sectors of saved queries the file holds are read, so a hand edit
// or a line that never named a query is not written back at every shutdown.
TEST_F(SettingsStoreTest, HandEditedSectorListKeepsOnlyTheSavedQueriesTheFileHolds) {
  struct Case {
    const char* what;
    std::string sectors;               // the section's lines after its header
    std::vector<std::string> listed;   // items listed after the next start
    std::string written;               // the section after shutdown (lines past the count stay)
  };
  const std::string queries =
      "[Query]\nMain$a$$$b$$Query=1\nMain$a$$$b$$Query_1=SNO:TOPIC,,,\nMain$open$$Query=0\n"
      "Main$x,y$$Query=0\n";
  const Case cases[] = {
      {"a short and a missing line", "Sectors=3\nSectors_1=Main,a$$$b,Query\nSectors_2=Main\n", {"a$b"},
       "Sectors=1\nSectors_1=Main,a$$$b,Query\nSectors_2=Main\n"},
      {"a count far past the lines", "Sectors=10000\nSectors_1=Main,a$$$b,Query\nSectors_2=Main,open,Query\n",
       {"a$b", "open"}, "Sectors=2\nSectors_1=Main,a$$$b,Query\nSectors_2=Main,open,Query\n"},
      {"a name split at its comma, a query never saved, a duplicate",
       "Sectors=4\nSectors_1=Main,x,y\nSectors_2=Main,never,Query\nSectors_3=Main,open,Query\n"
       "Sectors_4=main,OPEN,query\n",
       {"open"},
       "Sectors=1\nSectors_1=Main,open,Query\nSectors_2=Main,never,Query\nSectors_3=Main,open,Query\n"
       "Sectors_4=main,OPEN,query\n"},
      {"a name with commas, saved before such names were refused, is read whole",
       "Sectors=2\nSectors_1=Main,open,Query\nSectors_2=Main,x,y,Query\n", {"open", "x,y"},
       "Sectors=2\nSectors_1=Main,open,Query\nSectors_2=Main,x,y,Query\n"},
  };
  for (const Case& c : cases) {
    WriteFile(queries + "[__Dont_Touch_Me__]\n" + c.sectors);
    {
      SettingsStore store;
      store.SettingsInit("QVX3.INI", 0, 0);
      EXPECT_EQ(Items(store.SettingsListSectors("Main", "", "Query")), c.listed) << c.what;
      EXPECT_EQ(store.SettingsListSectors("", "", "").size(), c.listed.size()) << c.what;
      store.SettingsShutdown();
    }
    EXPECT_EQ(FileText(), queries + "[__Dont_Touch_Me__]\n" + c.written) << c.what;
  }
}

}  // namespace
}  // namespace quillora

namespace quillora {
namespace {

// Two copies of the program on one settings file, each with its own store
// read at its start: whichever shuts down last keeps the other's saves and
// deletes, and applies its own (the list is merged with the file's at
// shutdown, not written from memory over it).
TEST_F(SettingsStoreTest, TwoCopiesOnOneSettingsFileKeepEachOthersSavesAndDeletes) {
  struct Step {
    char copy;  // 'A' or 'B'
    char what;  // 's' save, 'd' delete, 'x' shut down
    const char* name;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> listed;  // by a store started afterwards
  };
  const Case cases[] = {
      {"one saves, the other only reads", {{'A', 's', "late"}, {'A', 'x', ""}, {'B', 'x', ""}}, {"late", "old"}},
      {"the reader shuts down first", {{'A', 's', "late"}, {'B', 'x', ""}, {'A', 'x', ""}}, {"late", "old"}},
      {"both save", {{'A', 's', "late"}, {'B', 's', "mine"}, {'A', 'x', ""}, {'B', 'x', ""}},
       {"late", "mine", "old"}},
      {"one deletes, the other saves", {{'A', 'd', "old"}, {'B', 's', "mine"}, {'A', 'x', ""}, {'B', 'x', ""}},
       {"mine"}},
      {"a delete reaches a copy that still lists it", {{'B', 'd', "old"}, {'B', 'x', ""}, {'A', 'x', ""}}, {}},
      {"saved again after a delete", {{'A', 'd', "old"}, {'A', 's', "old"}, {'B', 'd', "old"}, {'B', 'x', ""},
                                      {'A', 'x', ""}},
       {"old"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(Folder());
    WriteFile("[Query]\nMain$old$$Query=1\nMain$old$$Query_1=SNO:TOPIC,,,\n"
              "[__Dont_Touch_Me__]\nSectors=1\nSectors_1=Main,old,Query\n");
    SettingsStore a, b;
    a.SettingsInit("QVX3.INI", 0, 0);
    b.SettingsInit("QVX3.INI", 0, 0);
    for (const Step& step : c.steps) {
      SettingsStore& copy = step.copy == 'A' ? a : b;
      const std::string sector = SettingsStore::SettingsSectorName("Main", step.name, "Query");
      if (step.what == 's') {
        copy.SettingsAddSector(sector);
        copy.SettingsUpdateQueue(SettingsQuerySection, sector, {{"SNO:TOPIC", "", "", ""}});
      } else if (step.what == 'd') {
        copy.SettingsRemoveSector(sector);
      } else {
        copy.SettingsShutdown();
      }
    }
    SettingsStore next;
    next.SettingsInit("QVX3.INI", 0, 0);
    EXPECT_EQ(Items(next.SettingsListSectors("Main", "", "Query")), c.listed);
  }
}

}  // namespace
}  // namespace quillora
