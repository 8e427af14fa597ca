// What the program finds in its folders besides its own files as it left
// them: a settings file that another copy of the program changed meanwhile,
// one that is read-only or no file at all, and notes files that are another
// program's database or no file at all. Each is said in a message where it
// matters, nothing hangs, and nothing that is not the program's is changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "framework/ErrorReporter.h"
#include "framework/SettingsStore.h"
#include "platform/display/MessageBox.h"
#include "platform/store/internal/Sql.h"
#include "scenarios/MainProgram.h"
#include "support/doubles/QueryDialogSteps.h"

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class OtherFiles : public MainProgram {
 protected:
  fs::path SettingsFile() const { return fs::path(ConfigFolder()) / "quillora" / "QVX3.INI"; }

  // The Find By dialog on its saved-queries tab.
  int OpenSaved() {
    return OpenQueryDialog(display, win, "?TAB:SAVED");
  }
  std::vector<Texts> Saved() {
    int dialog = OpenSaved();
    if (!dialog) return {};
    std::vector<Texts> rows = display.Rows(dialog, "?SAVEDLIST");
    display.Press(dialog, "?CANCEL");
    Idle();
    return rows;
  }
  void SaveQuery(const std::string& name) {
    int dialog = OpenSaved();
    ASSERT_NE(dialog, 0);
    ASSERT_TRUE(display.Type(dialog, "?QUERYNAME", name));
    Idle();
    ASSERT_TRUE(display.Press(dialog, "?SAVE"));
    Idle();
    ASSERT_TRUE(display.Press(dialog, "?CANCEL"));
    Idle();
  }
  void DeleteQuery(const std::string& name) {
    int dialog = OpenSaved();
    ASSERT_NE(dialog, 0);
    ASSERT_TRUE(display.Type(dialog, "?QUERYNAME", name));
    Idle();
    ASSERT_TRUE(display.Press(dialog, "?DELETESAVED"));
    Idle();
    ASSERT_TRUE(display.Press(dialog, "?CANCEL"));
    Idle();
  }

  // Starts a program that is to end before its list opens, answering every
  // box (the fatal message and the halt box) with OK; true when it ended.
  bool StartUntilItEnds() {
    for (int i = 0; i < 4; ++i) display.AnswerNextMessage(Button::Ok);
    SetProgramParameters({});
    if (!StartProgram([] { ProgramMain(Main); }, [](int) {})) return false;
    return WaitUntilProgramEnded(std::chrono::seconds(30));
  }
};

// Another copy of the program on the same settings (on the same notes,
// read-only after its "Access Denied", or on notes of its own) saves and
// deletes queries while this one runs: closing this one keeps them, with its
// own saves and deletes applied.
TEST_F(OtherFiles, QueriesSavedOrDeletedByAnotherCopyMeanwhileSurviveThisOnesClose) {
  Seed({{"Lunch with Ann"}});
  Start();
  SaveQuery("old");
  SaveQuery("shared");
  ASSERT_TRUE(Close());

  Start();
  {
    // The other copy: its own store on the same file, from its start to its close.
    SettingsStore other;
    other.SettingsInit(kSettingsFileName, 0, 0);
    const std::string late = SettingsStore::SettingsSectorName("Main", "late", "Query");
    other.SettingsAddSector(late);
    other.SettingsUpdateQueue(SettingsQuerySection, late, {{"SNO:TOPIC", "", "lunch", ""}});
    other.SettingsRemoveSector(SettingsStore::SettingsSectorName("Main", "shared", "Query"));
    other.SettingsShutdown();
  }
  SaveQuery("mine");
  DeleteQuery("old");
  EXPECT_EQ(Saved(), (std::vector<Texts>{{"mine"}, {"shared"}})) << "this copy lists what it read at its start";
  ASSERT_TRUE(Close());

  Start();
  EXPECT_EQ(Saved(), (std::vector<Texts>{{"late"}, {"mine"}}));
  ASSERT_TRUE(Close());
}

// A settings file that cannot be written (read-only) or read (a FIFO, a
// folder) is said once, before the list opens; the program works on, never
// waits on it, and leaves it exactly as it was.
TEST_F(OtherFiles, ASettingsFileThatCannotBeWrittenOrReadIsSaidOnceAndLeftAlone) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& file);
    const char* caption;
    const char* text;  // the message's text after the file's path
  };
  const Case cases[] = {
      {"read-only file",
       [](const fs::path& f) {
         std::ofstream(f) << "[Main]\nMaximize=No\nMinimize=No\nXPos=7\nYPos=9\n";
         ::chmod(f.c_str(), 0444);
       },
       "Access Denied", " so trying read-only."},
      {"fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "File Load Error",
       " file could not be loaded.  Error: not a regular file (90)."},
      {"folder", [](const fs::path& f) { fs::create_directory(f); }, "File Load Error",
       " file could not be loaded.  Error: not a regular file (90)."},
  };
  Seed({{"Lunch with Ann"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(fs::path(ConfigFolder()) / "quillora");
    fs::create_directories(fs::path(ConfigFolder()) / "quillora");
    c.make(SettingsFile());
    struct stat before {};
    ASSERT_EQ(::lstat(SettingsFile().c_str(), &before), 0);
    const std::string bytes = S_ISREG(before.st_mode) ? Bytes(SettingsFile()) : "";

    display.ClearMessages();
    display.AnswerNextMessage(Button::Ok);
    Start();
    ASSERT_EQ(Captions(), Texts{c.caption});
    const std::string text = display.Messages()[0].request.text;
    EXPECT_NE(text.find(SettingsFile().string()), std::string::npos) << text;
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    EXPECT_EQ(Topics(), Texts{"Lunch with Ann"});
    SaveQuery("kept nowhere");
    ASSERT_TRUE(Close());
    EXPECT_EQ(Captions(), Texts{c.caption}) << "said once";

    struct stat after {};
    ASSERT_EQ(::lstat(SettingsFile().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (S_ISREG(after.st_mode)) { EXPECT_EQ(Bytes(SettingsFile()), bytes); }
    EXPECT_EQ(std::distance(fs::directory_iterator(SettingsFile().parent_path()), fs::directory_iterator()), 1)
        << "no temporary file left behind";
  }
}

// A notes file that is another program's database (tables, none of them
// notes) or no file at all (a FIFO, a folder) is refused with "File Access
// Error" saying why, before anything is written to it; the program ends
// without waiting on it.
TEST_F(OtherFiles, ANotesFileThatIsAnotherProgramsDatabaseOrNoFileIsRefusedUntouched) {
  struct Case {
    const char* name;
    void (*make)();
    const char* why;
  };
  const Case cases[] = {
      {"another program's database",
       [] {
         store_internal::Connection c;
         ASSERT_EQ(c.Open("QVX.db", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), SQLITE_OK);
         ASSERT_EQ(c.Exec("CREATE TABLE contacts (name TEXT, phone TEXT); CREATE INDEX by_name ON contacts (name);"
                          " INSERT INTO contacts VALUES ('Ann', '555')"),
                   SQLITE_OK);
       },
       "QVX.db holds another program's tables, not the table notes (90)."},
      {"fifo", [] { ASSERT_EQ(::mkfifo("QVX.db", 0644), 0); }, "QVX.db is not a regular file (90)."},
      {"folder", [] { fs::create_directory("QVX.db"); }, "QVX.db is not a regular file (90)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("QVX.db");
    c.make();
    struct stat before {};
    ASSERT_EQ(::lstat("QVX.db", &before), 0);
    const std::string bytes = S_ISREG(before.st_mode) ? Bytes("QVX.db") : "";

    display.ClearMessages();
    ASSERT_TRUE(StartUntilItEnds());
    const Texts captions = Captions();
    ASSERT_GE(captions.size(), 1u);
    EXPECT_EQ(captions[0], "File Access Error");
    EXPECT_EQ(display.Messages()[0].request.text,
              std::string("File QVX\\!notes could not be opened.  Error: ") + c.why + std::string(kFatalMessageSuffix));

    struct stat after {};
    ASSERT_EQ(::lstat("QVX.db", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (S_ISREG(after.st_mode)) { EXPECT_EQ(Bytes("QVX.db"), bytes) << "the file was changed"; }
    for (const char* side : {"QVX.db-wal", "QVX.db-shm", "QVX.db-journal", "arcnotes.tps"})
      EXPECT_FALSE(fs::exists(side)) << side;
  }
}

}  // namespace
}  // namespace quillora::testing
