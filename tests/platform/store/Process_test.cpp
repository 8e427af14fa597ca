// Share modes between processes and threads, and durability across a
// process killed in mid-write.

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <cstdio>
#include <set>
#include <string>
#include <thread>

#include "platform/store/TestNotes.h"
#include "platform/store/RecordView.h"
#include "support/TempDir.h"

namespace quillora {
namespace {

using testing::Day;
using testing::NoteFile;
using testing::NoteLayout;
using testing::ScopedWorkingDir;
using namespace open_mode;

// Runs `body` in a child process; returns what it wrote to its pipe.
template <class Body>
std::string InChild(Body body) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string out = body();
    if (write(fds[1], out.data(), out.size()) < 0) _exit(2);
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return out;
}

class ProcessTest : public ::testing::Test {
 protected:
  ScopedWorkingDir dir;
  NoteLayout notes;

  void SetUp() override {
    NoteFile f(notes, "QVX\\!notes");
    ASSERT_TRUE(f.file.Create().ok());
  }

  // The codes another process gets when it opens with each mode.
  std::string CodesInOtherProcess(std::initializer_list<int> modes) {
    return InChild([&] {
      std::string out;
      for (int mode : modes) {
        NoteFile g(notes, "QVX\\!notes");
        out += std::to_string(g.file.Open(mode).shownCode()) + " ";
      }
      return out;
    });
  }
};

TEST_F(ProcessTest, DenyWriteRefusesAnotherProcessesWriteOpen) {
  NoteFile f(notes, "QVX\\!notes");
  ASSERT_TRUE(f.file.Open(kReadWrite | kDenyWrite).ok());
  // write+deny write, write+deny none, read+deny none, read+deny write (refused: we write)
  EXPECT_EQ(CodesInOtherProcess({kReadWrite | kDenyWrite, kReadWrite | kDenyNone, kReadOnly | kDenyNone,
                                 kReadOnly | kDenyWrite}),
            "5 5 0 5 ");
  ASSERT_TRUE(f.file.Close().ok());
  EXPECT_EQ(CodesInOtherProcess({kReadWrite | kDenyWrite}), "0 ");

  ASSERT_TRUE(f.file.Open(kReadOnly | kDenyNone).ok());
  EXPECT_EQ(CodesInOtherProcess({kReadWrite | kDenyWrite, kReadOnly | kDenyAll, kReadWrite | kDenyRead}),
            "0 5 5 ");
}

// While a file is open, the database's own locks tell other processes that
// it is in use (so none of them deletes its write-ahead log). A second opener
// in this process must not drop them: POSIX locks belong to the process and
// go at the close of any descriptor on the file.
TEST_F(ProcessTest, ASecondOpenerInTheProcessKeepsTheFilesLocksHeld) {
  NoteFile first(notes, "QVX\\!notes");
  ASSERT_TRUE(first.file.Open(kReadWrite | kDenyNone).ok());
  ASSERT_TRUE(first.file.Add().ok());
  auto lockedForOthers = [&] {
    return InChild([] {
      int fd = ::open("QVX.db", O_RDWR);
      if (fd < 0) return std::string("no file");
      // The database's shared-lock range: any lock there is a reader or writer.
      struct flock fl {};
      fl.l_type = F_WRLCK;
      fl.l_whence = SEEK_SET;
      fl.l_start = 0x40000000 + 2;
      fl.l_len = 510;
      const bool held = fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
      ::close(fd);
      return std::string(held ? "held" : "free");
    });
  };
  ASSERT_EQ(lockedForOthers(), "held");
  {
    NoteFile second(notes, "QVX\\!notes");
    ASSERT_TRUE(second.file.Open(kReadOnly | kDenyNone).ok());
    EXPECT_EQ(lockedForOthers(), "held");
  }
  EXPECT_EQ(lockedForOthers(), "held") << "the first opener still has the file open";
}

// A file the process may not write (read-only permissions for a user, an
// immutable file or a read-only medium for anyone) refuses a write open with
// Access Denied instead of opening for reading only without a word.
TEST_F(ProcessTest, AFileThatCannotBeWrittenRefusesAWriteOpen) {
  // Reading-only permissions do not stop root; a child without the
  // capabilities that override them sees the file as a user would.
  ASSERT_EQ(::chmod("QVX.db", 0444), 0);
  const std::string codes = InChild([&] {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[2]{};
    if (syscall(SYS_capget, &header, caps) == 0) {
      caps[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
      syscall(SYS_capset, &header, caps);
    }
    std::string out;
    NoteFile g(notes, "QVX\\!notes");
    out += std::to_string(g.file.Open(kReadWrite | kDenyWrite).shownCode()) + " ";
    out += std::to_string(g.file.Open(kReadOnly | kDenyWrite).shownCode());
    return out;
  });
  ::chmod("QVX.db", 0644);
  EXPECT_EQ(codes, std::to_string(ShownNumber(StoreCode::AccessDenied)) + " 0");
}

TEST_F(ProcessTest, LocksOfAKilledProcessAreGone) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    NoteFile g(notes, "QVX\\!notes");
    const char ok = g.file.Open(kReadWrite | kDenyAll).ok() ? 'y' : 'n';
    if (write(fds[1], &ok, 1) != 1) _exit(2);
    pause();
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(fds[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  NoteFile f(notes, "QVX\\!notes");
  EXPECT_EQ(f.file.Open(kReadWrite | kDenyWrite).CodeIn<StoreCode>(), StoreCode::AccessDenied);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  EXPECT_TRUE(f.file.Open(kReadWrite | kDenyWrite).ok());
  close(fds[0]);
  close(fds[1]);
}

TEST_F(ProcessTest, ThreadsOfOneProcessNeverRefuseEachOtherAndWriteTogether) {
  constexpr int kPerThread = 50;
  std::atomic<int> failures{0};
  auto worker = [&](const std::string& prefix) {
    NoteFile g(notes, "QVX\\!notes");
    if (!g.file.Open(kReadWrite | kDenyWrite).ok()) {
      ++failures;
      return;
    }
    for (int i = 0; i < kPerThread; ++i) {
      if (!g.AddNote(prefix + std::to_string(i)).ok()) ++failures;
      if (!g.file.Begin(5).ok() || !g.file.Put().ok() || !g.file.Commit().ok()) ++failures;
    }
  };
  std::thread a(worker, "a"), b(worker, "b");
  a.join();
  b.join();
  EXPECT_EQ(failures.load(), 0);
  NoteFile f(notes, "QVX\\!notes");
  ASSERT_TRUE(f.file.Open(kReadOnly | kDenyNone).ok());
  RecordView view(f.file);
  ASSERT_TRUE(view.SetOrder(notes.mainkey).ok());
  int rows = 0;
  while (view.Next().ok()) ++rows;
  EXPECT_EQ(rows, 2 * kPerThread);
}

TEST_F(ProcessTest, EveryAcknowledgedWriteSurvivesSigkill) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    NoteFile g(notes, "QVX\\!notes");
    if (!g.file.Open(kReadWrite | kDenyWrite).ok()) _exit(3);
    for (int i = 0;; ++i) {
      const std::string topic = "n" + std::to_string(i);
      if (!g.AddNote(topic, Day(2024, 1, 1)).ok()) _exit(4);
      std::string ack = "A" + std::to_string(i) + "\n";
      if (write(fds[1], ack.data(), ack.size()) < 0) _exit(5);
      g.SetText(notes.url, "u" + std::to_string(i));
      if (!g.file.Put().ok()) _exit(6);
      ack = "U" + std::to_string(i) + "\n";
      if (write(fds[1], ack.data(), ack.size()) < 0) _exit(5);
    }
  }
  close(fds[1]);
  FILE* in = fdopen(fds[0], "r");
  std::set<int> added, updated;
  char line[64];
  while (added.size() < 150 && fgets(line, sizeof line, in)) {
    (line[0] == 'A' ? added : updated).insert(std::atoi(line + 1));
  }
  kill(pid, SIGKILL);
  while (fgets(line, sizeof line, in)) (line[0] == 'A' ? added : updated).insert(std::atoi(line + 1));
  fclose(in);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
  ASSERT_GE(added.size(), 150u);

  NoteFile f(notes, "QVX\\!notes");
  ASSERT_TRUE(f.file.Open(kReadWrite | kDenyWrite).ok()) << f.file.FileError();
  for (int i : added) {
    f.Clear();
    f.SetText(notes.topic, "n" + std::to_string(i));
    f.SetDate(notes.notedate, Day(2024, 1, 1));
    ASSERT_TRUE(f.file.Get(notes.mainkey).ok()) << "acknowledged add " << i << " is lost";
    if (updated.count(i)) {
      EXPECT_EQ(f.Text(notes.url), "u" + std::to_string(i)) << "acknowledged rewrite " << i << " is lost";
    }
  }
}

// The side file that carries the share modes goes with the last opener of
// any process, so a clean exit leaves nothing beside the notes; while
// another process has the file open it stays, and a file made anew after a
// removal still keeps openers apart.
TEST_F(ProcessTest, TheShareFileGoesWithTheLastOpenerAndModesStillHold) {
  const std::string side = (std::filesystem::current_path() / "QVX.db.lck").string();
  {
    NoteFile f(notes, "QVX\\!notes");
    ASSERT_TRUE(f.file.Open(kReadWrite | kDenyWrite).ok());
    EXPECT_TRUE(std::filesystem::exists(side));
    ASSERT_TRUE(f.file.Close().ok());
  }
  EXPECT_FALSE(std::filesystem::exists(side)) << "a clean close leaves the side file";

  // Another process holds the file open: this process's close must leave its file in place.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    NoteFile g(notes, "QVX\\!notes");
    const char ok = g.file.Open(kReadWrite | kDenyWrite).ok() ? 'y' : 'n';
    if (write(ready[1], &ok, 1) != 1) _exit(2);
    char c;
    if (read(done[0], &c, 1) < 0) _exit(2);
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  {
    NoteFile f(notes, "QVX\\!notes");
    ASSERT_TRUE(f.file.Open(kReadOnly | kDenyNone).ok());
    ASSERT_TRUE(f.file.Close().ok());
  }
  EXPECT_TRUE(std::filesystem::exists(side)) << "removed while another process held it";
  EXPECT_EQ(CodesInOtherProcess({kReadWrite | kDenyNone}), std::to_string(ShownNumber(StoreCode::AccessDenied)) + " ");
  ASSERT_EQ(write(done[1], "x", 1), 1);
  waitpid(pid, nullptr, 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);

  // Many openers in turn, each removing the file it made: the modes still hold afterwards.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(CodesInOtherProcess({kReadWrite | kDenyWrite}), "0 ");
  NoteFile f(notes, "QVX\\!notes");
  ASSERT_TRUE(f.file.Open(kReadWrite | kDenyWrite).ok());
  EXPECT_EQ(CodesInOtherProcess({kReadWrite | kDenyNone}), std::to_string(ShownNumber(StoreCode::AccessDenied)) + " ");
}

}  // namespace
}  // namespace quillora
