// Notes that another program wrote or removed (the sqlite3 tool, a script):
// text the program shows only in part survives every save that does not
// change it, a save that does change it asks first, a note deleted while its
// form is open is reported as gone at once, and a disk that is full while the
// archive file is made is named as the cause.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/MessageBox.h"
#include "platform/store/internal/Sql.h"
#include "scenarios/MainProgram.h"
#include "support/SmallFilesystem.h"

namespace quillora::testing {
namespace {

using Texts = std::vector<std::string>;

const std::string kNotesFile = "QVX.db";
const std::string kArchiveFile = kArchiveStoreName;

// Text as another program stores it: characters the program shows as "?",
// or more characters than the field holds.
struct StoredText {
  const char* what;
  std::string topic, memo, url;
};
const StoredText kOutsideTheCodePage{"characters outside the code page", "Tea \xE2\x82\xAC and \xE2\x98\x95",
                                     "Greek \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1, CJK \xE6\xBC\xA2\xE5\xAD\x97",
                                     "http://example.org/\xCE\xA9"};
const StoredText kLongerThanTheField{"longer than the field", "Tea", std::string(10029, 'm'), "http://example.org/"};

class NotesWrittenElsewhere : public MainProgram {
 protected:
  // A case's own empty notes folder, made the current folder while the case
  // runs; the folder above is current again however the case ends (a failed
  // assertion returns early).
  struct FreshNotesFolder {
    FreshNotesFolder() {
      std::filesystem::remove_all("notes");
      std::filesystem::create_directory("notes");
      std::filesystem::current_path("notes");
    }
    ~FreshNotesFolder() { std::filesystem::current_path(".."); }
    FreshNotesFolder(const FreshNotesFolder&) = delete;
    FreshNotesFolder& operator=(const FreshNotesFolder&) = delete;
  };
  // Runs `sql` on `file` as another program would, `?1`... bound to `texts`.
  static void Sql(const std::string& file, const std::string& sql, const Texts& texts = {}) {
    store_internal::Connection c;
    ASSERT_EQ(c.Open(file, SQLITE_OPEN_READWRITE), SQLITE_OK);
    store_internal::Statement s = c.Prepare(sql);
    ASSERT_TRUE(s) << c.ErrorMessage();
    for (std::size_t i = 0; i < texts.size(); ++i) s.BindText(static_cast<int>(i) + 1, texts[i]);
    ASSERT_EQ(s.Step(), SQLITE_DONE) << c.ErrorMessage();
  }
  // The columns of the one row of `table` in `file`; empty when there is none.
  static Texts Row(const std::string& file, const std::string& table, const Texts& columns) {
    store_internal::Connection c;
    if (c.Open(file, SQLITE_OPEN_READONLY) != SQLITE_OK) return {};
    std::string list;
    for (const std::string& column : columns) list += (list.empty() ? "" : ", ") + column;
    store_internal::Statement q = c.Prepare("SELECT " + list + " FROM " + table);
    Texts out;
    if (!q || q.Step() != SQLITE_ROW) return out;
    for (std::size_t i = 0; i < columns.size(); ++i) out.emplace_back(q.Text(static_cast<int>(i)));
    return out;
  }
  // Every row's `column` of `table` in `file`, sorted; empty when the file
  // or table is not there.
  static Texts Column(const std::string& file, const std::string& table, const std::string& column) {
    store_internal::Connection c;
    Texts out;
    if (!std::filesystem::exists(file) || c.Open(file, SQLITE_OPEN_READONLY) != SQLITE_OK) return out;
    store_internal::Statement q = c.Prepare("SELECT " + column + " FROM " + table + " ORDER BY 1");
    while (q && q.Step() == SQLITE_ROW) out.emplace_back(q.Text(0));
    return out;
  }
  static void SeedStored(const StoredText& text) {
    Seed({{.topic = "Tea"}});
    Sql(kNotesFile, "UPDATE notes SET TOPIC = ?1, MAINMEMO = ?2, URL = ?3", {text.topic, text.memo, text.url});
  }
  int OpenChangeForm() {
    if (!display.Press(win, "?CHANGE:3")) return 0;
    Idle();
    return display.WindowTitled("Changing a Notes Record");
  }
};

// Every way a save reaches the file writes back the fields the user changed
// and leaves the others byte for byte as another program stored them, the
// archive copy included.
TEST_F(NotesWrittenElsewhere, ASaveLeavesTheTextTheUserDidNotChangeByteForByte) {
  struct Path {
    const char* what;
    std::function<void(ScriptedDisplay&, int form)> save;
    bool archived;
    Texts captions;
  };
  const std::vector<Path> paths = {
      {"OK after ticking Done",
       [](ScriptedDisplay& d, int form) {
         ASSERT_TRUE(d.Press(form, "?SNO:DONE"));
         ASSERT_TRUE(d.Press(form, "?OK"));
       },
       false,
       {}},
      {"Yes to Save Record after Cancel",
       [](ScriptedDisplay& d, int form) {
         ASSERT_TRUE(d.Press(form, "?SNO:DONE"));
         d.AnswerNextMessage(Button::Yes);
         ASSERT_TRUE(d.Press(form, "?CANCEL"));
       },
       false,
       {"Save Record"}},
      {"archived with OK",
       [](ScriptedDisplay& d, int form) {
         ASSERT_TRUE(d.Press(form, "?SNO:DONE"));
         ASSERT_TRUE(d.Press(form, "?SNO:REMINDER"));
         ASSERT_TRUE(d.Press(form, "?OK"));
       },
       true,
       {}},
  };
  for (const StoredText& text : {kOutsideTheCodePage, kLongerThanTheField}) {
    for (const Path& path : paths) {
      SCOPED_TRACE(std::string(text.what) + ", " + path.what);
      const FreshNotesFolder folder;
      SeedStored(text);
      Start();
      const int form = OpenChangeForm();
      ASSERT_NE(form, 0);
      path.save(display, form);
      Idle();
      EXPECT_FALSE(display.IsOpen(form));
      EXPECT_EQ(Captions(), path.captions);
      const Texts columns = {"TOPIC", "MAINMEMO", "URL", "DONE"};
      const Texts expected = {text.topic, text.memo, text.url, "Y"};
      if (path.archived) {
        EXPECT_EQ(Row(kArchiveFile, "archive", columns), expected);
        EXPECT_EQ(Row(kNotesFile, "notes", columns), Texts{});
      } else {
        EXPECT_EQ(Row(kNotesFile, "notes", columns), expected);
      }
      ASSERT_TRUE(Close());
      display.ClearMessages();
    }
  }
}

// The archived-note form rewrites the archive the same way.
TEST_F(NotesWrittenElsewhere, TheArchivedNoteFormLeavesTheTextItDidNotChange) {
  Seed({{.topic = "Tea"}});
  {
    NoteRecord buffer;
    RecordFile archive(ArchiveLayout(), kArchiveStoreName, reinterpret_cast<char*>(&buffer));
    ASSERT_TRUE(archive.Create().ok());
    ASSERT_TRUE(archive.Open(open_mode::kReadWrite | open_mode::kDenyNone).ok());
    ClearRecord(buffer);
    SetFieldText(buffer.TOPIC, "Tea");
    SetFieldText(buffer.REMINDER, "Y");
    SetFieldText(buffer.DONE, "N");
    buffer.NOTEDATE = StorageFromDay(DayFromDate(2009, 3, 1));
    ASSERT_TRUE(archive.Add().ok());
  }
  Sql(kArchiveFile, "UPDATE archive SET TOPIC = ?1, MAINMEMO = ?2, URL = ?3",
      {kOutsideTheCodePage.topic, kLongerThanTheField.memo, kOutsideTheCodePage.url});
  Start();
  ASSERT_TRUE(display.Press(win, "View Archive"));
  Idle();
  const int list = display.WindowTitled("Quillora  ARCHIVE FILE");
  ASSERT_NE(list, 0);
  ASSERT_TRUE(display.Press(list, "?CHANGE:3"));
  Idle();
  const int form = display.WindowTitled("Changing a Notes Record");
  ASSERT_NE(form, 0);
  ASSERT_TRUE(display.Type(form, "?ARC:NOTEDATE", DateText(DayFromDate(2009, 3, 2))));
  ASSERT_TRUE(display.Press(form, "?OK"));
  Idle();
  EXPECT_FALSE(display.IsOpen(form));
  EXPECT_EQ(Row(kArchiveFile, "archive", {"TOPIC", "MAINMEMO", "URL", "NOTEDATE"}),
            (Texts{kOutsideTheCodePage.topic, kLongerThanTheField.memo, kOutsideTheCodePage.url, "2009-03-02"}));
  ASSERT_TRUE(display.Press(list, "?CLOSE"));
  Idle();
  ASSERT_TRUE(Close());
}

// Changing a field whose stored text the form never showed whole asks
// first, naming the field: Yes keeps the stored text (and saves the other
// changes), No saves the change, Cancel goes back to the form.
TEST_F(NotesWrittenElsewhere, ChangingTextShownOnlyInPartAsksFirst) {
  struct Case {
    const char* what;
    const StoredText* stored;
    const char* control;
    const char* field;  // as the box names it
    int answer;
    bool topicTyped, memoTyped;  // what the file holds afterwards
  };
  const std::vector<Case> cases = {
      {"keep the stored topic", &kOutsideTheCodePage, "?SNO:TOPIC", "Topic", Button::Yes, false, false},
      {"replace the stored topic", &kOutsideTheCodePage, "?SNO:TOPIC", "Topic", Button::No, true, false},
      {"back to the form", &kOutsideTheCodePage, "?SNO:TOPIC", "Topic", Button::Cancel, false, false},
      {"keep the long memo", &kLongerThanTheField, "?SNO:MAINMEMO", "Memo", Button::Yes, false, false},
      {"replace the long memo", &kLongerThanTheField, "?SNO:MAINMEMO", "Memo", Button::No, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FreshNotesFolder folder;
    SeedStored(*c.stored);
    Start();
    const int form = OpenChangeForm();
    ASSERT_NE(form, 0);
    ASSERT_TRUE(display.Type(form, c.control, "typed"));
    ASSERT_TRUE(display.Press(form, "?SNO:DONE"));
    display.AnswerNextMessage(c.answer);
    ASSERT_TRUE(display.Press(form, "?OK"));
    Idle();
    ASSERT_EQ(Captions(), Texts{"Text Not Shown in Full"});
    const std::string asked = display.Messages()[0].request.text;
    EXPECT_NE(asked.find(std::string("The stored ") + c.field + " holds text"), std::string::npos) << asked;
    const bool saved = c.answer != Button::Cancel;
    EXPECT_EQ(display.IsOpen(form), !saved);
    EXPECT_EQ(Row(kNotesFile, "notes", {"TOPIC", "MAINMEMO", "DONE"}),
              (Texts{c.topicTyped ? "typed" : c.stored->topic, c.memoTyped ? "typed" : c.stored->memo, saved ? "Y" : "N"}));
    if (!saved) {
      display.AnswerNextMessage(Button::No);
      ASSERT_TRUE(display.Press(form, "?CANCEL"));
      Idle();
    }
    ASSERT_TRUE(Close());
    display.ClearMessages();
  }
}

// A note deleted by another program while its form is open: saving says at
// once that the record is not available, whichever way the save comes.
TEST_F(NotesWrittenElsewhere, SavingANoteDeletedElsewhereSaysAtOnceItIsGone) {
  struct Path {
    const char* what;
    const char* press;
    std::vector<int> answers;  // in the order the boxes come
    Texts captions;
  };
  const std::vector<Path> paths = {
      {"OK", "?OK", {Button::Ok, Button::Cancel}, {"Record was not updated", "Record Update Error"}},
      {"Yes to Save Record after Cancel", "?CANCEL", {Button::Yes, Button::Ok, Button::Cancel},
       {"Save Record", "Record was not updated", "Record Update Error"}},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.what);
    const FreshNotesFolder folder;
    Seed({{.topic = "Tea"}, {.topic = "Bread"}});
    Start();
    ASSERT_TRUE(Highlight("Tea"));
    const int form = OpenChangeForm();
    ASSERT_NE(form, 0);
    ASSERT_TRUE(display.Type(form, "?SNO:TOPIC", "Green tea"));
    Sql(kNotesFile, "DELETE FROM notes WHERE TOPIC = 'Tea'");
    for (int answer : path.answers) display.AnswerNextMessage(answer);
    ASSERT_TRUE(display.Press(form, path.press));
    Idle();
    EXPECT_EQ(Captions(), path.captions);
    const std::string told = display.Messages()[path.captions.size() - 2].request.text;
    EXPECT_NE(told.find("Record Not Available (33)"), std::string::npos) << told;
    // Nothing was written in its place.
    EXPECT_EQ(Row(kNotesFile, "notes", {"TOPIC"}), Texts{"Bread"});
    display.AnswerNextMessage(Button::No);
    ASSERT_TRUE(display.Press(form, "?CANCEL"));
    Idle();
    EXPECT_FALSE(display.IsOpen(form));
    ASSERT_TRUE(Close());
    display.ClearMessages();
  }
}

// A new note ticked for the archive that the notes file refuses to take
// (here another program's trigger): whichever way the form then ends, the
// note reaches neither file and no other note leaves the notes file.
TEST_F(NotesWrittenElsewhere, ANewNoteTheFileRefusesIsNeitherArchivedNorTakesAnotherNoteWithIt) {
  struct Path {
    const char* what;
    std::vector<const char*> presses;  // after the refused OK
    std::vector<int> answers;          // every box, in the order they come
    Texts captions;
  };
  const std::vector<Path> paths = {
      {"OK refused, then Cancel without saving", {"?OK", "?CANCEL"},
       {Button::Ok, Button::No},
       {"Record Insert Error", "Save Record"}},
      {"Cancel, Yes to save (refused), then Cancel without saving",
       {"?CANCEL", "?CANCEL"},
       {Button::Yes, Button::Ok, Button::No},
       {"Save Record", "Record Insert Error", "Save Record"}},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.what);
    const FreshNotesFolder folder;
    Seed({{.topic = "Tea"}, {.topic = "Bread"}});
    Sql(kNotesFile, "CREATE TRIGGER refuse BEFORE INSERT ON notes BEGIN SELECT RAISE(ABORT, 'no new notes'); END");
    Start();
    ASSERT_TRUE(Highlight("Tea"));
    ASSERT_TRUE(display.Press(win, "?INSERT:3"));
    Idle();
    const int form = display.WindowTitled("Adding a Notes Record");
    ASSERT_NE(form, 0);
    ASSERT_TRUE(display.Type(form, "?SNO:TOPIC", "Jam"));
    ASSERT_TRUE(display.Press(form, "?SNO:REMINDER"));
    for (int answer : path.answers) display.AnswerNextMessage(answer);
    for (const char* press : path.presses) {
      ASSERT_TRUE(display.Press(form, press));
      Idle();
    }
    EXPECT_EQ(Captions(), path.captions);
    EXPECT_FALSE(display.IsOpen(form));
    EXPECT_EQ(Column(kNotesFile, "notes", "TOPIC"), (Texts{"Bread", "Tea"}));
    EXPECT_EQ(Column(kArchiveFile, "archive", "TOPIC"), Texts{});
    ASSERT_TRUE(Close());
    display.ClearMessages();
  }
}

// The archive file is made when a note form first opens; on a full disk the
// creation error names the cause and no half-made file is left.
TEST_F(NotesWrittenElsewhere, CreatingTheArchiveOnAFullDiskSaysSoAndLeavesNoFile) {
  SmallFilesystem disk(std::filesystem::current_path() / "disk", 256 * 1024, false);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  std::filesystem::current_path(disk.path());
  Seed({{.topic = "Tea"}});
  Start();  // the notes file is open, its log beside it, before the disk fills
  {
    const int fd = ::open("filler", O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  }
  display.AnswerNextMessage(Button::Ok);
  display.AnswerNextMessage(Button::Ok);
  ASSERT_TRUE(display.Press(win, "?INSERT:3"));
  EXPECT_TRUE(WaitUntilProgramEnded(std::chrono::seconds(30)));
  ASSERT_FALSE(Captions().empty());
  EXPECT_EQ(Captions()[0], "File Creation Error");
  EXPECT_EQ(display.Messages()[0].request.text.rfind("Error: (the disk is full (13)) creating arcnotes.tps.", 0), 0u)
      << display.Messages()[0].request.text;
  EXPECT_FALSE(std::filesystem::exists(kArchiveFile));
  EXPECT_FALSE(std::filesystem::exists(kArchiveFile + "-wal"));
  EXPECT_FALSE(std::filesystem::exists(kArchiveFile + "-shm"));
  std::filesystem::current_path(disk.path().parent_path());
}

}  // namespace
}  // namespace quillora::testing
