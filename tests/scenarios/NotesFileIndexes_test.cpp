// The indexes the main list's tabs want beyond the notes file's four keys
// (a file written by an older version or another program has only those):
// made when the list opens the file for writing, once, with a progress
// window; never by a tab, a key or a scroll.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/event/KeyCode.h"
#include "scenarios/MainProgram.h"

namespace quillora::testing {
namespace {

class NotesFileIndexes : public MainProgram {
 protected:
  static int Indexes() {
    sqlite3* db = nullptr;
    sqlite3_stmt* q = nullptr;
    int n = -1;
    if (sqlite3_open_v2("QVX.db", &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'index'", -1, &q, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW)
      n = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    sqlite3_close(db);
    return n;
  }
  // How many windows with the indexes' progress bar were shown so far.
  int ProgressWindowsShown() const {
    int shown = 0;
    for (int id = 1; id < 500; ++id)
      if (std::optional<WindowView> v = display.View(id))
        for (const ControlView& c : v->controls)
          if (c.label == "?INDEXING:BAR") ++shown;
    return shown;
  }
};

TEST_F(NotesFileIndexes, AreMadeWhenTheListOpensTheFileOnceWithAProgressWindowAndNeverByAKey) {
  Seed({{"Lunch"}, {"Done one", kNoDate, "Y"}, {"Reminder", DayFromDate(2009, 3, 18)}});
  const int keysOnly = Indexes();
  ASSERT_GT(keysOnly, 0);
  Start();
  const int made = Indexes();
  EXPECT_GT(made, keysOnly);
  EXPECT_EQ(ProgressWindowsShown(), 1);
  EXPECT_TRUE(display.IsOpen(win));
  // Every tab, and the jump to each end of its list: nothing more is made.
  for (const char* tab : {"#10", "#11", "#7", "#9"}) {
    SCOPED_TRACE(tab);
    ASSERT_TRUE(display.ChooseTab(win, tab));
    Idle();
    ASSERT_TRUE(display.Focus(win, "?BROWSE:1"));
    ASSERT_TRUE(display.PressKey(win, KeyCode::CtrlBit | KeyCode::End));
    ASSERT_TRUE(display.PressKey(win, KeyCode::CtrlBit | KeyCode::Home));
    Idle();
    EXPECT_EQ(Indexes(), made);
  }
  ASSERT_TRUE(Close());
  // The next start finds them made.
  Start();
  EXPECT_EQ(ProgressWindowsShown(), 1);
  EXPECT_EQ(Indexes(), made);
  ASSERT_TRUE(Close());
}

}  // namespace
}  // namespace quillora::testing
