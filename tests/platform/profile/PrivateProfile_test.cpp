#include "platform/profile/PrivateProfile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/profile/ReadOnlyFolder.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace quillora {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::TempDir;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void Spill(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

int FilesIn(const fs::path& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

class PrivateProfileTest : public ::testing::Test {
 protected:
  TempDir config_;
  ScopedEnv xdg_{"XDG_CONFIG_HOME", config_.path().c_str()};
  fs::path folder_ = config_.path() / "quillora";
  fs::path file_ = folder_ / "QVX3.INI";
};

TEST_F(PrivateProfileTest, BareNameLivesInTheProgramsConfigFolderMadeByTheFirstWrite) {
  EXPECT_EQ(ProfilePath("QVX3.INI"), file_);
  EXPECT_EQ(ProfileRead("QVX3.INI", "Main", "XPos", "none", 1023), "none");
  EXPECT_FALSE(fs::exists(folder_));

  ASSERT_TRUE(ProfileWrite("QVX3.INI", "Main", "XPos", "12").ok());
  EXPECT_EQ(Slurp(file_), "[Main]\nXPos=12\n");
  EXPECT_EQ(ProfileRead("QVX3.INI", "MAIN", "xpos", "none", 1023), "12");
}

TEST_F(PrivateProfileTest, ConfigFolderFallsBackToHomeWhenXdgIsUnsetOrRelative) {
  TempDir home;
  ScopedEnv homeEnv("HOME", home.path().c_str());
  for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
    ScopedEnv unset("XDG_CONFIG_HOME", xdg);
    EXPECT_EQ(ProfilePath("QVX3.INI"), home.path() / ".config" / "quillora" / "QVX3.INI");
  }
}

TEST_F(PrivateProfileTest, NameWithAFolderIsUsedAsGiven) {
  TempDir other;
  std::string name = other.File("my.ini");
  ASSERT_TRUE(ProfileWrite(name, "S", "E", "v").ok());
  EXPECT_EQ(Slurp(name), "[S]\nE=v\n");
  EXPECT_FALSE(fs::exists(folder_));
  EXPECT_FALSE(ProfileWrite(other.File("missing/my.ini"), "S", "E", "v").ok());
}

TEST_F(PrivateProfileTest, WriteReadDeleteRoundTrip) {
  ASSERT_TRUE(ProfileWrite("QVX3.INI", "Main", "Maximize", "No").ok());
  ASSERT_TRUE(ProfileWrite("QVX3.INI", "Main", "XPos", "").ok());
  ASSERT_TRUE(ProfileWrite("QVX3.INI", "Query", "q", "1").ok());
  EXPECT_EQ(ProfileRead("QVX3.INI", "Main", "XPos", "default", 1023), "") << "empty entry is not absent";

  ASSERT_TRUE(ProfileDeleteEntry("QVX3.INI", "main", "xpos").ok());
  EXPECT_EQ(ProfileRead("QVX3.INI", "Main", "XPos", "default", 1023), "default");
  EXPECT_EQ(ProfileRead("QVX3.INI", "Main", "Maximize", "", 1023), "No");

  ASSERT_TRUE(ProfileDeleteSection("QVX3.INI", "MAIN").ok());
  EXPECT_EQ(Slurp(file_), "[Query]\nq=1\n");
  EXPECT_TRUE(ProfileDeleteSection("QVX3.INI", "Main").ok()) << "nothing to delete is no failure";

  // Many entries in one write, and all of them back from one read.
  ASSERT_TRUE(ProfileWriteSection("QVX3.INI", "Query", {{"q", "2"}, {"q_1", "A,,,"}, {"q_2", ""}}).ok());
  ASSERT_TRUE(ProfileWriteSection("QVX3.INI", "query", {{"Q_2", std::nullopt}}).ok());
  EXPECT_EQ(Slurp(file_), "[Query]\nq=2\nq_1=A,,,\n");
  ProfileSnapshot snapshot = ProfileReadAll("QVX3.INI");
  EXPECT_EQ(snapshot.Find("QUERY", "Q"), "2");
  EXPECT_EQ(snapshot.Find("Query", "q_1"), "A,,,");
  EXPECT_EQ(snapshot.Find("Query", "q_2"), std::nullopt);
  EXPECT_EQ(ProfileReadAll("missing.ini").Find("Query", "q"), std::nullopt);
}

TEST_F(PrivateProfileTest, ValuesAreCutToTheSizeTheCallerAsksFor) {
  std::string longValue(100000, 'x');
  ASSERT_TRUE(ProfileWrite("QVX3.INI", "Query", "q_1", longValue).ok());
  EXPECT_EQ(ProfileRead("QVX3.INI", "Query", "q_1", "", 999), std::string(999, 'x'));
  EXPECT_EQ(ProfileRead("QVX3.INI", "Query", "q_1", "", 200000), longValue);
  EXPECT_EQ(ProfileRead("QVX3.INI", "Query", "missing", "abcdef", 3), "abc");
}

TEST_F(PrivateProfileTest, NamesAndValuesTheFileCannotHoldAreRefusedAndChangeNothing) {
  ASSERT_TRUE(ProfileWrite("QVX3.INI", "Main", "XPos", "1").ok());
  std::string before = Slurp(file_);
  struct Bad {
    const char* section;
    const char* entry;
    const char* value;
  };
  for (Bad bad : {Bad{"", "E", "v"}, Bad{"  ", "E", "v"}, Bad{"Ma]in", "E", "v"}, Bad{"Ma\nin", "E", "v"},
                  Bad{"Main", "", "v"}, Bad{"Main", "a=b", "v"}, Bad{"Main", "[E", "v"}, Bad{"Main", ";E", "v"},
                  Bad{"Main", "E", "one\ntwo"}, Bad{"Main", "E", "one\rtwo"}}) {
    Status status = ProfileWrite("QVX3.INI", bad.section, bad.entry, bad.value);
    EXPECT_EQ(status.CodeIn<ProfileCode>(), ProfileCode::BadText) << bad.section << "/" << bad.entry;
    // In a batch, one unusable change refuses the whole batch.
    status = ProfileWriteSection("QVX3.INI", bad.section, {{"XPos", "2"}, {bad.entry, bad.value}});
    EXPECT_EQ(status.CodeIn<ProfileCode>(), ProfileCode::BadText) << bad.section << "/" << bad.entry;
  }
  EXPECT_EQ(Slurp(file_), before);
}

TEST_F(PrivateProfileTest, ContentOfAHandEditedFileSurvivesAWrite) {
  fs::create_directories(folder_);
  std::string text = "; my settings\r\n[Main]\r\nMaximize=No\r\nstray line\r\n\r\n[Unknown]\r\nX=\xff\xfe\r\n[Main]\r\nXPos=2";
  Spill(file_, text);
  ASSERT_TRUE(ProfileWrite("QVX3.INI", "Main", "XPos", "7").ok());
  EXPECT_EQ(Slurp(file_),
            "; my settings\r\n[Main]\r\nMaximize=No\r\nstray line\r\nXPos=7\r\n\r\n[Unknown]\r\nX=\xff\xfe\r\n"
            "[Main]\r\nXPos=2");
  EXPECT_EQ(ProfileRead("QVX3.INI", "Main", "XPos", "", 1023), "7");
}

TEST_F(PrivateProfileTest, WriteKeepsTheFilesModeAndASymbolicLink) {
  fs::create_directories(folder_);
  fs::path real = config_.path() / "real.ini";
  Spill(real, "[Main]\nXPos=1\n");
  ::chmod(real.c_str(), 0600);
  fs::create_symlink(real, file_);

  ASSERT_TRUE(ProfileWrite("QVX3.INI", "Main", "XPos", "2").ok());
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_EQ(Slurp(real), "[Main]\nXPos=2\n");
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(PrivateProfileTest, ReadOnlyFolderFailsTheWriteAndKeepsTheOldFile) {
  ASSERT_TRUE(ProfileWrite("QVX3.INI", "Main", "XPos", "1").ok());
  std::string before = Slurp(file_);
  {
    testing::ReadOnlyFolder readOnly(folder_);
    if (!readOnly.works()) GTEST_SKIP() << "cannot make a folder read-only here";
    Status status = ProfileWrite("QVX3.INI", "Main", "XPos", "2");
    EXPECT_EQ(status.CodeIn<ProfileCode>(), ProfileCode::WriteFailed);
    EXPECT_FALSE(status.text().empty());
    EXPECT_TRUE(ProfileDeleteEntry("QVX3.INI", "Main", "Width").ok()) << "nothing to delete, nothing to write";
    EXPECT_EQ(ProfileRead("QVX3.INI", "Main", "XPos", "", 1023), "1");
  }
  EXPECT_EQ(Slurp(file_), before);
  EXPECT_EQ(FilesIn(folder_), 1) << "no temporary file left behind";
  EXPECT_TRUE(ProfileWrite("QVX3.INI", "Main", "XPos", "2").ok());
}

// A full disk, seen through the file-size limit: writing past it fails with
// EFBIG exactly where a full disk fails with ENOSPC.
TEST_F(PrivateProfileTest, FullDiskFailsTheWriteAndKeepsTheOldFile) {
  ASSERT_TRUE(ProfileWrite("QVX3.INI", "Main", "XPos", "1").ok());
  std::string before = Slurp(file_);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Status status = ProfileWrite("QVX3.INI", "Query", "big", std::string(100000, 'b'));
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(status.CodeIn<ProfileCode>(), ProfileCode::WriteFailed);
  EXPECT_EQ(Slurp(file_), before);
  EXPECT_EQ(FilesIn(folder_), 1) << "no temporary file left behind";
}

TEST_F(PrivateProfileTest, UnreadableFileIsNeverOverwritten) {
  fs::create_directories(file_);  // a folder where the file should be cannot be read as one
  Status status = ProfileWrite("QVX3.INI", "Main", "XPos", "1");
  EXPECT_EQ(status.CodeIn<ProfileCode>(), ProfileCode::Unreadable);
  EXPECT_TRUE(fs::is_directory(file_));
  EXPECT_EQ(ProfileRead("QVX3.INI", "Main", "XPos", "d", 1023), "d");
}

// A settings path that is no regular file is never opened in a way that
// waits (a FIFO without a writer would hang the read for ever), reads as
// defaults and is never replaced; a read-only file is never replaced either
// (the temporary file renamed over it would undo its mode). Each is said
// beforehand by ProfileWritable.
TEST_F(PrivateProfileTest, AFifoOrAReadOnlyFileIsLeftAloneAndSaidSo) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& file);
    ProfileCode code;  // of the write and of ProfileWritable
  };
  const Case cases[] = {
      {"fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, ProfileCode::Unreadable},
      {"read-only file",
       [](const fs::path& f) {
         Spill(f, "[Main]\nXPos=1\n");
         ::chmod(f.c_str(), 0444);
       },
       ProfileCode::ReadOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    c.make(file_);
    struct stat before {};
    ASSERT_EQ(::lstat(file_.c_str(), &before), 0);
    const std::string bytes = S_ISREG(before.st_mode) ? Slurp(file_) : "";

    EXPECT_EQ(ProfileWritable("QVX3.INI").CodeIn<ProfileCode>(), c.code);
    EXPECT_FALSE(ProfileWritable("QVX3.INI").text().empty());
    EXPECT_EQ(ProfileRead("QVX3.INI", "Other", "XPos", "default", 1023), "default");
    EXPECT_EQ(ProfileReadAll("QVX3.INI").Find("Other", "XPos"), std::nullopt);
    EXPECT_EQ(ProfileWrite("QVX3.INI", "Main", "XPos", "2").CodeIn<ProfileCode>(), c.code);
    EXPECT_EQ(ProfileWriteSection("QVX3.INI", "Main", {{"YPos", "3"}}).CodeIn<ProfileCode>(), c.code);
    EXPECT_EQ(ProfileDeleteEntry("QVX3.INI", "Main", "XPos").CodeIn<ProfileCode>(), c.code);

    struct stat after {};
    ASSERT_EQ(::lstat(file_.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (S_ISREG(after.st_mode)) { EXPECT_EQ(Slurp(file_), bytes); }
    EXPECT_EQ(FilesIn(folder_), 1) << "no temporary file left behind";
  }
  // A writable file in the same place is written as ever.
  fs::remove_all(folder_);
  EXPECT_TRUE(ProfileWritable("QVX3.INI").ok());
  EXPECT_TRUE(ProfileWrite("QVX3.INI", "Main", "XPos", "2").ok());
  EXPECT_TRUE(ProfileWritable("QVX3.INI").ok());
}

// Two copies of the program write one settings file: the read-modify-write
// of each holds a lock the other respects, so neither loses the other's
// entries.
TEST_F(PrivateProfileTest, TwoProcessesWritingAtOnceLoseNoEntry) {
  constexpr int kEach = 200;
  auto write = [](const char* section) {
    for (int i = 0; i < kEach; ++i)
      if (!ProfileWrite("QVX3.INI", section, "Entry" + std::to_string(i), std::to_string(i)).ok()) return false;
    return true;
  };
  ASSERT_TRUE(ProfileWrite("QVX3.INI", "Start", "Here", "1").ok());
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(write("B") ? 0 : 1);
  const bool wroteA = write("A");
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(wroteA);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  int lost = 0;
  for (const char* section : {"A", "B"})
    for (int i = 0; i < kEach; ++i)
      if (ProfileRead("QVX3.INI", section, "Entry" + std::to_string(i), "lost", 1023) != std::to_string(i)) ++lost;
  EXPECT_EQ(lost, 0);
}

TEST_F(PrivateProfileTest, TwoThreadsWritingAtOnceLoseNoEntry) {
  constexpr int kEach = 150;
  auto writer = [](const char* section) {
    for (int i = 0; i < kEach; ++i)
      ASSERT_TRUE(ProfileWrite("QVX3.INI", section, "Entry" + std::to_string(i), std::to_string(i)).ok());
  };
  std::thread a(writer, "A");
  std::thread b(writer, "B");
  a.join();
  b.join();
  for (const char* section : {"A", "B"})
    for (int i = 0; i < kEach; ++i)
      ASSERT_EQ(ProfileRead("QVX3.INI", section, "Entry" + std::to_string(i), "lost", 1023), std::to_string(i))
          << section << i;
}

}  // namespace
}  // namespace quillora
