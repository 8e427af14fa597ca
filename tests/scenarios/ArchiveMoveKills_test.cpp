// Moving a note to the archive writes two files, one after the other. The
// program is killed at chosen writes of the move (a child copy of this test
// program, which kills itself from inside the write it was told to stop at),
// the next run saves the note again, and the note must then be in exactly one
// place: archived once, or still a note.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/MessageBox.h"
#include "platform/store/internal/Sql.h"
#include "scenarios/MainProgram.h"

extern char** environ;

namespace quillora::testing {
namespace {

constexpr const char* kChildVariable = "QUILLORA_MOVE_CHILD";
constexpr int kMoves = 200;

// What the child does with the note's form, and where it dies.
enum class Edit { kNone = 0, kTickArchive = 1, kTickArchiveAndMemo = 2, kMemo = 3, kUntickArchive = 4 };
constexpr int kAtNotesDelete = -1;  // the delete that takes the note out of the notes file
constexpr int kNever = 0;

// Kills this process from inside a write: at the delete of a row of the
// notes table in the notes file, or at the n-th row written in either file
// once armed. The write is then never committed.
std::atomic<bool> gArmed{false};
std::atomic<int> gKillAt{kNever};
std::atomic<int> gWritten{0};

void KillInsideWrite(void* db, int op, const char*, const char* table, sqlite3_int64) {
  if (!gArmed) return;
  const std::string_view file = sqlite3_db_filename(static_cast<sqlite3*>(db), "main");
  const bool notesDelete =
      op == SQLITE_DELETE && std::string_view(table) == "notes" && file.ends_with("QVX.db");
  const int written = ++gWritten;
  if (gKillAt == kAtNotesDelete ? notesDelete : written == gKillAt) ::kill(::getpid(), SIGKILL);
}

int InstallKillHook(sqlite3* db, char**, const sqlite3_api_routines*) {
  sqlite3_update_hook(db, KillInsideWrite, db);
  return SQLITE_OK;
}

class ArchiveMoveKills : public MainProgram {
 protected:
  // How many records of `table` in `file` have `topic`, and how many of
  // them carry the archive flag.
  static int Count(const std::string& file, const std::string& table, const std::string& topic,
                   bool ticked = false) {
    store_internal::Connection c;
    if (c.Open(file, SQLITE_OPEN_READONLY) != SQLITE_OK) return 0;
    store_internal::Statement q = c.Prepare("SELECT count(*) FROM " + table + " WHERE TOPIC = ?1" +
                                            (ticked ? " AND REMINDER = 'Y'" : ""));
    if (!q) return 0;
    q.BindText(1, topic);
    return q.Step() == SQLITE_ROW ? static_cast<int>(q.Int(0)) : 0;
  }
  static void Remove(const std::string& file, const std::string& table, const std::string& topic) {
    store_internal::Connection c;
    ASSERT_EQ(c.Open(file, SQLITE_OPEN_READWRITE), SQLITE_OK);
    store_internal::Statement d = c.Prepare("DELETE FROM " + table + " WHERE TOPIC = ?1");
    d.BindText(1, topic);
    ASSERT_EQ(d.Step(), SQLITE_DONE);
  }
  static int InNotes(const std::string& topic, bool ticked = false) { return Count("QVX.db", "notes", topic, ticked); }
  static int InArchive(const std::string& topic) { return Count(kArchiveStoreName, "archive", topic); }

  // Runs a copy of this program in the current folder that opens the note
  // `topic` with Change, makes `edit`, presses OK and is killed at `killAt`.
  // Its exit status as waitpid gives it.
  static int RunChild(const std::string& topic, Edit edit, int killAt) {
    const std::string task = topic + "|" + std::to_string(static_cast<int>(edit)) + "|" + std::to_string(killAt) + "|" +
                             std::filesystem::current_path().string();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (!std::string_view(*e).starts_with(kChildVariable) && !std::string_view(*e).starts_with("TMPDIR="))
        env.emplace_back(*e);
    env.push_back(std::string(kChildVariable) + "=" + task);
    // A killed child cannot remove its own temporary folders: they go with this test's.
    std::filesystem::create_directory("child-tmp");
    env.push_back("TMPDIR=" + (std::filesystem::current_path() / "child-tmp").string());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // The filter names a test only so that the copy sets up its environment,
    // where it does the child's part and ends.
    std::string self = "/proc/self/exe", filter = "--gtest_filter=ArchiveMoveKills.AMoveCutShortIsFinishedWithoutASecondCopy";
    std::vector<char*> argv = {self.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "child-output.txt", O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
  }
  static bool Killed(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
  static bool Finished(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// The child's part: one run of the program on the folder the parent names,
// before any test of the child copy runs; the copy then ends, with exit code
// 0 when every step held.
class MoveChild : public ArchiveMoveKills {
 public:
  void TestBody() override {}
  void Run(const std::string& task) {
    SetUp();
    SaveTheNote(task);
    TearDown();
  }

 private:
  void SaveTheNote(const std::string& task) {
    std::vector<std::string> parts;
    for (std::string_view rest = task;;) {
      const auto bar = rest.find('|');
      parts.emplace_back(rest.substr(0, bar));
      if (bar == std::string_view::npos) break;
      rest.remove_prefix(bar + 1);
    }
    ASSERT_EQ(parts.size(), 4u);
    const std::string topic = parts[0];
    const Edit edit = static_cast<Edit>(std::stoi(parts[1]));
    gKillAt = std::stoi(parts[2]);
    std::filesystem::current_path(parts[3]);
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(InstallKillHook));

    Start();
    ASSERT_TRUE(Highlight(topic));
    ASSERT_TRUE(display.Press(win, "?CHANGE:3"));
    Idle();
    const int form = display.WindowTitled("Changing a Notes Record");
    ASSERT_NE(form, 0);
    if (edit == Edit::kTickArchive || edit == Edit::kTickArchiveAndMemo || edit == Edit::kUntickArchive) {
      ASSERT_TRUE(display.Press(form, "?SNO:REMINDER"));
    }
    if (edit == Edit::kTickArchiveAndMemo || edit == Edit::kMemo) {
      ASSERT_TRUE(display.Type(form, "?SNO:MAINMEMO", "edited after the kill"));
    }
    gArmed = true;
    ASSERT_TRUE(display.Press(form, "?OK"));
    Idle();
    gArmed = false;
    EXPECT_FALSE(display.IsOpen(form));
    ASSERT_TRUE(Close());
  }
};

class MoveChildMode : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* task = std::getenv(kChildVariable);
    if (!task) return;
    ::alarm(120);  // a child that hangs dies instead of holding the parent
    MoveChild child;
    child.Run(task);
    std::fflush(nullptr);
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
  }
};
[[maybe_unused]] ::testing::Environment* const kMoveChildMode =
    ::testing::AddGlobalTestEnvironment(new MoveChildMode);

// Killed between the archive copy and the delete from the notes file, then
// saved again (unchanged, with a changed memo, or with the box cleared), and
// that save itself killed at each of its writes: the note ends in exactly
// one place, never archived twice.
TEST_F(ArchiveMoveKills, AMoveCutShortIsFinishedWithoutASecondCopy) {
  int killedBetween = 0;
  for (int i = 0; i < kMoves; ++i) {
    const std::string topic = "Move " + std::to_string(i);
    SCOPED_TRACE(topic);
    Seed({{.topic = topic, .memo = "as stored"}});
    const Edit first = i % 2 == 0 ? Edit::kTickArchive : Edit::kTickArchiveAndMemo;
    ASSERT_TRUE(Killed(RunChild(topic, first, kAtNotesDelete)));
    // Killed where it was meant to be: the copy is in, the note not yet out.
    ASSERT_EQ(InArchive(topic), 1);
    ASSERT_EQ(InNotes(topic, /*ticked=*/true), 1);
    ++killedBetween;

    const Edit again = (i / 2) % 3 == 0 ? Edit::kNone : (i / 2) % 3 == 1 ? Edit::kMemo : Edit::kUntickArchive;
    const int killAt = (i / 6) % 4;  // 0: the save runs to its end
    const int status = RunChild(topic, again, killAt == 0 ? kNever : killAt);
    ASSERT_TRUE(Finished(status) || Killed(status)) << status;
    if (Killed(status)) { ASSERT_TRUE(Finished(RunChild(topic, Edit::kNone, kNever))); }
    EXPECT_LE(InArchive(topic), 1);
    EXPECT_EQ(InArchive(topic) + InNotes(topic), 1);
    // The next move starts on a list that shows only its own note.
    Remove("QVX.db", "notes", topic);
  }
  EXPECT_GE(killedBetween, 200);
}

}  // namespace
}  // namespace quillora::testing
