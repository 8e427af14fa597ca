#include "platform/store/RecordView.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <thread>

#include "platform/base/Clock.h"
#include "platform/base/Text.h"
#include "platform/store/TestNotes.h"
#include "platform/store/internal/IndexChooser.h"
#include "platform/store/internal/MatchSet.h"
#include "support/ScopedServices.h"
#include "support/TempDir.h"
#include "support/doubles/FixedClock.h"

namespace quillora {
namespace {

using testing::Day;
using testing::NoteFile;
using testing::NoteLayout;
using testing::ScopedWorkingDir;
using testing::Topics;
using V = std::vector<std::string>;
constexpr int kRw = open_mode::kReadWrite | open_mode::kDenyNone;

class RecordViewTest : public ::testing::Test {
 protected:
  ScopedWorkingDir dir;
  NoteLayout notes;
  NoteFile f{notes, "QVX\\!notes"};
  RecordView view{f.file};

  void SetUp() override {
    ASSERT_TRUE(f.file.Create().ok());
    ASSERT_TRUE(f.file.Open(kRw).ok());
  }
};

TEST_F(RecordViewTest, KeyOrdersIgnoreCaseAndKeepDuplicatesInInsertionOrder) {
  ASSERT_TRUE(f.AddNote("banana", Day(2024, 1, 2)).ok());
  ASSERT_TRUE(f.AddNote("Apple 2", Day(2024, 1, 1)).ok());
  ASSERT_TRUE(f.AddNote("apple", Day(2024, 1, 1)).ok());
  ASSERT_TRUE(f.AddNote("APPLE", Day(2024, 1, 1)).ok());
  ASSERT_TRUE(f.AddNote("Apple", Day(2023, 1, 1)).ok());
  ASSERT_TRUE(view.SetOrder(notes.mainkey).ok());
  EXPECT_EQ(Topics(view, f), (V{"Apple", "apple", "APPLE", "Apple 2", "banana"}));
  view.SetToLast();
  EXPECT_EQ(Topics(view, f, false), (V{"banana", "Apple 2", "APPLE", "apple", "Apple"}));
}

TEST_F(RecordViewTest, NoDateComesFirstAndDescendingAppendedOrderReverses) {
  ASSERT_TRUE(f.AddNote("d-none", Day(2024, 5, 1), "Y", 0).ok());
  ASSERT_TRUE(f.AddNote("d-late", Day(2024, 1, 1), "Y", Day(2025, 1, 1)).ok());
  ASSERT_TRUE(f.AddNote("d-early-old", Day(2023, 1, 1), "Y", Day(2024, 6, 1)).ok());
  ASSERT_TRUE(f.AddNote("d-early-new", Day(2024, 9, 1), "Y", Day(2024, 6, 1)).ok());
  ASSERT_TRUE(f.AddNote("d-none-old", Day(2020, 5, 1), "Y", 0).ok());
  ASSERT_TRUE(f.AddNote("n-first", Day(2024, 5, 1), "N", Day(2030, 1, 1)).ok());

  struct Case {
    const char* appended;
    V expected;
  } cases[] = {
      {"", {"n-first", "d-none", "d-none-old", "d-early-old", "d-early-new", "d-late"}},
      {"-sno:notedate", {"n-first", "d-none", "d-none-old", "d-early-new", "d-early-old", "d-late"}},
      {"+SNO:NOTEDATE", {"n-first", "d-none-old", "d-none", "d-early-old", "d-early-new", "d-late"}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(view.SetOrder(notes.donyet, c.appended).ok()) << c.appended;
    EXPECT_EQ(Topics(view, f), c.expected) << c.appended;
    view.SetToLast();
    V backward(c.expected.rbegin(), c.expected.rend());
    EXPECT_EQ(Topics(view, f, false), backward) << c.appended;
  }
  EXPECT_EQ(view.SetOrder(notes.donyet, "-sno:nosuch").CodeIn<StoreCode>(), StoreCode::InvalidViewOrder);
}

TEST_F(RecordViewTest, SteppingBackAndForthNeverRepeatsOrSkips) {
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(f.AddNote("t" + std::to_string(100 + i), Day(2024, 1, 1 + i % 3)).ok());
  for (int readAhead : {1, 7, 60}) {
    ASSERT_TRUE(view.SetOrder(notes.allnotes).ok());
    view.SetReadAhead(readAhead);
    V all = Topics(view, f);
    ASSERT_EQ(all.size(), 30u);
    view.SetToFirst();
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(view.Next().ok());
    EXPECT_EQ(f.Text(notes.topic), all[9]);
    ASSERT_TRUE(view.Previous().ok());
    EXPECT_EQ(f.Text(notes.topic), all[8]) << readAhead;
    ASSERT_TRUE(view.Next().ok());
    EXPECT_EQ(f.Text(notes.topic), all[9]) << readAhead;
    // Past the end, Previous reads the last row again.
    while (view.Next().ok()) {
    }
    ASSERT_TRUE(view.Previous().ok());
    EXPECT_EQ(f.Text(notes.topic), all.back());
  }
}

TEST_F(RecordViewTest, PositioningAtKeyValuesFindsTheFirstNotLess) {
  for (const char* t : {"alpha", "Bravo", "bRown", "charlie"}) ASSERT_TRUE(f.AddNote(t, Day(2024, 1, 1)).ok());
  ASSERT_TRUE(view.SetOrder(notes.mainkey).ok());
  struct Case {
    const char* typed;
    const char* first;
  } cases[] = {{"BR", "Bravo"}, {"bro", "bRown"}, {"c", "charlie"}, {"", "alpha"}};
  for (const Case& c : cases) {
    f.SetText(notes.topic, c.typed);
    ASSERT_TRUE(view.SetToKeyValues(1).ok());
    ASSERT_TRUE(view.Next().ok()) << c.typed;
    EXPECT_EQ(f.Text(notes.topic), c.first) << c.typed;
  }
  f.SetText(notes.topic, "zz");
  ASSERT_TRUE(view.SetToKeyValues(1).ok());
  EXPECT_EQ(view.Next().CodeIn<StoreCode>(), StoreCode::RecordNotAvailable);
  ASSERT_TRUE(view.SetToKeyValues(1).ok());
  ASSERT_TRUE(view.Previous().ok());
  EXPECT_EQ(f.Text(notes.topic), "charlie");
}

// Positioned at the key values of any row, on any number of the order's
// components, the view reads forward from the first row sharing those values
// and backward from the row before it: whatever the components' directions,
// text case, equal values and rows without a date.
TEST_F(RecordViewTest, PositioningAtKeyValuesReadsOnFromTheFirstRowSharingThem) {
  struct Note {
    const char* topic;
    DayNumber notedate;
    const char* done;
    DayNumber reminderdate;
  } added[] = {
      {"kiwi", Day(2024, 3, 1), "N", 0},
      {"Kiwi", Day(2024, 1, 1), "Y", Day(2024, 6, 1)},
      {"apple", 0, "N", Day(2024, 6, 1)},
      {"KIWI", Day(2024, 3, 1), "Y", 0},
      {"fig", Day(2023, 7, 7), "N", Day(2025, 1, 1)},
      {"apple", Day(2022, 2, 2), "Y", Day(2024, 6, 1)},
      {"date", Day(2024, 3, 1), "N", 0},
      {"fig", Day(2023, 7, 7), "Y", Day(2025, 1, 1)},
  };
  for (std::size_t i = 0; i < std::size(added); ++i) {
    const Note& n = added[i];
    ASSERT_TRUE(f.AddNote(n.topic, n.notedate, n.done, n.reminderdate).ok());
    f.SetText(notes.url, "row" + std::to_string(i));
    ASSERT_TRUE(f.file.Put().ok());
  }
  struct Order {
    std::size_t key;
    const char* appended;
    std::vector<std::size_t> components;
    bool topicIgnoresCase;  // as the keys do; an appended field is exact
  } orders[] = {
      {notes.mainkey, "", {notes.topic, notes.notedate}, true},
      {notes.donyet, "-sno:notedate", {notes.done, notes.reminderdate, notes.notedate}, true},
      {notes.allnotes, "sno:topic", {notes.notedate, notes.topic}, false},
      {notes.allnotes, "UPPER(sno:topic)", {notes.notedate, notes.topic}, true},
  };
  auto labels = [&](bool forward) {
    V out;
    while ((forward ? view.Next() : view.Previous()).ok()) out.push_back(f.Text(notes.url));
    return out;
  };
  for (const Order& o : orders) {
    ASSERT_TRUE(view.SetOrder(o.key, o.appended).ok());
    view.SetReadAhead(3);
    const V all = labels(true);
    ASSERT_EQ(all.size(), std::size(added));
    // Each row's values of the order's components, as read back.
    std::vector<std::vector<std::string>> keys;
    view.SetToFirst();
    while (view.Next().ok()) {
      std::vector<std::string> k;
      for (std::size_t c : o.components)
        k.push_back(c == notes.topic ? (o.topicIgnoresCase ? UpperAscii(f.Text(c)) : f.Text(c))
                    : c == notes.done ? f.Text(c)
                                      : std::to_string(f.Date(c)));
      keys.push_back(k);
    }
    for (std::size_t row = 0; row < all.size(); ++row) {
      for (std::size_t count = 1; count <= o.components.size(); ++count) {
        std::size_t first = 0;
        while (!std::equal(keys[first].begin(), keys[first].begin() + count, keys[row].begin())) ++first;
        // The buffer holds the row's values.
        view.SetToFirst();
        for (std::size_t i = 0; i <= row; ++i) ASSERT_TRUE(view.Next().ok());
        ASSERT_TRUE(view.SetToKeyValues(count).ok());
        EXPECT_EQ(labels(true), V(all.begin() + first, all.end())) << o.appended << " row " << row << ", " << count;
        view.SetToFirst();
        for (std::size_t i = 0; i <= row; ++i) ASSERT_TRUE(view.Next().ok());
        ASSERT_TRUE(view.SetToKeyValues(count).ok());
        EXPECT_EQ(labels(false), V(all.rend() - first, all.rend())) << o.appended << " row " << row << ", " << count;
      }
    }
  }
}

TEST_F(RecordViewTest, StoredPositionSurvivesDeletionOfItsRow) {
  for (const char* t : {"a", "b", "c", "d"}) ASSERT_TRUE(f.AddNote(t, Day(2024, 1, 1)).ok());
  ASSERT_TRUE(view.SetOrder(notes.mainkey).ok());
  ASSERT_TRUE(view.Next().ok());
  ASSERT_TRUE(view.Next().ok());
  const ViewPosition atB = *view.Position();
  auto restored = ViewPosition::FromText(atB.ToText() + "    ");  // kept in a blank-padded field
  ASSERT_TRUE(restored.has_value());
  EXPECT_EQ(*restored, atB);

  ASSERT_TRUE(view.SetToPosition(atB).ok());
  ASSERT_TRUE(view.Next().ok());
  EXPECT_EQ(f.Text(notes.topic), "b");
  ASSERT_TRUE(view.SetToPosition(atB, true).ok());
  ASSERT_TRUE(view.Next().ok());
  EXPECT_EQ(f.Text(notes.topic), "c");

  ASSERT_TRUE(view.Fetch(atB).ok());
  ASSERT_TRUE(f.file.Delete().ok());
  EXPECT_EQ(view.Fetch(atB).CodeIn<StoreCode>(), StoreCode::RecordNotAvailable);
  ASSERT_TRUE(view.Next().ok());  // the failed fetch left the view at b's place
  EXPECT_EQ(f.Text(notes.topic), "c");
  ASSERT_TRUE(view.SetToPosition(atB).ok());
  ASSERT_TRUE(view.Previous().ok());
  EXPECT_EQ(f.Text(notes.topic), "a");
}

TEST_F(RecordViewTest, PositionFromAnotherOrderIsPlacedByItsRow) {
  ASSERT_TRUE(f.AddNote("zulu", Day(2024, 1, 1)).ok());
  ASSERT_TRUE(f.AddNote("alpha", Day(2024, 3, 1)).ok());
  ASSERT_TRUE(f.AddNote("mike", Day(2024, 2, 1)).ok());
  ASSERT_TRUE(view.SetOrder(notes.mainkey).ok());
  ASSERT_TRUE(view.Next().ok());
  ASSERT_TRUE(view.Next().ok());  // mike
  const ViewPosition mike = *view.Position();
  ASSERT_TRUE(view.SetOrder(notes.allnotes).ok());
  ASSERT_TRUE(view.SetToPosition(mike).ok());
  EXPECT_EQ(Topics(view, f), (V{"mike", "alpha"}));
}

TEST_F(RecordViewTest, RangeLimitsToEqualValuesIgnoringCaseAndBlanks) {
  ASSERT_TRUE(f.AddNote("Lunch", Day(2024, 1, 1), "N", Day(2024, 2, 2), "N").ok());
  ASSERT_TRUE(f.AddNote("LUNCH  ", Day(2024, 1, 5), "Y", Day(2024, 2, 2), "n").ok());
  ASSERT_TRUE(f.AddNote("lunch", Day(2024, 1, 1), "N", Day(2024, 2, 3), "N").ok());
  ASSERT_TRUE(f.AddNote("lunch", Day(2024, 1, 1), "N", Day(2024, 2, 2), "Y").ok());
  ASSERT_TRUE(f.AddNote("dinner", Day(2024, 1, 1), "N", Day(2024, 2, 2), "N").ok());
  ASSERT_TRUE(view.SetOrder(notes.snot).ok());
  f.Clear();
  f.SetText(notes.reminder, "N");
  f.SetDate(notes.reminderdate, Day(2024, 2, 2));
  f.SetText(notes.topic, "lunch");
  ASSERT_TRUE(view.SetRange({notes.reminder, notes.reminderdate, notes.topic}).ok());
  EXPECT_EQ(Topics(view, f), (V{"Lunch", "LUNCH"}));
  view.SetToLast();
  EXPECT_EQ(Topics(view, f, false), (V{"LUNCH", "Lunch"}));
  ASSERT_TRUE(view.SetRange({}).ok());
  EXPECT_EQ(Topics(view, f).size(), 5u);
}

TEST_F(RecordViewTest, FilterSkipsRowsAndEndLeavesTheBufferAsItWas) {
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(f.AddNote("n" + std::to_string(10 + i), Day(2024, 1, 1), i % 3 ? "N" : "Y").ok());
  ASSERT_TRUE(view.SetOrder(notes.mainkey).ok());
  view.SetFilter([&] { return f.Text(notes.done) == "Y"; });
  view.SetReadAhead(2);
  EXPECT_EQ(Topics(view, f), (V{"n10", "n13", "n16", "n19"}));
  view.SetToFirst();
  ASSERT_TRUE(view.Next().ok());
  f.SetText(notes.url, "marker");
  view.SetFilter([&] { return false; });
  EXPECT_EQ(view.Next().CodeIn<StoreCode>(), StoreCode::RecordNotAvailable);
  EXPECT_EQ(f.Text(notes.url), "marker");
  EXPECT_EQ(f.Text(notes.topic), "n10");
}

// A filter that refuses most rows, read one row at a time: the rows fetched
// past the refused ones are neither shown twice nor skipped when the reading
// turns back, and a note added meanwhile through another handle is seen.
TEST_F(RecordViewTest, SparseFilterReadOneRowAtATime) {
  for (int i = 0; i < 300; ++i)
    ASSERT_TRUE(f.AddNote("n" + std::to_string(1000 + i), Day(2024, 1, 1), i % 50 == 7 ? "Y" : "N").ok());
  ASSERT_TRUE(view.SetOrder(notes.mainkey).ok());
  view.SetFilter([&] { return f.Text(notes.done) == "Y"; });
  view.SetReadAhead(1);
  EXPECT_EQ(Topics(view, f), (V{"n1007", "n1057", "n1107", "n1157", "n1207", "n1257"}));
  view.SetToFirst();
  EXPECT_EQ(Topics(view, f, true, 2), (V{"n1007", "n1057"}));
  EXPECT_EQ(Topics(view, f, false, 1), (V{"n1007"}));
  EXPECT_EQ(Topics(view, f, true, 2), (V{"n1057", "n1107"}));
  NoteFile other(notes, "QVX\\!notes");
  ASSERT_TRUE(other.file.Open(kRw).ok());
  ASSERT_TRUE(other.AddNote("n1110", Day(2024, 1, 1), "Y").ok());
  EXPECT_EQ(Topics(view, f, true, 2), (V{"n1110", "n1157"}));
  view.SetToLast();
  EXPECT_EQ(Topics(view, f, false, 3), (V{"n1257", "n1207", "n1157"}));
}

// While a filter refuses rows, the view fetches larger and larger batches.
// Whatever the filter passes, wherever the passing rows lie (only at the
// ends of the order, in a dense run followed by rows far apart, further
// apart than the largest batch), and whatever the read-ahead, reading
// forward, backward, turning round between batches and starting at a
// stored position give the rows of the full order, none twice or skipped.
TEST_F(RecordViewTest, AFilterThatRefusesMostRowsReadsTheSameRowsInEveryDirection) {
  constexpr int kNotes = 2600;
  ASSERT_TRUE(f.file.Begin(10).ok());
  for (int i = 0; i < kNotes; ++i) ASSERT_TRUE(f.AddNote("n" + std::to_string(10000 + i), Day(2024, 1, 1)).ok());
  ASSERT_TRUE(f.file.Commit().ok());
  struct Case {
    const char* name;
    bool (*passes)(int i);
  } cases[] = {
      {"only the first and the last", [](int i) { return i == 0 || i == kNotes - 1; }},
      {"a dense run, then far apart", [](int i) { return i < 40 ? i % 2 == 0 : i % 700 == 3; }},
      {"further apart than a batch", [](int i) { return i == 5 || i == 1300 || i == 2590; }},
      {"one in seven", [](int i) { return i % 7 == 6; }},
      {"none", [](int) { return false; }},
  };
  ASSERT_TRUE(view.SetOrder(notes.mainkey).ok());
  for (const Case& c : cases) {
    V all;
    for (int i = 0; i < kNotes; ++i) {
      if (c.passes(i)) all.push_back("n" + std::to_string(10000 + i));
    }
    for (int readAhead : {1, 20}) {
      SCOPED_TRACE(std::string(c.name) + ", read-ahead " + std::to_string(readAhead));
      view.SetFilter([&] { return c.passes(std::stoi(f.Text(notes.topic).substr(1)) - 10000); });
      view.SetReadAhead(readAhead);
      view.SetToFirst();
      EXPECT_EQ(Topics(view, f), all);
      view.SetToLast();
      EXPECT_EQ(Topics(view, f, false), V(all.rbegin(), all.rend()));
      if (all.size() < 3) continue;
      // Forward two, back one, forward to the end.
      view.SetToFirst();
      EXPECT_EQ(Topics(view, f, true, 2), (V{all[0], all[1]}));
      EXPECT_EQ(Topics(view, f, false, 1), (V{all[0]}));
      EXPECT_EQ(Topics(view, f), V(all.begin() + 1, all.end()));
      // Past the end, back from the last row to the start; then forward again.
      EXPECT_EQ(Topics(view, f, false), V(all.rbegin(), all.rend()));
      EXPECT_EQ(Topics(view, f, true, 1), (V{all[0]}));
      // From the middle row's stored position, each way.
      view.SetToFirst();
      for (std::size_t i = 0; i <= all.size() / 2; ++i) ASSERT_TRUE(view.Next().ok());
      const ViewPosition middle = *view.Position();
      ASSERT_TRUE(view.SetToPosition(middle).ok());
      EXPECT_EQ(Topics(view, f), V(all.begin() + static_cast<long>(all.size() / 2), all.end()));
      ASSERT_TRUE(view.SetToPosition(middle).ok());
      EXPECT_EQ(Topics(view, f, false), V(all.rend() - static_cast<long>(all.size() / 2), all.rend()));
    }
  }
}

// A read from one end of the order that finds no row passing the filter has
// read the whole order: reading again, from either end or any place, asks
// the filter nothing more while the file, the filter and the day stay as
// they were. A note added through any handle, another program's note, a new
// filter and a new day are each seen.
TEST_F(RecordViewTest, AnOrderThatNoRowPassesIsReadOnceUntilSomethingChanges) {
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(f.AddNote("n" + std::to_string(100 + i), Day(2024, 1, 1)).ok());
  FixedClock clock(Day(2024, 6, 1));
  testing::ScopedServices clockInstalled({.clock = &clock});
  const DayNumber passingDay = Day(2024, 6, 2);
  int asked = 0;
  auto filter = [&] {
    ++asked;
    return f.Text(notes.done) == "Y" || CurrentClock().Today() == passingDay;
  };
  ASSERT_TRUE(view.SetOrder(notes.mainkey).ok());
  view.SetReadAhead(20);
  view.SetFilter(filter);
  EXPECT_EQ(view.Next().CodeIn<StoreCode>(), StoreCode::RecordNotAvailable);
  EXPECT_EQ(asked, 50);
  view.SetToLast();
  EXPECT_EQ(view.Previous().CodeIn<StoreCode>(), StoreCode::RecordNotAvailable);
  view.SetToFirst();
  EXPECT_EQ(view.Next().CodeIn<StoreCode>(), StoreCode::RecordNotAvailable);
  EXPECT_EQ(asked, 50);

  // Through another handle of this program.
  NoteFile other(notes, "QVX\\!notes");
  ASSERT_TRUE(other.file.Open(kRw).ok());
  ASSERT_TRUE(other.AddNote("n120x", Day(2024, 1, 1), "Y").ok());
  view.SetToLast();
  EXPECT_EQ(Topics(view, f, false), (V{"n120x"}));
  ASSERT_TRUE(other.file.Delete().ok());
  view.SetToFirst();
  EXPECT_EQ(view.Next().CodeIn<StoreCode>(), StoreCode::RecordNotAvailable);

  // Through another program's connection, seen once the view has been idle.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(f.file.path().c_str(), &db), SQLITE_OK);
  sqlite3_busy_timeout(db, 5000);
  EXPECT_EQ(sqlite3_exec(db, "INSERT INTO notes (TOPIC, DONE) VALUES ('n130x', 'Y')", nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  view.SetToLast();
  EXPECT_EQ(Topics(view, f, false), (V{"n130x"}));
  ASSERT_TRUE(f.file.Delete().ok());

  // A new filter; a new day under the same filter.
  view.SetToFirst();
  EXPECT_EQ(view.Next().CodeIn<StoreCode>(), StoreCode::RecordNotAvailable);
  view.SetFilter([&] { return f.Text(notes.topic) == "n149"; });
  view.SetToFirst();
  EXPECT_EQ(Topics(view, f), (V{"n149"}));
  view.SetFilter(filter);
  view.SetToFirst();
  EXPECT_EQ(view.Next().CodeIn<StoreCode>(), StoreCode::RecordNotAvailable);
  clock.Set(passingDay);
  view.SetToFirst();
  EXPECT_EQ(Topics(view, f).size(), 50u);
}

TEST_F(RecordViewTest, ChangesThroughAnyHandleAreSeenDespiteReadAhead) {
  for (const char* t : {"a", "b", "c", "d"}) ASSERT_TRUE(f.AddNote(t).ok());
  NoteFile other(notes, "QVX\\!notes");
  ASSERT_TRUE(other.file.Open(kRw).ok());
  ASSERT_TRUE(view.SetOrder(notes.mainkey).ok());
  view.SetReadAhead(60);
  ASSERT_TRUE(view.Next().ok());  // a; b, c, d are read ahead
  ASSERT_TRUE(other.AddNote("b2").ok());
  other.SetText(notes.topic, "c");
  ASSERT_TRUE(other.file.Get(notes.mainkey).ok());
  ASSERT_TRUE(other.file.Delete().ok());
  EXPECT_EQ(Topics(view, f), (V{"b", "b2", "d"}));
}

// A read that reaches the end of the order is answered from what was read
// ahead while the file stays the same; once it has changed, the end is looked
// for again: a note added past it by another handle of this program is read
// at once, one added by another program's connection once the view has been
// idle a moment.
TEST_F(RecordViewTest, TheEndOfTheOrderIsLookedForAgainAfterAChange) {
  for (const char* t : {"a", "b", "c"}) ASSERT_TRUE(f.AddNote(t).ok());
  NoteFile other(notes, "QVX\\!notes");
  ASSERT_TRUE(other.file.Open(kRw).ok());
  ASSERT_TRUE(view.SetOrder(notes.mainkey).ok());
  view.SetReadAhead(60);
  EXPECT_EQ(Topics(view, f, true, 3), (V{"a", "b", "c"}));  // and the end, read ahead
  ASSERT_TRUE(other.AddNote("d").ok());
  EXPECT_EQ(Topics(view, f), (V{"d"}));

  view.SetToFirst();
  EXPECT_EQ(Topics(view, f, true, 4), (V{"a", "b", "c", "d"}));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(f.file.path().c_str(), &db), SQLITE_OK);
  sqlite3_busy_timeout(db, 5000);
  EXPECT_EQ(sqlite3_exec(db, "INSERT INTO notes (TOPIC, DONE) VALUES ('e', 'N')", nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(Topics(view, f), (V{"e"}));
}

// A row of those a pass found, read again just after the batch that held it
// (as a list reads its first row after filling its first page), is read as
// the file is now: changed through this handle, through another, or by
// another program (once the view has been idle a moment).
TEST_F(RecordViewTest, ARowReadAgainAfterItsBatchIsReadAsTheFileIsNow) {
  for (const char* t : {"a", "b", "c", "d", "e"}) {
    f.Clear();
    f.SetText(notes.topic, t);
    f.SetText(notes.done, "N");
    f.SetText(notes.mainmemo, "x");
    ASSERT_TRUE(f.file.Add().ok());
  }
  NoteFile other(notes, "QVX\\!notes");
  ASSERT_TRUE(other.file.Open(kRw).ok());
  PushedCondition x;
  x.field = notes.mainmemo;
  x.test = PushedCondition::Test::Contains;
  x.text = "X";
  x.ignoreCase = true;
  ASSERT_TRUE(view.SetOrder(notes.mainkey).ok());
  view.SetPushedConditions({x});
  // The first page (two rows) read, the row of `topic` at one end ("a" the
  // first, "e" the last, beyond the page) given the memo `memo` by
  // `change`, then read again alone from its end.
  using Change = std::function<bool(const std::string& topic, const std::string& memo)>;
  auto afterChange = [&](const std::string& topic, const Change& change, const std::string& memo) {
    view.SetReadAhead(2);
    view.SetToFirst();
    if (Topics(view, f, true, 2) != V{"a", "b"}) return std::string("not the first page");
    if (!change(topic, memo)) return std::string("not changed");
    view.SetReadAhead(1);
    const bool last = topic == "e";
    if (last)
      view.SetToLast();
    else
      view.SetToFirst();
    if (!(last ? view.Previous() : view.Next()).ok()) return std::string("no row");
    if (f.Text(notes.topic) != topic) return "read " + f.Text(notes.topic);
    return f.Text(notes.mainmemo);
  };
  // The row of `topic` given `memo` through the handle `h`.
  auto through = [&](NoteFile& h) -> Change {
    return [&, &h = h](const std::string& topic, const std::string& memo) {
      h.SetText(notes.topic, topic);
      if (!h.file.Get(notes.mainkey).ok()) return false;
      h.SetText(notes.mainmemo, memo);
      return h.file.Put().ok();
    };
  };
  const std::pair<const char*, Change> changes[] = {
      {"x this handle", through(f)},
      {"x another handle", through(other)},
      {"x another program",
       [&](const std::string& topic, const std::string& memo) {
         sqlite3* db = nullptr;
         if (sqlite3_open(f.file.path().c_str(), &db) != SQLITE_OK) return false;
         sqlite3_busy_timeout(db, 5000);
         const std::string sql = "UPDATE notes SET MAINMEMO = '" + memo + "' WHERE TOPIC = '" + topic + "'";
         const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
         sqlite3_close(db);
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
         return ok;
       }},
  };
  for (const char* topic : {"a", "e"})
    for (const auto& [memo, change] : changes)
      EXPECT_EQ(afterChange(topic, change, memo + std::string(" ") + topic), memo + std::string(" ") + topic)
          << topic << ": " << memo;
}

TEST_F(RecordViewTest, PutAndDeleteActOnTheRowReadLast) {
  for (const char* t : {"a", "b", "c"}) ASSERT_TRUE(f.AddNote(t).ok());
  ASSERT_TRUE(view.SetOrder(notes.mainkey).ok());
  ASSERT_TRUE(view.Next().ok());
  ASSERT_TRUE(view.Next().ok());
  f.SetText(notes.topic, "0 moved up");
  ASSERT_TRUE(f.file.Put().ok());
  ASSERT_TRUE(view.Next().ok());
  ASSERT_TRUE(f.file.Delete().ok());
  view.SetToFirst();
  EXPECT_EQ(Topics(view, f), (V{"0 moved up", "a"}));
}

// A read that looks through many rows for one that passes stops as soon as
// its interrupt check says so: between the batches that the view's own filter
// refuses, and inside the database's scan for rows that pushed conditions
// refuse. The buffer is left as it was and the next read goes on from there.
TEST_F(RecordViewTest, AnInterruptCheckStopsALongLookForARowAndTheNextReadGoesOn) {
  constexpr int kRows = 20000;
  ASSERT_TRUE(f.file.Begin(5).ok());
  for (int i = 0; i < kRows; ++i) ASSERT_TRUE(f.AddNote("refused " + std::to_string(i)).ok());
  ASSERT_TRUE(f.AddNote("wanted").ok());
  ASSERT_TRUE(f.file.Commit().ok());
  ASSERT_TRUE(f.file.Send("QUICKSCAN=on").ok());

  struct Case {
    const char* name;
    bool pushed;     // the database refuses the rows, else the view's filter
    int allowed;     // checks answered "go on" before the one that stops
  } cases[] = {
      {"the view's filter, stopped before the first batch", false, 0},
      {"the view's filter, stopped after a few batches", false, 3},
      {"a pushed condition, stopped inside the database's scan", true, 1},
  };
  for (const Case& c : cases) {
    int filtered = 0;
    view.SetFilter([&] {
      ++filtered;
      return TrimRight(f.Text(notes.topic)) == "wanted";
    });
    PushedCondition wanted;  // no index serves it: the database scans the rows
    wanted.field = notes.topic;
    wanted.test = PushedCondition::Test::Contains;
    wanted.text = "wanted";
    view.SetPushedConditions(c.pushed ? std::vector<PushedCondition>{wanted} : std::vector<PushedCondition>{});
    ASSERT_TRUE(view.SetOrder(std::nullopt).ok());
    f.SetText(notes.topic, "in the buffer");
    int checks = 0;
    view.SetInterruptCheck([&] { return ++checks > c.allowed; });
    EXPECT_EQ(view.Next().CodeIn<StoreCode>(), StoreCode::ReadInterrupted) << c.name;
    EXPECT_EQ(TrimRight(f.Text(notes.topic)), "in the buffer") << c.name;
    EXPECT_LT(filtered, kRows / 10) << c.name << ": the rows were looked through all the same";
    view.SetInterruptCheck({});
    ASSERT_TRUE(view.Next().ok()) << c.name;
    EXPECT_EQ(TrimRight(f.Text(notes.topic)), "wanted") << c.name;
  }
}

// A condition that no index narrows (a text in the memo) is tested in one
// pass and the rows found are kept in the view's order: every read, from
// either end, a stored position or key values, gives the rows the filter
// alone gives, in the same order, ties and no dates included; texts that
// sort apart by bytes and without regard to case ("_", "[" between "Z" and
// "a") keep the order's collation.
TEST_F(RecordViewTest, RowsFoundInOnePassReadAsTheOrderReadsThem) {
  const char* topics[] = {"apple", "Apple", "APPLE", "banana", "Cherry", "cherry 2", "_under", "[br", "zed"};
  ASSERT_TRUE(f.file.Begin(5).ok());
  for (int i = 0; i < 90; ++i) {
    f.Clear();
    f.SetText(notes.topic, topics[i % 9]);
    f.SetDate(notes.notedate, i % 4 == 0 ? 0 : Day(2024, 1, 1 + i % 5));
    f.SetDate(notes.reminderdate, i % 3 == 0 ? 0 : Day(2024, 2, 1 + i % 2));
    f.SetText(notes.done, i % 2 ? "Y" : "N");
    f.SetText(notes.mainmemo, "m" + std::to_string(i) + (i % 3 == 1 ? " has an x" : ""));
    ASSERT_TRUE(f.file.Add().ok());
  }
  ASSERT_TRUE(f.file.Commit().ok());
  auto passes = [&] { return UpperAscii(f.Text(notes.mainmemo)).find('X') != std::string::npos; };
  PushedCondition x;
  x.field = notes.mainmemo;
  x.test = PushedCondition::Test::Contains;
  x.text = "X";
  x.ignoreCase = true;
  // The rows each read gives: topic and memo (the memo names the note).
  auto rows = [&](bool forward, int max) {
    V out;
    while (static_cast<int>(out.size()) < max && (forward ? view.Next() : view.Previous()).ok())
      out.push_back(f.Text(notes.topic) + "|" + f.Text(notes.mainmemo));
    return out;
  };
  auto reads = [&] {
    V all;
    view.SetToFirst();
    for (const std::string& r : rows(true, 1000)) all.push_back("first " + r);
    view.SetToLast();
    for (const std::string& r : rows(false, 1000)) all.push_back("last " + r);
    std::vector<ViewPosition> positions;
    view.SetToFirst();
    while (view.Next().ok()) positions.push_back(*view.Position());
    for (const ViewPosition& at : positions)
      for (bool after : {false, true})
        for (bool forward : {true, false}) {
          if (!view.SetToPosition(at, after).ok()) return V{"no position"};
          for (const std::string& r : rows(forward, 3)) all.push_back("at " + r);
        }
    for (const char* topic : {"b", "CHERRY", "zz", ""}) {
      f.SetText(notes.topic, topic);
      f.SetText(notes.done, "N");
      if (!view.SetToKeyValues(1).ok()) return V{"no key values"};
      for (const std::string& r : rows(true, 4)) all.push_back(std::string("key ") + topic + " " + r);
      if (!view.SetToKeyValues(1).ok()) return V{"no key values"};
      for (const std::string& r : rows(false, 4)) all.push_back(std::string("key back ") + topic + " " + r);
    }
    return all;
  };
  struct Order {
    const char* name;
    std::optional<std::size_t> key;
    const char* appended;
  } orders[] = {
      {"topic and note date", notes.mainkey, ""},
      {"done, reminder date, newest note first", notes.donyet, "-NOTEDATE"},
      {"note date down, topic", std::nullopt, "-NOTEDATE, UPPER(TOPIC)"},
      {"record order", std::nullopt, ""},
  };
  for (const Order& o : orders) {
    for (int readAhead : {1, 20}) {
      SCOPED_TRACE(std::string(o.name) + ", read-ahead " + std::to_string(readAhead));
      ASSERT_TRUE(view.SetOrder(o.key, o.appended).ok());
      view.SetReadAhead(readAhead);
      view.SetFilter(passes);
      view.SetPushedConditions({});
      const V expected = reads();
      ASSERT_GT(expected.size(), 60u);
      view.SetPushedConditions({x});
      EXPECT_EQ(reads(), expected);
    }
  }
  // A note added through another handle is among the rows of the next read.
  ASSERT_TRUE(view.SetOrder(notes.mainkey).ok());
  view.SetToFirst();
  ASSERT_FALSE(rows(true, 1000).empty());
  NoteFile other(notes, "QVX\\!notes");
  ASSERT_TRUE(other.file.Open(kRw).ok());
  other.Clear();
  other.SetText(other.notes.topic, "!first");
  other.SetText(other.notes.mainmemo, "x marks it");
  ASSERT_TRUE(other.file.Add().ok());
  view.SetToFirst();
  EXPECT_EQ(rows(true, 1), V{"!first|x marks it"});
}

// Conditions that hold the order's first field to one value, or bound a
// date: reads from wherever the view stands give the rows the filter alone
// gives, also when a read has found the first (or last) row they pass and
// the next read goes the other way from it; once a note is added beyond that
// row, that read finds it. Once with few bananas (kept whole once found),
// once with more than are kept (read along the order).
TEST_F(RecordViewTest, ConditionsThatFixTheOrdersFirstFieldReadTheSameRowsFromEveryPlace) {
  const char* topics[] = {"apple", "Apple", "banana", "BANANA", "cherry", "Banana split"};
  ASSERT_TRUE(f.file.Begin(5).ok());
  for (int i = 0; i < 36; ++i)
    ASSERT_TRUE(f.AddNote(topics[i % 6], i % 5 == 0 ? 0 : Day(2024, 1, 1 + i % 7)).ok());
  ASSERT_TRUE(f.file.Commit().ok());
  auto rows = [&](bool forward, int max) {
    V out;
    while (static_cast<int>(out.size()) < max && (forward ? view.Next() : view.Previous()).ok())
      out.push_back(f.Text(notes.topic) + "|" + std::to_string(f.Date(notes.notedate)));
    return out;
  };
  PushedCondition banana;
  banana.field = notes.topic;
  banana.text = "BANANA";
  PushedCondition from;
  from.field = notes.notedate;
  from.test = PushedCondition::Test::GreaterEqual;
  from.days = Day(2024, 1, 3);
  PushedCondition to = from;
  to.test = PushedCondition::Test::LessEqual;
  to.days = Day(2024, 1, 4);
  const auto inRange = [&] {
    const DayNumber d = f.Date(notes.notedate);
    return d >= Day(2024, 1, 3) && d <= Day(2024, 1, 4);
  };
  struct Case {
    const char* name;
    std::optional<std::size_t> key;
    const char* appended;
    std::function<bool()> filter;
    std::vector<PushedCondition> pushed;
  };
  const Case cases[] = {
      {"topic = banana, case ignored", notes.mainkey, "", [&] { return UpperAscii(f.Text(notes.topic)) == "BANANA"; },
       {banana}},
      {"topic = banana, exactly", notes.mainkey, "", [&] { return f.Text(notes.topic) == "banana"; }, {banana}},
      {"topic = banana, in an order that minds case", std::nullopt, "TOPIC, NOTEDATE",
       [&] { return UpperAscii(f.Text(notes.topic)) == "BANANA"; }, {banana}},
      {"note date range, by date", notes.allnotes, "", inRange, {from, to}},
      {"note date range, newest first", std::nullopt, "-NOTEDATE, UPPER(TOPIC)", inRange, {from, to}},
  };
  auto check = [&](const char* phase, int year) {
    SCOPED_TRACE(phase);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      ASSERT_TRUE(view.SetOrder(c.key, c.appended).ok());
      view.SetReadAhead(20);
      // The indexes the order and conditions want, so that the rows are read
      // along them.
      view.SetPushedConditions(c.pushed);
      if (view.LacksIndexes()) {
        ASSERT_TRUE(view.MakeIndexes().ok());
      }
      // Every note's place in the order, whether the filter passes it or not.
      view.SetFilter({});
      view.SetPushedConditions({});
      std::vector<ViewPosition> positions;
      view.SetToFirst();
      while (view.Next().ok()) positions.push_back(*view.Position());
      ASSERT_GE(positions.size(), 36u);
      view.SetFilter(c.filter);
      // From each place, a row each way; from the row read, rows the other way
      // (as a list fills above the first row it found).
      auto reads = [&](const std::vector<PushedCondition>& pushed) {
        view.SetPushedConditions(pushed);
        V out;
        for (const ViewPosition& at : positions)
          for (bool after : {false, true})
            for (bool forward : {true, false}) {
              if (!view.SetToPosition(at, after).ok()) return V{"no position"};
              const V first = rows(forward, 1);
              for (const std::string& r : first) out.push_back("at " + r);
              if (first.empty()) continue;
              if (!view.SetToPosition(*view.Position(), !forward).ok()) return V{"no position"};
              for (const std::string& r : rows(!forward, 3)) out.push_back("back " + r);
            }
        return out;
      };
      const V expected = reads({});
      ASSERT_GT(expected.size(), 36u);
      EXPECT_EQ(reads(c.pushed), expected);
    }
    // The last banana found back from the cherries; a banana noted later is
    // added through another handle: the read on from the last one finds it.
    ASSERT_TRUE(view.SetOrder(notes.mainkey).ok());
    view.SetFilter([&] { return UpperAscii(f.Text(notes.topic)) == "BANANA"; });
    view.SetPushedConditions({banana});
    f.SetText(notes.topic, "cherry");
    ASSERT_TRUE(view.SetToKeyValues(1).ok());
    ASSERT_TRUE(view.Previous().ok());
    const ViewPosition last = *view.Position();
    ASSERT_TRUE(view.SetToPosition(last, true).ok());
    EXPECT_EQ(rows(true, 3), V{});
    NoteFile other(notes, "QVX\\!notes");
    ASSERT_TRUE(other.file.Open(kRw).ok());
    ASSERT_TRUE(other.AddNote("Banana", Day(year, 1, 1)).ok());
    ASSERT_TRUE(view.SetToPosition(last, true).ok());
    EXPECT_EQ(rows(true, 3), V{"Banana|" + std::to_string(Day(year, 1, 1))});
  };
  check("few bananas", 2030);
  ASSERT_TRUE(f.file.Begin(5).ok());
  for (int i = 0; i < 60; ++i)
    ASSERT_TRUE(f.AddNote(i % 2 ? "Banana" : "banana", i % 9 == 0 ? 0 : Day(2023, 1, 1 + i)).ok());
  ASSERT_TRUE(f.file.Commit().ok());
  check("many bananas", 2031);
}

// More rows pass than are kept: they are read along the order as before.
TEST_F(RecordViewTest, ConditionsThatManyRowsPassAreReadAlongTheOrder) {
  ASSERT_TRUE(f.file.Begin(5).ok());
  for (int i = 0; i < 10050; ++i) ASSERT_TRUE(f.AddNote("n" + std::to_string(100000 + i)).ok());
  ASSERT_TRUE(f.file.Commit().ok());
  PushedCondition n;
  n.field = notes.topic;
  n.test = PushedCondition::Test::Contains;
  n.text = "n1";
  view.SetFilter([&] { return f.Text(notes.topic).find("n1") != std::string::npos; });
  view.SetPushedConditions({n});
  ASSERT_TRUE(view.SetOrder(notes.mainkey).ok());
  view.SetReadAhead(20);
  EXPECT_EQ(Topics(view, f, true, 2), (V{"n100000", "n100001"}));
  view.SetToLast();
  EXPECT_EQ(Topics(view, f, false, 2), (V{"n110049", "n110048"}));
}

// A note date range under the order of topic and date: the notes in the
// range are read through the date's index and sorted when no more pass than
// are worth sorting, else read along the order. A pass counts the rows once
// it has read a few hundred: at that point and one note past it, at the limit
// and one note past it, reads from either end and from places among the rows
// give the rows the filter alone gives.
TEST_F(RecordViewTest, ADateRangeReadsTheSameRowsAtTheLimitOfRowsSortedAndOnePast) {
  const int limit = static_cast<int>(store_internal::IndexChooser::kSparseRows);
  const int counted = static_cast<int>(store_internal::MatchSet::kCountAfter);
  const DayNumber first = Day(2024, 1, 3), last = Day(2024, 1, 4);
  ASSERT_TRUE(f.file.Begin(5).ok());
  for (int i = 0; i < 300; ++i)
    ASSERT_TRUE(f.AddNote("t" + std::to_string(i % 41), i % 3 ? Day(2024, 1, 5) : i % 2 ? 0 : Day(2024, 1, 2)).ok());
  ASSERT_TRUE(f.file.Commit().ok());
  PushedCondition from;
  from.field = notes.notedate;
  from.test = PushedCondition::Test::GreaterEqual;
  from.days = first;
  PushedCondition to = from;
  to.test = PushedCondition::Test::LessEqual;
  to.days = last;
  auto rows = [&](bool forward, int max) {
    V out;
    while (static_cast<int>(out.size()) < max && (forward ? view.Next() : view.Previous()).ok())
      out.push_back(f.Text(notes.topic) + "|" + std::to_string(f.Date(notes.notedate)) + "|" +
                    std::to_string(view.Position()->id));
    return out;
  };
  int inRange = 0;
  for (const int size : {counted, counted + 1, limit, limit + 1}) {
    SCOPED_TRACE(std::to_string(size) + " notes in the range");
    ASSERT_TRUE(f.file.Begin(5).ok());
    for (; inRange < size; ++inRange)
      ASSERT_TRUE(f.AddNote("t" + std::to_string(inRange % 37), inRange % 2 ? first : last).ok());
    ASSERT_TRUE(f.file.Commit().ok());
    ASSERT_TRUE(view.SetOrder(notes.mainkey).ok());
    view.SetReadAhead(20);
    view.SetFilter({});
    view.SetPushedConditions({});
    std::vector<ViewPosition> positions;
    view.SetToFirst();
    while (view.Next().ok()) positions.push_back(*view.Position());
    view.SetFilter([&] {
      const DayNumber d = f.Date(notes.notedate);
      return d >= first && d <= last;
    });
    auto reads = [&](const std::vector<PushedCondition>& pushed) {
      view.SetPushedConditions(pushed);
      V out;
      view.SetToFirst();
      for (const std::string& r : rows(true, 2 * limit)) out.push_back("first " + r);
      view.SetToLast();
      for (const std::string& r : rows(false, 2 * limit)) out.push_back("last " + r);
      for (std::size_t k = 0; k < positions.size(); k += 53)
        for (bool after : {false, true})
          for (bool forward : {true, false}) {
            if (!view.SetToPosition(positions[k], after).ok()) return V{"no position"};
            for (const std::string& r : rows(forward, 2)) out.push_back("at " + r);
          }
      return out;
    };
    const V expected = reads({});
    ASSERT_EQ(std::count_if(expected.begin(), expected.end(), [](const std::string& r) { return r.rfind("first ", 0) == 0; }),
              size);
    EXPECT_EQ(reads({from, to}), expected);
  }
}

// The indexes an order or pushed conditions want are made only when asked
// for, with write access; until then, and on a handle that cannot write,
// the rows are read all the same (the database sorts them).
TEST_F(RecordViewTest, IndexesAreMadeOnlyWhenAskedAndReadsNeedThemNot) {
  for (int i = 0; i < 30; ++i)
    ASSERT_TRUE(f.AddNote("t" + std::to_string(10 + i), Day(2024, 1, 1 + i % 7), i % 3 ? "N" : "Y").ok());
  auto indexes = [] {
    sqlite3* db = nullptr;
    sqlite3_stmt* q = nullptr;
    int n = -1;
    if (sqlite3_open_v2("QVX.db", &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'index'", -1, &q, nullptr) == SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW)
      n = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    sqlite3_close(db);
    return n;
  };
  PushedCondition notDone;
  notDone.field = notes.done;
  notDone.text = "N";
  struct Case {
    const char* name;
    std::optional<std::size_t> key;
    const char* appended;
    bool pushed;
  } cases[] = {
      {"an order no key serves", notes.donyet, "-NOTEDATE", false},
      {"a key's order under a value pushed ahead of it", notes.mainkey, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = [&](RecordView& v, NoteFile& file) {
      EXPECT_TRUE(v.SetOrder(c.key, c.appended).ok());
      v.SetFilter(c.pushed ? std::function<bool()>([&] { return file.Text(notes.done) == "N"; }) : nullptr);
      v.SetPushedConditions(c.pushed ? std::vector<PushedCondition>{notDone} : std::vector<PushedCondition>{});
      v.SetToFirst();
      V forward = Topics(v, file);
      v.SetToLast();
      V backward = Topics(v, file, false);
      forward.insert(forward.end(), backward.begin(), backward.end());
      return forward;
    };
    const int before = indexes();
    const V rows = read(view, f);
    EXPECT_EQ(indexes(), before) << "an index was made by reading";
    EXPECT_TRUE(view.LacksIndexes());
    // A handle that cannot write neither wants nor makes them.
    NoteFile reader(notes, "QVX\\!notes");
    ASSERT_TRUE(reader.file.Open(open_mode::kReadOnly | open_mode::kDenyNone).ok());
    RecordView readOnly(reader.file);
    EXPECT_EQ(read(readOnly, reader), rows);
    EXPECT_FALSE(readOnly.LacksIndexes());
    EXPECT_TRUE(readOnly.MakeIndexes().ok());
    EXPECT_EQ(indexes(), before);
    // Asked for, once: made; the reads are the same through them.
    EXPECT_TRUE(view.MakeIndexes().ok());
    EXPECT_EQ(indexes(), before + 1);
    EXPECT_FALSE(view.LacksIndexes());
    EXPECT_EQ(read(view, f), rows);
    EXPECT_TRUE(view.MakeIndexes().ok());
    EXPECT_EQ(indexes(), before + 1);
  }
}

TEST_F(RecordViewTest, RecordOrderWithoutKeyAndQuickScan) {
  for (const char* t : {"z", "y", "x"}) ASSERT_TRUE(f.AddNote(t).ok());
  ASSERT_TRUE(f.file.Send("QUICKSCAN=on").ok());
  ASSERT_TRUE(view.SetOrder(std::nullopt).ok());
  EXPECT_EQ(Topics(view, f), (V{"z", "y", "x"}));
}

}  // namespace
}  // namespace quillora
