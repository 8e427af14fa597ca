// Files that are not notes files, or whose keys are gone, are refused with
// an error and left exactly as they were.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/store/RecordView.h"
#include "platform/store/TestNotes.h"
#include "platform/store/internal/Sql.h"
#include "support/TempDir.h"

namespace quillora {
namespace {

using testing::Day;
using testing::NoteFile;
using testing::NoteLayout;
using testing::ScopedWorkingDir;
constexpr int kRw = open_mode::kReadWrite | open_mode::kDenyWrite;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void MakeNotesFile(NoteLayout& notes, int rows) {
  NoteFile f(notes, "QVX\\!notes");
  ASSERT_TRUE(f.file.Create().ok());
  ASSERT_TRUE(f.file.Open(kRw).ok());
  ASSERT_TRUE(f.file.Begin(2).ok());
  for (int i = 0; i < rows; ++i) {
    ASSERT_TRUE(f.AddNote("note " + std::to_string(i), Day(2024, 1, 1 + i % 28)).ok());
    f.SetText(f.notes.mainmemo, std::string(2000, 'm'));
    ASSERT_TRUE(f.file.Put().ok());
  }
  ASSERT_TRUE(f.file.Commit().ok());
  ASSERT_TRUE(f.file.Close().ok());
  store_internal::Connection c;  // fold the log into the file so it stands alone
  ASSERT_EQ(c.Open("QVX.db", SQLITE_OPEN_READWRITE), SQLITE_OK);
  ASSERT_EQ(c.Exec("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE"), SQLITE_OK);
}

class DamagedFileTest : public ::testing::Test {
 protected:
  ScopedWorkingDir dir;
  NoteLayout notes;

  // Every operation that could touch the file fails with `code` and the file
  // keeps its bytes.
  void ExpectRefused(StoreCode code, const char* what) {
    const std::string before = Bytes("QVX.db");
    NoteFile f(notes, "QVX\\!notes");
    for (int mode : {kRw, open_mode::kReadOnly | open_mode::kDenyNone}) {
      Status st = f.file.Open(mode);
      EXPECT_EQ(st.CodeIn<StoreCode>(), code) << what << " mode " << mode;
      EXPECT_FALSE(f.file.IsOpen()) << what;
      EXPECT_FALSE(f.file.FileError().empty()) << what;
    }
    EXPECT_EQ(f.file.Create().CodeIn<StoreCode>(), code) << what;
    EXPECT_EQ(f.file.BuildKeys().CodeIn<StoreCode>(), code) << what;
    EXPECT_EQ(Bytes("QVX.db"), before) << what << ": the file was changed";
  }
};

TEST_F(DamagedFileTest, RandomBytesAreNoRecordFile) {
  std::mt19937 rng(7);
  std::string junk(8192, '\0');
  for (char& c : junk) c = static_cast<char>(rng());
  WriteBytes("QVX.db", junk);
  ExpectRefused(StoreCode::FileSystemError, "random bytes");
  WriteBytes("QVX.db", "just a little text, shorter than any header");
  ExpectRefused(StoreCode::FileSystemError, "short text");
}

TEST_F(DamagedFileTest, TruncatedFileIsRefused) {
  MakeNotesFile(notes, 200);
  const std::string whole = Bytes("QVX.db");
  ASSERT_GT(whole.size(), 100000u);
  WriteBytes("QVX.db", whole.substr(0, whole.size() / 2));
  ExpectRefused(StoreCode::FileSystemError, "truncated");
  NoteFile f(notes, "QVX\\!notes");
  EXPECT_FALSE(f.file.Open(kRw).ok());
  EXPECT_NE(f.file.FileError().find("shorter"), std::string::npos) << f.file.FileError();
}

TEST_F(DamagedFileTest, TableOfAnotherLayoutIsRefusedNamingTheMissingColumn) {
  {
    store_internal::Connection c;
    ASSERT_EQ(c.Open("QVX.db", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), SQLITE_OK);
    ASSERT_EQ(c.Exec("CREATE TABLE notes (\"_id\" INTEGER PRIMARY KEY, \"_version\" INTEGER, TOPIC TEXT, "
                     "something TEXT); INSERT INTO notes VALUES (1, 1, 'precious', 'x')"),
              SQLITE_OK);
  }
  ExpectRefused(StoreCode::InvalidRecordDeclaration, "other layout");
  NoteFile f(notes, "QVX\\!notes");
  EXPECT_FALSE(f.file.Open(kRw).ok());
  EXPECT_NE(f.file.FileError().find("REMINDER"), std::string::npos) << f.file.FileError();
}

TEST_F(DamagedFileTest, DroppedKeyIndexGives46UntilTheKeysAreRebuilt) {
  MakeNotesFile(notes, 30);
  {
    store_internal::Connection c;
    ASSERT_EQ(c.Open("QVX.db", SQLITE_OPEN_READWRITE), SQLITE_OK);
    ASSERT_EQ(c.Exec("DROP INDEX notes_SNOT"), SQLITE_OK);
  }
  NoteFile f(notes, "QVX\\!notes");
  Status st = f.file.Open(kRw);
  EXPECT_EQ(st.CodeIn<StoreCode>(), StoreCode::KeyFileMustBeRebuilt);
  EXPECT_EQ(st.text(), "Key File Must Be Rebuilt");
  EXPECT_NE(f.file.FileError().find("SNOT"), std::string::npos);

  ASSERT_TRUE(f.file.BuildKeys().ok()) << f.file.FileError();
  ASSERT_TRUE(f.file.Open(kRw).ok()) << f.file.FileError();
  RecordView view(f.file);
  ASSERT_TRUE(view.SetOrder(notes.snot).ok());
  int rows = 0;
  while (view.Next().ok()) ++rows;
  EXPECT_EQ(rows, 30);
}

TEST_F(DamagedFileTest, AlteredKeyIndexCountsAsDamaged) {
  MakeNotesFile(notes, 3);
  {
    store_internal::Connection c;
    ASSERT_EQ(c.Open("QVX.db", SQLITE_OPEN_READWRITE), SQLITE_OK);
    ASSERT_EQ(c.Exec("DROP INDEX notes_MAINKEY; CREATE INDEX notes_MAINKEY ON notes (TOPIC, NOTEDATE)"), SQLITE_OK);
  }
  NoteFile f(notes, "QVX\\!notes");
  EXPECT_EQ(f.file.Open(kRw).CodeIn<StoreCode>(), StoreCode::KeyFileMustBeRebuilt);
  ASSERT_TRUE(f.file.BuildKeys().ok());
  EXPECT_TRUE(f.file.Open(kRw).ok());
}

}  // namespace
}  // namespace quillora

namespace quillora {
namespace {

// A database of another program (tables, none of them a record table) gets
// no table, index or trigger of ours: every open, the creation and a key
// rebuild are refused, naming the file, and its bytes stay as they were.
TEST_F(DamagedFileTest, AnotherProgramsDatabaseGetsNoTableOfOurs) {
  {
    store_internal::Connection c;
    ASSERT_EQ(c.Open("QVX.db", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), SQLITE_OK);
    ASSERT_EQ(c.Exec("CREATE TABLE contacts (name TEXT, phone TEXT); CREATE INDEX by_name ON contacts (name);"
                     " INSERT INTO contacts VALUES ('Ann', '555')"),
              SQLITE_OK);
  }
  ExpectRefused(StoreCode::FileSystemError, "another program's database");
  NoteFile f(notes, "QVX\\!notes");
  EXPECT_FALSE(f.file.Open(kRw).ok());
  EXPECT_NE(f.file.FileError().find("another program's tables"), std::string::npos) << f.file.FileError();
}

}  // namespace
}  // namespace quillora
