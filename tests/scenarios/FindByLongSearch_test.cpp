// A Find By that searches for long: the list window shows that it is
// searching, and Escape stops the search and leaves the list as it was. The
// search is made long by the test itself: the database's instr(), which the
// memo's Contains test runs on every note, is replaced for this process by
// one that moves the clock on and then waits, at a given note, until the
// test lets it go.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "framework/SearchWatch.h"
#include "platform/event/KeyCode.h"
#include "scenarios/MainProgram.h"

namespace quillora::testing {
namespace {

using Texts = std::vector<std::string>;

constexpr int kNotes = 3000;
constexpr int kHoldAt = 1500;  // the call of instr() that waits for the test

struct SlowInstr {
  FixedClock* clock = nullptr;
  std::atomic<int> calls{0};
  std::mutex mutex;
  std::condition_variable released;
  bool held = true;  // guarded by mutex
};
SlowInstr* gSlow = nullptr;

void Instr(sqlite3_context* context, int, sqlite3_value** argv) {
  const int call = ++gSlow->calls;
  // The search has run for a second once it has begun.
  if (call == 1) gSlow->clock->SetTimeOfDay(gSlow->clock->TimeOfDay() + 100);
  if (call == kHoldAt) {
    std::unique_lock<std::mutex> lock(gSlow->mutex);
    gSlow->released.wait_for(lock, std::chrono::seconds(60), [] { return !gSlow->held; });
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const auto* part = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
  if (!text || !part) return sqlite3_result_null(context);
  const char* at = std::strstr(text, part);
  sqlite3_result_int(context, at ? static_cast<int>(at - text) + 1 : 0);
}

int RegisterInstr(sqlite3* db, char**, const sqlite3_api_routines*) {
  return sqlite3_create_function(db, "instr", 2, SQLITE_UTF8, nullptr, &Instr, nullptr, nullptr);
}

class FindByLongSearch : public MainProgram {
 protected:
  void SetUp() override {
    MainProgram::SetUp();
    slow.clock = &clock;
    gSlow = &slow;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&RegisterInstr));
  }
  void TearDown() override {
    Release();
    MainProgram::TearDown();
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&RegisterInstr));
    gSlow = nullptr;
  }
  void Release() {
    {
      std::lock_guard<std::mutex> lock(slow.mutex);
      slow.held = false;
    }
    slow.released.notify_all();
  }
  // kNotes notes "n0000" ... in one transaction; one memo says "needle".
  static void SeedMany() {
    NoteRecord buffer;
    RecordFile file(SnotesLayout(), kSnotesStoreName, reinterpret_cast<char*>(&buffer));
    ASSERT_TRUE(file.Create().ok());
    ASSERT_TRUE(file.Open(open_mode::kReadWrite | open_mode::kDenyNone).ok());
    ASSERT_TRUE(file.Begin(5).ok());
    for (int i = 0; i < kNotes; ++i) {
      ClearRecord(buffer);
      char topic[8];
      std::snprintf(topic, sizeof topic, "n%04d", i);
      SetFieldText(buffer.TOPIC, topic);
      SetFieldText(buffer.REMINDER, "N");
      SetFieldText(buffer.DONE, "N");
      SetFieldText(buffer.MAINMEMO, i == 1200 ? "a needle here" : "hay");
      buffer.NOTEDATE = StorageFromDay(DayFromDate(2009, 3, 1));
      ASSERT_TRUE(file.Add().ok());
    }
    ASSERT_TRUE(file.Commit().ok());
    ASSERT_TRUE(file.Close().ok());
  }
  // Asks Find By for the memos that contain `word`; returns once OK is pressed.
  void FindMemo(const std::string& word) {
    ASSERT_TRUE(display.Press(win, "?QUERY"));
    Idle();
    const int dialog = display.WindowTitled("Query by Example Settings");
    ASSERT_NE(dialog, 0);
    ASSERT_TRUE(display.ChooseTab(dialog, "?TAB:SETTINGS"));
    ASSERT_TRUE(display.Press(dialog, "?INSERTROW"));
    Idle();
    ASSERT_TRUE(display.Type(dialog, "?EDITFIELD", "3: Memo Body"));
    ASSERT_TRUE(display.Type(dialog, "?EDITOPERATOR", "Contains"));
    ASSERT_TRUE(display.Type(dialog, "?EDITVALUE", word));
    Idle();
    ASSERT_TRUE(display.Press(dialog, "?OK"));
  }
  // Waits until the list window's title is `title`; false after a minute.
  bool WaitForTitle(const std::string& title) {
    for (int i = 0; i < 6000; ++i) {
      if (display.Title(win) == title) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  SlowInstr slow;
};

TEST_F(FindByLongSearch, TheListShowsItIsSearchingAndEscapeStopsTheSearchLeavingTheListAsItWas) {
  SeedMany();
  Start();
  const Texts before = Topics();
  ASSERT_EQ(before.front(), "n0000");
  FindMemo("needle");
  // The search waits inside the database: the list window shows it.
  ASSERT_TRUE(WaitForTitle(std::string("Quillora") + SearchWatch::kTitleSuffix));
  EXPECT_EQ(display.View(win)->window.cursor, "*wait");
  EXPECT_TRUE(display.IsOpen(win));
  ASSERT_TRUE(display.PressKey(win, KeyCode::Esc));
  Release();
  Idle();
  EXPECT_EQ(display.Title(win), "Quillora");
  EXPECT_EQ(display.View(win)->window.cursor, "");
  EXPECT_EQ(Topics(), before);
  EXPECT_TRUE(display.IsOpen(win)) << "Escape stopped the search, not the window";
  EXPECT_LT(slow.calls.load(), kNotes) << "the search went on to the end";
  // Escape outside a search does what it always did, and the list still reads.
  ASSERT_TRUE(display.Scroll(win, "?BROWSE:1", EventCode::ScrollBottom));
  Idle();
  EXPECT_EQ(Topics().back(), "n2999");
  // The same search let run to its end finds the note, testing each note
  // once: filling the list and reading its ends for the thumb read the
  // notes found, not the file again.
  const int callsBefore = slow.calls.load();
  FindMemo("needle");
  Idle();
  EXPECT_EQ(Topics(), Texts{"n1200"});
  EXPECT_EQ(slow.calls.load() - callsBefore, kNotes);
  EXPECT_EQ(display.Title(win), "Quillora");
  ASSERT_TRUE(Close());
}

// The query is kept as the last one ("tsMRU") once the list has what it
// found: the user does not wait for the settings file to be written before
// the rows show. While the search runs, the settings file does not hold it.
TEST_F(FindByLongSearch, TheQueryIsKeptAsTheLastOneOnlyOnceTheListHasItsRows) {
  SeedMany();
  Start();
  auto settings = [this] {
    std::ifstream in(std::filesystem::path(ConfigFolder()) / "quillora" / "QVX3.INI");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
  FindMemo("needle");
  ASSERT_TRUE(WaitForTitle(std::string("Quillora") + SearchWatch::kTitleSuffix));
  EXPECT_EQ(settings().find("*needle"), std::string::npos) << settings();
  Release();
  Idle();
  EXPECT_EQ(Topics(), Texts{"n1200"});
  EXPECT_NE(settings().find("Main$tsMRU$$Query_2=UPPER(SNO:MAINMEMO),*needle"), std::string::npos) << settings();
  ASSERT_TRUE(Close());
}

}  // namespace
}  // namespace quillora::testing
