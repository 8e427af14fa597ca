// Filters read with and without their conditions pushed into the database
// must give the same rows in the same order, in every order of the notes
// file, forward and backward.

#include "framework/FilterPushdown.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/expr/NameTable.h"
#include "platform/store/TestNotes.h"
#include "support/TempDir.h"
#include "support/ScopedServices.h"
#include "support/doubles/FixedClock.h"

namespace quillora {
namespace {

using testing::NoteFile;
using testing::NoteLayout;

struct OrderCase {
  std::size_t NoteLayout::*key;
  const char* appended;
};

// The four tabs' orders of the main list.
const OrderCase kOrders[] = {
    {&NoteLayout::snot, ""},
    {&NoteLayout::allnotes, ""},
    {&NoteLayout::donyet, "-sno:notedate"},
    {&NoteLayout::mainkey, "sno:NOTEDATE"},
};

class FilterPushdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services_.Install({.clock = &clock_});
    ASSERT_TRUE(notes_.file.Create().ok());
    ASSERT_TRUE(notes_.file.Open(open_mode::kReadWrite | open_mode::kDenyNone).ok());
    for (const FieldDesc& field : layout_.layout.fields()) {
      const FieldDesc* f = &field;
      const char* buffer = notes_.buffer.data();
      if (field.kind == FieldKind::kDate) {
        names_.Add("SNO:" + field.name, ExprFieldKind::Date,
                   [f, buffer] { return ExprValue::Number(static_cast<double>(ReadDate(buffer, *f))); });
      } else {
        names_.Add("SNO:" + field.name, ExprFieldKind::Text, [f, buffer] { return ExprValue::Text(ReadText(buffer, *f)); });
      }
    }
    // A scope name of another file with the same field name: never pushed.
    names_.Add("ARC:DONE", ExprFieldKind::Text, [] { return ExprValue::Text("N"); });
    AddNotes();
  }
  void TearDown() override { services_.Restore(); }

  void AddNotes() {
    const std::vector<std::string> topics = {
        "Lunch with Ann", "lunch", "LUNCH", "O'Brien's note", "ab", "Ab", "AB", "abc", "a_b", "A[b", "",
        "Caf\xE9 menu", "\x80 price", " lead blank", "zeta", "ab  x"};
    const std::vector<int> offsets = {kNone, -5, 0, 3, 4, 100, kNone, -400, 1};
    const std::vector<std::string> dones = {"N", "Y", "N", "y", "n", "", "N"};
    const std::vector<std::string> memos = {"memo about lunch", "MEMO", "", "nothing here", "Lunch"};
    for (int i = 0; i < 150; ++i) {
      notes_.Clear();
      notes_.SetText(layout_.topic, topics[static_cast<std::size_t>(i) % topics.size()]);
      const int offset = offsets[static_cast<std::size_t>(i * 7) % offsets.size()];
      notes_.SetDate(layout_.reminderdate, offset == kNone ? kNoDate : today_ + offset);
      notes_.SetDate(layout_.notedate, i % 9 == 0 ? kNoDate : today_ + (i * 13) % 61 - 40);
      notes_.SetText(layout_.done, dones[static_cast<std::size_t>(i * 3) % dones.size()]);
      notes_.SetText(layout_.reminder, i % 4 == 0 ? "Y" : "N");
      notes_.SetText(layout_.mainmemo, memos[static_cast<std::size_t>(i) % memos.size()]);
      if (i % 37 == 5) {  // bytes of 30 February: no valid date
        const FieldDesc& f = layout_.layout.fields()[layout_.reminderdate];
        const unsigned char bad[4] = {30, 2, 0xE4, 0x07};
        std::memcpy(notes_.buffer.data() + f.offset, bad, 4);
      }
      ASSERT_TRUE(notes_.file.Add().ok());
    }
  }

  // The row ids the view reads through `filter`, whole order forward then
  // backward, with or without the filter's pushed conditions.
  std::vector<RowId> Read(const OrderCase& order, const Expression& filter, bool push, int* calls = nullptr) {
    RecordView view(notes_.file);
    EXPECT_TRUE(view.SetOrder(layout_.*order.key, order.appended).ok());
    view.SetReadAhead(7);
    view.SetFilter([&filter, calls] {
      if (calls) ++*calls;
      return filter.Passes();
    });
    if (push) view.SetPushedConditions(PushableConditions(filter, notes_.file));
    std::vector<RowId> ids;
    while (view.Next().ok()) ids.push_back(view.Position()->id);
    view.SetToLast();
    std::vector<RowId> back;
    while (view.Previous().ok()) back.push_back(view.Position()->id);
    ids.push_back(-1);
    ids.insert(ids.end(), back.begin(), back.end());
    return ids;
  }

  Expression Parse(const std::string& text) {
    Result<Expression> e = Expression::Parse(text, names_);
    EXPECT_TRUE(e.ok()) << text;
    return e.ok() ? e.value() : Expression();
  }

  static constexpr int kNone = 99999;
  DayNumber today_ = DayFromDate(2026, 6, 15);
  FixedClock clock_{today_};
  testing::ScopedServices services_;
  testing::TempDir dir_;
  NoteLayout layout_;
  NoteFile notes_{layout_, dir_.File("QVX") + "\\!notes"};
  NameTable names_;
};

TEST_F(FilterPushdownTest, PushedConditionsChangeNoRowNorItsPlaceInAnyOrder) {
  const std::string d = std::to_string(today_);
  struct Case {
    std::string filter;
    std::size_t pushed;  // conditions expected to be picked
  };
  const std::vector<Case> cases = {
      // The four tabs.
      {"(sno:done ='N' and sno:reminderdate='')", 2},
      {"(sno:reminderdate <= today()+3 and sno:reminderdate > '' and sno:done='N')", 3},
      {"(sno:done='Y')", 1},
      // Query texts as the query dialog writes them.
      {"INSTRING('LUNCH',UPPER(SNO:TOPIC),1,1) <> 0", 1},
      {"(SNO:REMINDERDATE >= " + std::to_string(today_ + 1) + ") AND (UPPER(SNO:TOPIC) = 'AB')", 2},
      {"(UPPER(SNO:TOPIC) = 'O''BRIEN''S NOTE')", 1},
      {"(UPPER(SNO:TOPIC) = 'AB   ')", 1},
      {"(SNO:REMINDERDATE <> 0) AND (SNO:NOTEDATE <= " + std::to_string(today_ - 30) + ")", 2},
      {"SUB(UPPER(SNO:TOPIC),1,2) = 'AB'", 1},
      {"SUB(SNO:TOPIC,1,2) = 'ab'", 1},
      {"'Lu' = SUB(SNO:TOPIC,1,2)", 1},
      {"SUB(UPPER(SNO:MAINMEMO),2,3) = 'UNC'", 1},
      {"SUB(SNO:TOPIC,3,4) = 'b  x'", 1},
      {"SUB(SNO:TOPIC,1,3) = 'ab '", 1},
      {"SUB(SNO:TOPIC,0,2) = 'a'", 1},
      {"SUB(SNO:TOPIC,20,2) = 'a'", 1},
      {"SUB(UPPER(SNO:TOPIC),1,4) = 'Caf\xC9'", 1},
      {"SUB(SNO:TOPIC,1,2) = ''", 0},
      {"SUB(SNO:TOPIC,1,2) <> 'ab'", 0},
      {"SUB(SNO:TOPIC,1,2) > 'ab'", 0},
      {"SUB(SNO:NOTEDATE,1,2) = '7'", 0},
      {"INSTRING('CAF\xC9',UPPER(SNO:TOPIC),1,1) <> 0", 1},
      {"INSTRING('CAF\xE9',UPPER(SNO:TOPIC),1,1) <> 0", 1},
      {"INSTRING('lunch',UPPER(SNO:MAINMEMO),1,1) <> 0", 1},
      {"INSTRING('unch',SNO:MAINMEMO,1,1) > 0", 1},
      {"INSTRING('B ',UPPER(SNO:TOPIC),1,1) <> 0", 1},
      {"INSTRING('AB',UPPER(SNO:TOPIC),2,1) <> 0", 0},
      // Case, blanks, order of texts.
      {"(UPPER(SNO:TOPIC) = 'ab')", 1},
      {"UPPER(SNO:TOPIC) <> 'AB'", 1},
      {"SNO:TOPIC = 'Ab'", 1},
      {"SNO:TOPIC = ''", 1},
      {"SNO:TOPIC > 'a' AND SNO:TOPIC < 'b'", 2},
      {"SNO:TOPIC >= 'A' AND SNO:TOPIC <= '['", 2},
      {"SNO:TOPIC >= 'Caf\xE9'", 1},
      {"SNO:TOPIC > '\x80'", 1},
      {"sno:done = ''", 1},
      {"UPPER(sno:REMINDER) = UPPER('y') AND sno:done = 'N'", 2},
      {"'N' = sno:done AND today()+3 >= sno:reminderdate", 2},
      {"ARC:DONE = 'N' AND sno:done = 'Y'", 1},
      // Dates: today + 3 and + 4, no date, day numbers against texts.
      {"sno:reminderdate = today()+4", 1},
      {"sno:reminderdate < today()+4 and sno:reminderdate <> ''", 2},
      {"sno:reminderdate <= today()+3", 1},
      {"sno:reminderdate >= today() - 5 + 1", 1},
      {"sno:notedate = ''", 1},
      {"sno:reminderdate <= 0", 1},
      {"sno:reminderdate >= -5", 1},
      {"sno:reminderdate = " + d + ".5", 1},
      {"sno:reminderdate > '" + d + "'", 1},
      {"UPPER(sno:reminderdate) = " + d, 1},
      {"sno:reminderdate > 3000000", 1},
      // Left to the filter alone.
      {"sno:done = 'N' OR sno:done = 'Y'", 0},
      {"NOT (sno:done = 'N') AND sno:reminderdate > today()", 1},
      {"sno:reminderdate - 3 > today()", 0},
      {"SNO:TOPIC = 0", 0},
  };
  for (const Case& c : cases) {
    const Expression filter = Parse(c.filter);
    EXPECT_EQ(PushableConditions(filter, notes_.file).size(), c.pushed) << c.filter;
    for (const OrderCase& order : kOrders) {
      EXPECT_EQ(Read(order, filter, true), Read(order, filter, false)) << c.filter << " / order " << order.appended;
    }
  }
}

TEST_F(FilterPushdownTest, TheTabFiltersReadOnlyTheRowsTheyPass) {
  for (const char* text : {"(sno:done ='N' and sno:reminderdate='')",
                           "(sno:reminderdate <= today()+3 and sno:reminderdate > '' and sno:done='N')",
                           "(sno:done='Y')"}) {
    const Expression filter = Parse(text);
    int pushedCalls = 0, plainCalls = 0;
    std::vector<RowId> rows = Read(kOrders[0], filter, true, &pushedCalls);
    Read(kOrders[0], filter, false, &plainCalls);
    // Only the notes done as "y" or "n" (the database tests the flag without
    // regard to case) reach the filter besides those it passes.
    EXPECT_GE(pushedCalls, static_cast<int>(rows.size()) - 1) << text;
    EXPECT_LE(pushedCalls, static_cast<int>(rows.size()) - 1 + 2 * 44) << text;
    EXPECT_GT(plainCalls, 2 * pushedCalls) << text;
  }
}

// Positioned at any note of the file (the notes the filter refuses too, as a
// list is after adding one), on its key values or on its row, the rows read
// on either side are the same with and without the pushed conditions.
TEST_F(FilterPushdownTest, ReadingFromAnyPlaceGivesTheSameRows) {
  const std::string d = std::to_string(today_);
  const std::vector<std::string> filters = {
      "(sno:done ='N' and sno:reminderdate='')",
      "(sno:reminderdate <= today()+3 and sno:reminderdate > '' and sno:done='N')",
      "(sno:done='Y')",
      "sno:reminderdate = " + std::to_string(today_ + 4) + " and UPPER(sno:topic) = 'AB'",
      "sno:reminder = 'Y' and sno:notedate = ''",
      "UPPER(sno:topic) = 'LUNCH' and sno:done = 'n'",
  };
  const std::size_t components[] = {3, 1, 3, 2};
  for (std::size_t o = 0; o < std::size(kOrders); ++o) {
    const OrderCase& order = kOrders[o];
    // Every note's record and its place in this order.
    RecordView all(notes_.file);
    ASSERT_TRUE(all.SetOrder(layout_.*order.key, order.appended).ok());
    std::vector<std::vector<char>> records;
    std::vector<ViewPosition> places;
    while (all.Next().ok()) {
      records.push_back(notes_.buffer);
      places.push_back(*all.Position());
    }
    ASSERT_EQ(records.size(), 150u);
    for (const std::string& text : filters) {
      const Expression filter = Parse(text);
      ASSERT_FALSE(PushableConditions(filter, notes_.file).empty()) << text;
      // The ids read from each place: 4 forward, then 4 backward.
      auto readAround = [&](bool push) {
        RecordView view(notes_.file);
        EXPECT_TRUE(view.SetOrder(layout_.*order.key, order.appended).ok());
        view.SetReadAhead(3);
        view.SetFilter([&filter] { return filter.Passes(); });
        if (push) view.SetPushedConditions(PushableConditions(filter, notes_.file));
        std::vector<RowId> ids;
        for (std::size_t i = 0; i < records.size(); i += 2) {
          for (int how = 0; how < 3; ++how) {
            for (bool forward : {true, false}) {
              if (how == 0) {
                notes_.buffer = records[i];
                EXPECT_TRUE(view.SetToKeyValues(components[o]).ok());
              } else {
                EXPECT_TRUE(view.SetToPosition(places[i], how == 2).ok());
              }
              for (int n = 0; n < 4 && (forward ? view.Next() : view.Previous()).ok(); ++n)
                ids.push_back(view.Position()->id);
              ids.push_back(-1);
            }
          }
        }
        return ids;
      };
      EXPECT_EQ(readAround(true), readAround(false)) << text << " / order " << order.appended;
    }
  }
}

TEST_F(FilterPushdownTest, ConditionsOnTodayFollowTheClock) {
  const Expression filter = Parse("(sno:reminderdate <= today()+3 and sno:reminderdate > '' and sno:done='N')");
  RecordView view(notes_.file);
  ASSERT_TRUE(view.SetOrder(layout_.allnotes).ok());
  view.SetFilter([&filter] { return filter.Passes(); });
  view.SetPushedConditions(PushableConditions(filter, notes_.file));
  auto count = [&] {
    int n = 0;
    view.SetToFirst();
    while (view.Next().ok()) ++n;
    return n;
  };
  const int before = count();
  clock_.Set(today_ + 1);  // the notes due at today + 4 are now current
  const int after = count();
  EXPECT_GT(after, before);
  EXPECT_EQ(after, (static_cast<int>(Read(kOrders[1], filter, false).size()) - 1) / 2);
}

TEST_F(FilterPushdownTest, InvalidDateBytesAreStoredAsNoDate) {
  const Expression filter = Parse("sno:reminderdate = ''");
  RecordView view(notes_.file);
  ASSERT_TRUE(view.SetOrder(layout_.snot).ok());
  view.SetPushedConditions(PushableConditions(filter, notes_.file));
  int withoutDate = 0;
  while (view.Next().ok()) {
    EXPECT_EQ(notes_.Date(layout_.reminderdate), kNoDate);
    ++withoutDate;
  }
  // 150 notes: offsets kNone at 2 of 9 places, plus the five of 30 February.
  int expected = 0;
  for (int i = 0; i < 150; ++i) {
    if ((i * 7) % 9 == 0 || (i * 7) % 9 == 6 || i % 37 == 5) ++expected;
  }
  EXPECT_EQ(withoutDate, expected);
}

}  // namespace
}  // namespace quillora
