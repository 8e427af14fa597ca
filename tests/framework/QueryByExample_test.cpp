#include "framework/QueryByExample.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/PopupMenu.h"
#include "framework/SettingsStore.h"
#include "platform/base/Date.h"
#include "support/TempDir.h"

namespace quillora {
namespace {

// The main list's six items: dates force "D1B", texts force "S60".
void DefineMainItems(QueryByExample& q) {
  q.QueryDefineField("UPPER(sno:REMINDERDATE)", "4: Reminder Date", "@D1B", true);
  q.QueryDefineField("UPPER(sno:MAINMEMO)", "3: Memo Body", "@s60", true);
  q.QueryDefineField("UPPER(sno:NOTEDATE)", "2: Note Date", "@D1B", true);
  q.QueryDefineField("UPPER(sno:TOPIC)", "1: Topic", "@s60", true);
  q.QueryDefineField("UPPER(sno:EmailAddress)", "5: Email Address", "@s60", true);
  q.QueryDefineField("UPPER(sno:URL)", "6: Web Address", "@s60", true);
}

TEST(QueryByExample, DefineFieldNormalisesExpressionAndPicture) {
  QueryByExample q;
  q.QueryDefineField("UPPER(sno:EmailAddress)", "5", "@s60", true);
  q.QueryDefineField("x:a", "n", "@n9", false);
  q.QueryDefineField("x:b", "none", "", false);
  EXPECT_EQ(q.Items()[0].expression, "UPPER(SNO:EMAILADDRESS)");
  EXPECT_EQ(q.Items()[0].picture, "S60");
  EXPECT_EQ(q.Items()[1].picture, "N9");
  EXPECT_EQ(q.Items()[2].picture, "S255");
}

TEST(QueryByExample, FilterTextOfTheWorkedExamples) {
  QueryByExample q;
  DefineMainItems(q);
  q.QuerySetCriteria({{"1: Topic", "Contains", "lunch", ""}});
  EXPECT_EQ(q.QueryFilterText(), "INSTRING('LUNCH',UPPER(SNO:TOPIC),1,1) <> 0");

  DayNumber day = DayFromDate(2026, 10, 31);
  q.QuerySetCriteria({{"1: Topic", "=", "Ab", ""}, {"4: Reminder Date", ">=", std::to_string(day), ""}});
  EXPECT_EQ(q.QueryFilterText(),
            "(SNO:REMINDERDATE >= " + std::to_string(day) + ") AND (UPPER(SNO:TOPIC) = 'AB')");
}

TEST(QueryByExample, FilterTextCases) {
  struct Case {
    const char* name;
    std::vector<QueryCriterion> rows;
    std::string filter;
  } cases[] = {
      {"quote doubled", {{"1: Topic", "=", "O'Brien", ""}}, "(UPPER(SNO:TOPIC) = 'O''BRIEN')"},
      {"blank contains adds nothing", {{"1: Topic", "Contains", "", ""}}, ""},
      {"blank equals adds a condition", {{"1: Topic", "=", "", ""}}, "(UPPER(SNO:TOPIC) = '')"},
      {"later row of the same kind wins", {{"1: Topic", "=", "a", ""}, {"1: Topic", "=", "b", ""}},
       "(UPPER(SNO:TOPIC) = 'B')"},
      {"begins", {{"3: Memo Body", "Begins", "tea", ""}}, "SUB(UPPER(SNO:MAINMEMO),1,3) = 'TEA'"},
      {"not equal on a blank date is not zero", {{"2: Note Date", "NOT =", "", ""}}, "(SNO:NOTEDATE <> 0)"},
      {"low and high on one item", {{"2: Note Date", "<=", "9", ""}, {"2: Note Date", ">=", "3", ""}},
       "(SNO:NOTEDATE >= 3) AND (SNO:NOTEDATE <= 9)"},
      {"rows naming no item are skipped", {{"9: Nothing", "=", "x", ""}}, ""},
  };
  for (const Case& c : cases) {
    QueryByExample q;
    DefineMainItems(q);
    q.QuerySetCriteria(c.rows);
    EXPECT_EQ(q.QueryFilterText(), c.filter) << c.name;
  }
}

TEST(QueryByExample, PlainItemsFollowCaseMarkAndPicture) {
  QueryByExample q;
  q.QueryDefineField("arc:topic", "Topic", "@s20", false);
  q.QueryDefineField("x:count", "Count", "@n5", false);
  q.QuerySetCriteria({{"Topic", "=", "^Mixed", ""}, {"Count", "Contains", "12", ""}});
  EXPECT_EQ(q.QueryFilterText(), "(UPPER(ARC:TOPIC) = 'MIXED') AND INSTRING('12',FORMAT(X:COUNT,@N5),1,1) <> 0");
}

TEST(QueryByExample, CriteriaComeBackFromLimits) {
  QueryByExample q;
  DefineMainItems(q);
  std::vector<QueryCriterion> rows = {{"2: Note Date", ">=", "5", "D1B"},
                                      {"1: Topic", "NOT =", "x", "S60"},
                                      {"1: Topic", "Begins", "ab", "S60"},
                                      {"6: Web Address", "Contains", "^www", "S60"}};
  q.QuerySetCriteria(rows);
  EXPECT_EQ(q.Items()[3].middle, "ab*");  // Begins replaced NOT =: one middle limit per item
  EXPECT_EQ(q.Items()[5].middle, "*^www");
  std::vector<QueryCriterion> expected = {rows[0], rows[2], rows[3]};
  EXPECT_EQ(q.QueryCriteria(), expected);
}

class SavedQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.SettingsInit(dir.File("QVX3.INI"), 0, 0);
    main.QueryInit(nullptr, &settings, nullptr, "Main");
    DefineMainItems(main);
  }
  testing::TempDir dir;
  SettingsStore settings;
  QueryByExample main;
};

TEST_F(SavedQueries, SaveLoadRoundTripsAndTextCriteriaIgnoreCase) {
  main.QuerySetCriteria({{"1: Topic", "=", "Ab", ""}, {"2: Note Date", ">=", "77", ""}});
  main.QuerySave("a$b");
  EXPECT_EQ(settings.SettingsFetch("Query", "Main$a$$$b$$Query", ""), "6");
  EXPECT_EQ(settings.SettingsFetch("Query", "Main$a$$$b$$Query_4", ""), "UPPER(SNO:TOPIC),=Ab,,");
  main.QueryClearLimits({}, true);
  ASSERT_TRUE(main.QueryLoad("a$b"));
  EXPECT_EQ(main.Items()[3].middle, "=^Ab");
  EXPECT_EQ(main.Items()[2].low, ">=77");  // a date item is not marked
  EXPECT_EQ(main.QueryFilterText(), "(SNO:NOTEDATE >= 77) AND (UPPER(SNO:TOPIC) = 'AB')");
  EXPECT_EQ(main.QuerySavedNames(), std::vector<std::string>{"a$b"});
  EXPECT_FALSE(main.QueryLoad("nothing stored"));
}

TEST_F(SavedQueries, ListHidesTheLastQueryAndDeleteUnlists) {
  main.QuerySave(std::string(kLastQueryName));
  main.QuerySave("one");
  main.QuerySave("two");
  EXPECT_EQ(main.QuerySavedNames(), (std::vector<std::string>{"one", "two"}));
  main.QueryDelete("one");
  EXPECT_EQ(main.QuerySavedNames(), std::vector<std::string>{"two"});
  EXPECT_FALSE(main.QueryExists("one"));
  EXPECT_TRUE(main.QueryExists("two"));
}

// The limits taken to be kept as "tsMRU" are written later, as they were
// when taken: when the list asks, before the next ones are taken, or when the
// query goes away. Until then the file does not hold them; asking again
// writes nothing more.
TEST_F(SavedQueries, TheLastQueryIsWrittenLaterAsItWasWhenTaken) {
  const std::string sector = SettingsStore::SettingsSectorName("Main", kLastQueryName, "Query");
  struct Case {
    const char* name;
    void (*write)(std::unique_ptr<QueryByExample>&);
    const char* keptAtLast;  // what the file holds once the list has asked again
  } cases[] = {
      {"the list asks", [](std::unique_ptr<QueryByExample>& q) { q->QueryKeepLastNow(); }, "before"},
      {"the next limits are taken", [](std::unique_ptr<QueryByExample>& q) { q->QueryKeepAsLast(); }, "after"},
      {"the query goes away", [](std::unique_ptr<QueryByExample>& q) { q.reset(); }, "before"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsStore file;
    file.SettingsInit(dir.File("case" + std::to_string(++n) + ".INI"), 0, 0);
    auto topic = [&] { return file.SettingsFetch("Query", sector + "_4", ""); };
    auto q = std::make_unique<QueryByExample>();
    q->QueryInit(nullptr, &file, nullptr, "Main");
    DefineMainItems(*q);
    q->QuerySetCriteria({{"1: Topic", "=", "before", ""}});
    q->QueryKeepLastNow();  // none taken: nothing written
    EXPECT_EQ(topic(), "");
    q->QueryKeepAsLast();
    q->QuerySetCriteria({{"1: Topic", "=", "after", ""}});
    EXPECT_EQ(topic(), "") << "written when taken";
    c.write(q);
    EXPECT_EQ(topic(), "UPPER(SNO:TOPIC),=before,,");
    if (q) q->QueryKeepLastNow();
    EXPECT_EQ(topic(), std::string("UPPER(SNO:TOPIC),=") + c.keptAtLast + ",,");
  }
}

TEST_F(SavedQueries, PopupItemsFollowSavedQueriesAndTheCurrentFilter) {
  PopupMenu popup;
  main.ShowSavedQueriesInPopup();
  main.QueryBuildPopup(popup, 23, 2);
  EXPECT_TRUE(popup.Items().empty());  // neither saved queries nor a filter

  main.QuerySetCriteria({{"1: Topic", "=", "x", ""}});
  main.QueryBuildPopup(popup, 23, 2);
  ASSERT_NE(popup.Find(kQueryPopupEmpty), nullptr);
  EXPECT_TRUE(popup.Find(kQueryPopupEmpty)->disabled);

  main.QuerySave("lunch");
  main.QueryClearLimits({}, true);
  main.QueryBuildPopup(popup, 23, 2);
  EXPECT_EQ(popup.Find(kQueryPopupEmpty), nullptr);
  ASSERT_EQ(main.PopupEntries().size(), 1u);
  const PopupItem* item = popup.Find(main.PopupEntries()[0].item);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text, "lunch");
  EXPECT_EQ(item->parent, kQueryPopupSubmenu);
  EXPECT_NE(popup.Find(kQueryPopupClear), nullptr);

  EXPECT_TRUE(main.QueryTakePopupChoice(item->name));
  EXPECT_EQ(main.ChosenQuery(), "lunch");
  EXPECT_EQ(main.QueryFilterText(), "(UPPER(SNO:TOPIC) = 'X')");
  EXPECT_EQ(main.QueryRunDialog(true), QueryPopupChosen);
  EXPECT_TRUE(main.QueryTakePopupChoice(kQueryPopupClear));
  EXPECT_EQ(main.QueryFilterText(), "");
}

}  // namespace
}  // namespace quillora
