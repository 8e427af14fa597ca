// What a rewrite, a copy and a creation leave in the file: text another
// program stored that the record cannot hold whole, records deleted
// elsewhere, and a disk that fills up while a file is made.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/RecordFile.h"
#include "platform/store/TestNotes.h"
#include "platform/store/internal/Sql.h"
#include "support/SmallFilesystem.h"
#include "support/TempDir.h"

namespace quillora {
namespace {

using testing::Day;
using testing::NoteFile;
using testing::NoteLayout;
using testing::ScopedWorkingDir;
constexpr int kRw = open_mode::kReadWrite | open_mode::kDenyNone;

// Text stored by another program: characters the record's code page lacks,
// and more characters than the field holds.
const std::string kTopicOutsideCodePage = "Tea \xE2\x82\xAC and \xE2\x98\x95";         // "Tea € and ☕"
const std::string kMemoOutsideCodePage = "Greek \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1, CJK \xE6\xBC\xA2\xE5\xAD\x97";
const std::string kUrlOutsideCodePage = "http://example.org/\xCE\xA9";
const std::string kMemoTooLong = std::string(10029, 'm');

struct Column {
  std::string text;
  std::string type;
};

class RecordFileRewriteTest : public ::testing::Test {
 protected:
  ScopedWorkingDir dir;
  NoteLayout notes;
  NoteFile f{notes, "QVX\\!notes"};

  void SetUp() override {
    ASSERT_TRUE(f.file.Create().ok()) << f.file.FileError();
    ASSERT_TRUE(f.file.Open(kRw).ok()) << f.file.FileError();
  }

  // Stores `sql` (an UPDATE of every note) as another program would, then
  // reads note `id` into the buffer again.
  void StoreElsewhere(const std::string& sql, RowId id) {
    store_internal::Connection c;
    ASSERT_EQ(c.Open("QVX.db", SQLITE_OPEN_READWRITE), SQLITE_OK);
    store_internal::Statement s = c.Prepare(sql);
    ASSERT_TRUE(s) << c.ErrorMessage();
    ASSERT_EQ(s.Step(), SQLITE_DONE) << c.ErrorMessage();
    ASSERT_TRUE(f.file.GetAt(id).ok());
  }
  void StoreText(const std::string& column, const std::string& text, RowId id) {
    store_internal::Connection c;
    ASSERT_EQ(c.Open("QVX.db", SQLITE_OPEN_READWRITE), SQLITE_OK);
    store_internal::Statement s = c.Prepare("UPDATE notes SET " + column + " = ?1");
    s.BindText(1, text);
    ASSERT_EQ(s.Step(), SQLITE_DONE) << c.ErrorMessage();
    ASSERT_TRUE(f.file.GetAt(id).ok());
  }

  static Column Stored(const std::string& file, const std::string& table, const std::string& column) {
    store_internal::Connection c;
    if (c.Open(file, SQLITE_OPEN_READONLY) != SQLITE_OK) return {"<no file>", ""};
    store_internal::Statement q = c.Prepare("SELECT " + column + ", typeof(" + column + ") FROM " + table);
    if (!q || q.Step() != SQLITE_ROW) return {"<no row>", ""};
    return {std::string(q.Text(0)), std::string(q.Text(1))};
  }
  static Column Stored(const std::string& column) { return Stored("QVX.db", "notes", column); }
};

// Every way a stored value differs from what the buffer shows of it: each
// stays byte for byte (and of its type) through a rewrite of another field.
TEST_F(RecordFileRewriteTest, ARewriteLeavesEveryFieldItDidNotChangeAsStored) {
  struct Case {
    const char* what;
    std::string column;
    std::string value;  // an SQL literal
    Column expected;
  };
  const std::vector<Case> cases = {
      {"characters outside the code page", "TOPIC", "'" + kTopicOutsideCodePage + "'", {kTopicOutsideCodePage, "text"}},
      {"more than the field holds", "MAINMEMO", "'" + kMemoTooLong + "'", {kMemoTooLong, "text"}},
      {"a web address outside the code page", "URL", "'" + kUrlOutsideCodePage + "'", {kUrlOutsideCodePage, "text"}},
      {"trailing blanks", "EMAILADDRESS", "'me@example.org   '", {"me@example.org   ", "text"}},
      {"bytes stored as a blob", "EMAILADDRESS", "X'4142'", {"AB", "blob"}},
      {"a date that is no day", "REMINDERDATE", "'2024-02-30'", {"2024-02-30", "text"}},
      {"a date in another form", "NOTEDATE", "'31/12/2024'", {"31/12/2024", "text"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(f.AddNote("plain", Day(2024, 3, 1)).ok());
    const RowId id = *f.file.CurrentRowId();
    StoreElsewhere("UPDATE notes SET " + c.column + " = " + c.value + " WHERE _id = " + std::to_string(id), id);
    f.SetText(notes.done, "Y");
    ASSERT_TRUE(f.file.Put().ok()) << f.file.FileError();
    store_internal::Connection db;
    ASSERT_EQ(db.Open("QVX.db", SQLITE_OPEN_READONLY), SQLITE_OK);
    store_internal::Statement q = db.Prepare("SELECT " + c.column + ", typeof(" + c.column + "), DONE FROM notes WHERE _id = " +
                                             std::to_string(id));
    ASSERT_EQ(q.Step(), SQLITE_ROW);
    EXPECT_EQ(q.Text(0), c.expected.text);
    EXPECT_EQ(q.Text(1), c.expected.type);
    EXPECT_EQ(q.Text(2), "Y");  // the change itself is written
  }
}

// The fields a rewrite would replace unseen: changed, and stored as more than
// the buffer showed. A field kept as stored is left alone by the rewrite.
TEST_F(RecordFileRewriteTest, OnlyChangedFieldsNotShownWholeAreReportedAndCanBeKept) {
  ASSERT_TRUE(f.AddNote("plain", Day(2024, 3, 1)).ok());
  const RowId id = *f.file.CurrentRowId();
  StoreText("TOPIC", kTopicOutsideCodePage, id);
  StoreText("MAINMEMO", kMemoTooLong, id);
  StoreText("URL", "caf\xC3\xA9", id);  // every character fits: shown whole

  Result<std::vector<std::size_t>> unchanged = f.file.FieldsLosingStoredText();
  ASSERT_TRUE(unchanged.ok());
  EXPECT_TRUE(unchanged.value().empty());

  struct Case {
    const char* what;
    std::size_t field;
    bool reported;
  };
  for (const Case& c : {Case{"topic with '?'", notes.topic, true}, Case{"memo cut short", notes.mainmemo, true},
                        Case{"URL shown whole", notes.url, false}, Case{"plain done flag", notes.done, false}}) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(f.file.GetAt(id).ok());
    f.SetText(c.field, "Y");
    Result<std::vector<std::size_t>> losing = f.file.FieldsLosingStoredText();
    ASSERT_TRUE(losing.ok());
    EXPECT_EQ(losing.value(), c.reported ? std::vector<std::size_t>{c.field} : std::vector<std::size_t>{});
  }

  ASSERT_TRUE(f.file.GetAt(id).ok());
  f.SetText(notes.topic, "typed over");
  f.SetText(notes.mainmemo, "typed over too");
  ASSERT_TRUE(f.file.ShowStoredField(notes.topic).ok());
  EXPECT_EQ(f.Text(notes.topic), "Tea \x80 and ?");
  ASSERT_TRUE(f.file.Put().ok());
  EXPECT_EQ(Stored("TOPIC").text, kTopicOutsideCodePage);
  EXPECT_EQ(Stored("MAINMEMO").text, "typed over too");
}

// A record deleted elsewhere is gone, not changed: a rewrite or delete of it
// says so at once, and a rewrite of one changed elsewhere still says 89.
TEST_F(RecordFileRewriteTest, ARecordDeletedElsewhereIsNotAvailableToRewriteOrDelete) {
  NoteFile other(notes, "QVX\\!notes");
  ASSERT_TRUE(other.file.Open(kRw).ok());
  for (bool rewrite : {true, false}) {
    SCOPED_TRACE(rewrite ? "rewrite" : "delete");
    ASSERT_TRUE(f.AddNote("shared").ok());
    const RowId id = *f.file.CurrentRowId();
    ASSERT_TRUE(other.file.GetAt(id).ok());
    ASSERT_TRUE(other.file.Delete().ok());
    f.SetText(notes.url, "mine");
    const Status st = rewrite ? f.file.Put() : f.file.Delete();
    EXPECT_EQ(st.CodeIn<StoreCode>(), StoreCode::RecordNotAvailable);
    EXPECT_EQ(st.text(), "Record Not Available");
    EXPECT_FALSE(f.file.CurrentRowId().has_value());
  }
}

// A copy into another file takes the source's stored text for each field it
// shows unchanged, and the buffer's for a field that differs; the copy is
// then found again byte for byte, and a record that differs only in a
// character the buffer shows as '?' is not taken for it.
TEST_F(RecordFileRewriteTest, ACopyCarriesStoredTextWholeAndIsFoundAgainByteForByte) {
  NoteLayout archiveNotes("archive");
  NoteFile archive(archiveNotes, "arcnotes.tps");
  ASSERT_TRUE(archive.file.Create().ok());
  ASSERT_TRUE(archive.file.Open(kRw).ok());

  ASSERT_TRUE(f.AddNote("plain", Day(2024, 3, 1)).ok());
  const RowId id = *f.file.CurrentRowId();
  StoreText("TOPIC", kTopicOutsideCodePage, id);
  StoreText("MAINMEMO", kMemoOutsideCodePage, id);

  Result<std::optional<RowId>> none = archive.file.FindCopyOf(f.file);
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none.value().has_value());

  archive.buffer = f.buffer;
  archive.SetText(archiveNotes.mainmemo, "rewritten in the copy");
  ASSERT_TRUE(archive.file.AddCopy(f.file).ok()) << archive.file.FileError();
  const RowId copy = *archive.file.CurrentRowId();
  EXPECT_EQ(Stored("arcnotes.tps", "archive", "TOPIC").text, kTopicOutsideCodePage);
  EXPECT_EQ(Stored("arcnotes.tps", "archive", "MAINMEMO").text, "rewritten in the copy");
  EXPECT_EQ(Stored("arcnotes.tps", "archive", "NOTEDATE").text, "2024-03-01");

  // The copy differs in the memo: not a copy of the note as stored.
  Result<std::optional<RowId>> differs = archive.file.FindCopyOf(f.file);
  ASSERT_TRUE(differs.ok());
  EXPECT_FALSE(differs.value().has_value());
  StoreText("MAINMEMO", "rewritten in the copy", id);
  Result<std::optional<RowId>> found = archive.file.FindCopyOf(f.file);
  ASSERT_TRUE(found.ok());
  EXPECT_EQ(found.value(), copy);
  // Another character the buffer also shows as '?' is another text.
  StoreText("TOPIC", "Tea \xE2\x82\xAC and \xE2\x98\x94", id);
  Result<std::optional<RowId>> other = archive.file.FindCopyOf(f.file);
  ASSERT_TRUE(other.ok());
  EXPECT_FALSE(other.value().has_value());

  // A source whose record is gone copies nothing.
  ASSERT_TRUE(f.file.Delete().ok());
  EXPECT_EQ(archive.file.AddCopy(f.file).CodeIn<StoreCode>(), StoreCode::RecordNotAvailable);
}

// Creating a file on a full disk says so in plain words and leaves nothing
// behind, so that the next start does not take a half-made file for one.
TEST_F(RecordFileRewriteTest, CreatingAFileOnAFullDiskSaysTheDiskIsFullAndLeavesNothing) {
  testing::SmallFilesystem disk(64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  {
    const int fd = ::open((disk.path() / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  }
  NoteLayout archiveNotes("archive");
  const std::string path = (disk.path() / "arcnotes.tps").string();
  NoteFile archive(archiveNotes, path);
  const Status st = archive.file.Create();
  EXPECT_EQ(st.CodeIn<StoreCode>(), StoreCode::FileSystemError);
  EXPECT_EQ(archive.file.FileError(), "the disk is full");
  EXPECT_EQ(archive.file.FileErrorCode(), std::to_string(SQLITE_FULL));
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(disk.path())) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"filler"});
}

}  // namespace
}  // namespace quillora
