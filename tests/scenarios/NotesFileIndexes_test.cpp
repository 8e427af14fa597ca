// The indexes the main list's tabs want beyond the notes file's four keys
// (a file written by an older version or another program has only those):
// made when the list opens the file for writing, once, with a progress
// window when the file is large enough for it to be seen (on a new or small
// file it would only flash and take the keyboard); never by a tab, a key or a
// scroll.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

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
  // Adds `copies` copies of every note, each topic numbered, as another
  // program would (one statement).
  static void Multiply(int copies) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2("QVX.db", &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const std::string sql =
        "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < " + std::to_string(copies) +
        ") INSERT INTO notes (_version, TOPIC, REMINDER, NOTEDATE, REMINDERDATE, MAINMEMO, DONE, URL, EMAILADDRESS)"
        " SELECT _version, TOPIC || ' ' || n, REMINDER, NOTEDATE, REMINDERDATE, MAINMEMO, DONE, URL, EMAILADDRESS"
        " FROM notes, c";
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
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
  struct Size {
    const char* what;
    int copies;          // of the three notes seeded, added by another program
    int progressWindows;  // shown at the first start
  };
  const Size sizes[] = {
      {"three notes: made at once, no window", 0, 0},
      {"over twenty thousand notes: one progress window", 7000, 1},
  };
  for (const Size& size : sizes) {
    SCOPED_TRACE(size.what);
    std::filesystem::remove("QVX.db");
    Seed({{"Lunch"}, {"Done one", kNoDate, "Y"}, {"Reminder", DayFromDate(2009, 3, 18)}});
    if (size.copies > 0) Multiply(size.copies);
    const int keysOnly = Indexes();
    ASSERT_GT(keysOnly, 0);
    const int windowsBefore = ProgressWindowsShown();
    Start();
    const int made = Indexes();
    EXPECT_GT(made, keysOnly);
    EXPECT_EQ(ProgressWindowsShown() - windowsBefore, size.progressWindows);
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
    const int windowsAfterFirst = ProgressWindowsShown();
    Start();
    EXPECT_EQ(ProgressWindowsShown(), windowsAfterFirst);
    EXPECT_EQ(Indexes(), made);
    ASSERT_TRUE(Close());
  }
}

}  // namespace
}  // namespace quillora::testing
