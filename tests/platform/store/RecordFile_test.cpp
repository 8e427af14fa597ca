#include "platform/store/RecordFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/store/internal/Sql.h"
#include "platform/store/TestNotes.h"
#include "support/TempDir.h"

namespace quillora {
namespace {

using testing::Day;
using testing::NoteFile;
using testing::NoteLayout;
using testing::ScopedWorkingDir;
constexpr int kRw = open_mode::kReadWrite | open_mode::kDenyNone;

class RecordFileTest : public ::testing::Test {
 protected:
  ScopedWorkingDir dir;
  NoteLayout notes;
  NoteFile f{notes, "QVX\\!notes"};

  void CreateAndOpen() {
    ASSERT_TRUE(f.file.Create().ok()) << f.file.FileError();
    ASSERT_TRUE(f.file.Open(kRw).ok()) << f.file.FileError();
  }
};

TEST_F(RecordFileTest, NamesResolveToFileAndTable) {
  EXPECT_EQ(f.file.path(), "QVX.db");
  EXPECT_EQ(f.file.table(), "notes");
  NoteLayout archive("arcnotes");
  NoteFile a(archive, "arcnotes.tps");
  EXPECT_EQ(a.file.path(), "arcnotes.tps");
  EXPECT_EQ(a.file.table(), "arcnotes");
}

TEST_F(RecordFileTest, MissingFileIsReportedThenCreatedAndOpened) {
  Status st = f.file.Open(kRw);
  EXPECT_EQ(st.CodeIn<StoreCode>(), StoreCode::FileNotFound);
  EXPECT_EQ(st.text(), "File Not Found");
  EXPECT_EQ(f.file.ErrorCode(), StoreCode::FileNotFound);
  EXPECT_EQ(f.file.ErrorText(), "File Not Found");
  EXPECT_FALSE(std::filesystem::exists("QVX.db"));  // a failed open creates nothing

  CreateAndOpen();
  EXPECT_TRUE(std::filesystem::exists("QVX.db"));
  EXPECT_EQ(f.file.Open(kRw).CodeIn<StoreCode>(), StoreCode::FileAlreadyOpen);
}

TEST_F(RecordFileTest, SecondTableJoinsAnExistingFile) {
  CreateAndOpen();
  ASSERT_TRUE(f.AddNote("kept").ok());
  NoteLayout other("todo");
  NoteFile t(other, "QVX\\!todo");
  EXPECT_EQ(t.file.Open(kRw).CodeIn<StoreCode>(), StoreCode::FileNotFound);
  ASSERT_TRUE(t.file.Create().ok());
  ASSERT_TRUE(t.file.Open(kRw).ok());
  // Creating again leaves the table and its rows alone.
  ASSERT_TRUE(f.file.Close().ok());
  ASSERT_TRUE(f.file.Create().ok());
  ASSERT_TRUE(f.file.Open(kRw).ok());
  f.SetText(notes.topic, "KEPT");
  EXPECT_TRUE(f.file.Get(notes.mainkey).ok());
}

TEST_F(RecordFileTest, AddGetPutDeleteRoundTripEveryFieldKind) {
  CreateAndOpen();
  f.Clear();
  f.SetText(notes.topic, "Lunch with Ann");
  f.SetText(notes.reminder, "Y");
  f.SetDate(notes.notedate, Day(2024, 2, 29));
  f.SetText(notes.mainmemo, std::string("caf\xE9 memo"));  // Windows-1252 e-acute
  f.SetText(notes.done, "N");
  f.SetText(notes.url, "http://x");
  ASSERT_TRUE(f.file.Add().ok());
  const std::vector<char> written = f.buffer;

  f.Clear();
  f.SetText(notes.topic, "lunch with ann   ");
  f.SetDate(notes.notedate, Day(2024, 2, 29));
  ASSERT_TRUE(f.file.Get(notes.mainkey).ok());
  EXPECT_EQ(f.buffer, written);
  EXPECT_EQ(f.Date(notes.reminderdate), kNoDate);

  f.SetText(notes.url, "http://y");
  ASSERT_TRUE(f.file.Put().ok());
  f.Clear();
  f.SetText(notes.topic, "LUNCH WITH ANN");
  f.SetDate(notes.notedate, Day(2024, 2, 29));
  ASSERT_TRUE(f.file.Get(notes.mainkey).ok());
  EXPECT_EQ(f.Text(notes.url), "http://y");

  ASSERT_TRUE(f.file.Delete().ok());
  EXPECT_EQ(f.file.Get(notes.mainkey).CodeIn<StoreCode>(), StoreCode::RecordNotFound);
  EXPECT_EQ(f.file.Put().CodeIn<StoreCode>(), StoreCode::RecordNotAvailable);
}

TEST_F(RecordFileTest, GetByKeyReturnsTheFirstOfDuplicates) {
  CreateAndOpen();
  ASSERT_TRUE(f.AddNote("Same", Day(2024, 1, 1), "N").ok());
  f.SetText(notes.url, "first");
  ASSERT_TRUE(f.file.Put().ok());
  ASSERT_TRUE(f.AddNote("same", Day(2024, 1, 1), "Y").ok());
  f.Clear();
  f.SetText(notes.topic, "SAME");
  f.SetDate(notes.notedate, Day(2024, 1, 1));
  ASSERT_TRUE(f.file.Get(notes.mainkey).ok());
  EXPECT_EQ(f.Text(notes.url), "first");
}

TEST_F(RecordFileTest, NotFoundLeavesTheBufferAlone) {
  CreateAndOpen();
  f.Clear();
  f.SetText(notes.topic, "nothing");
  f.SetText(notes.url, "mine");
  EXPECT_EQ(f.file.Get(notes.mainkey).CodeIn<StoreCode>(), StoreCode::RecordNotFound);
  EXPECT_EQ(f.Text(notes.url), "mine");
}

TEST_F(RecordFileTest, StaleRewriteOrDeleteFailsWith89AndRereadRecovers) {
  CreateAndOpen();
  NoteFile other(notes, "QVX\\!notes");
  ASSERT_TRUE(other.file.Open(kRw).ok());
  ASSERT_TRUE(f.AddNote("shared", Day(2024, 3, 1)).ok());
  const RowId id = *f.file.CurrentRowId();

  ASSERT_TRUE(other.file.GetAt(id).ok());
  other.SetText(notes.url, "theirs");
  ASSERT_TRUE(other.file.Put().ok());

  f.SetText(notes.url, "mine");
  Status st = f.file.Put();
  EXPECT_EQ(st.CodeIn<StoreCode>(), StoreCode::RecordChangedByAnotherStation);
  EXPECT_EQ(st.text(), "Record Changed By Another Station");
  EXPECT_EQ(f.file.Delete().CodeIn<StoreCode>(), StoreCode::RecordChangedByAnotherStation);

  ASSERT_TRUE(f.file.GetAt(id).ok());  // watch it again: the buffer shows their version
  EXPECT_EQ(f.Text(notes.url), "theirs");
  f.SetText(notes.url, "mine");
  EXPECT_TRUE(f.file.Put().ok());

  // A record deleted elsewhere is not available any more.
  ASSERT_TRUE(other.file.GetAt(id).ok());
  ASSERT_TRUE(other.file.Delete().ok());
  EXPECT_EQ(f.file.Put().CodeIn<StoreCode>(), StoreCode::RecordNotAvailable);
  EXPECT_EQ(f.file.GetAt(id).CodeIn<StoreCode>(), StoreCode::RecordNotAvailable);
}

TEST_F(RecordFileTest, RereadingARecordDeletedElsewhereLeavesNoOtherRecordToOverwrite) {
  CreateAndOpen();
  NoteFile other(notes, "QVX\\!notes");
  ASSERT_TRUE(other.file.Open(kRw).ok());
  ASSERT_TRUE(f.AddNote("gone").ok());
  const RowId gone = *f.file.CurrentRowId();
  ASSERT_TRUE(f.AddNote("kept").ok());  // the handle now stands on this one
  const RowId kept = *f.file.CurrentRowId();
  ASSERT_TRUE(other.file.GetAt(gone).ok());
  ASSERT_TRUE(other.file.Delete().ok());

  EXPECT_EQ(f.file.GetAt(gone).CodeIn<StoreCode>(), StoreCode::RecordNotAvailable);
  f.SetText(notes.url, "meant for the deleted record");
  EXPECT_EQ(f.file.Put().CodeIn<StoreCode>(), StoreCode::RecordNotAvailable);
  EXPECT_EQ(f.file.Delete().CodeIn<StoreCode>(), StoreCode::RecordNotAvailable);
  ASSERT_TRUE(other.file.GetAt(kept).ok());
  EXPECT_EQ(other.Text(notes.topic), "kept");
  EXPECT_EQ(other.Text(notes.url), "");
}

TEST_F(RecordFileTest, TransactionsCommitAndRollBack) {
  CreateAndOpen();
  ASSERT_TRUE(f.AddNote("one").ok());
  ASSERT_TRUE(f.file.Begin(2).ok());
  EXPECT_EQ(f.file.Begin(2).CodeIn<StoreCode>(), StoreCode::TransactionAlreadyActive);
  f.SetText(notes.url, "rolled back");
  ASSERT_TRUE(f.file.Put().ok());
  ASSERT_TRUE(f.file.Rollback().ok());
  EXPECT_EQ(f.file.Commit().CodeIn<StoreCode>(), StoreCode::NoTransactionActive);

  const RowId id = *f.file.CurrentRowId();
  ASSERT_TRUE(f.file.GetAt(id).ok());
  EXPECT_EQ(f.Text(notes.url), "");
  // The rollback put the record's version back, so the next rewrite is no "89".
  f.SetText(notes.url, "committed");
  ASSERT_TRUE(f.file.Begin(2).ok());
  ASSERT_TRUE(f.file.Put().ok());
  ASSERT_TRUE(f.file.Commit().ok());
  f.Clear();
  ASSERT_TRUE(f.file.GetAt(id).ok());
  EXPECT_EQ(f.Text(notes.url), "committed");
}

TEST_F(RecordFileTest, TransactionBeginTimesOutWhileAnotherWriterHoldsTheFile) {
  CreateAndOpen();
  NoteFile other(notes, "QVX\\!notes");
  ASSERT_TRUE(other.file.Open(kRw).ok());
  ASSERT_TRUE(other.file.Begin(1).ok());
  Status st = f.file.Begin(0);
  EXPECT_EQ(st.CodeIn<StoreCode>(), StoreCode::FileSystemError);
  EXPECT_EQ(f.file.ErrorText(), "File System Error");
  EXPECT_NE(f.file.FileError().find("locked"), std::string::npos) << f.file.FileError();
  EXPECT_FALSE(f.file.InTransaction());
  ASSERT_TRUE(other.file.Commit().ok());
  EXPECT_TRUE(f.file.Begin(1).ok());
}

TEST_F(RecordFileTest, CommandTexts) {
  CreateAndOpen();
  struct Case {
    const char* text;
    StoreCode code;
  } cases[] = {{"Recover=10", StoreCode::None},   {"recover=0", StoreCode::None},      {"Recover=", StoreCode::UnsupportedFunction},
               {"Recover=x", StoreCode::UnsupportedFunction}, {"QUICKSCAN=on", StoreCode::None}, {"quickscan=OFF", StoreCode::None},
               {"QUICKSCAN=maybe", StoreCode::UnsupportedFunction}, {"FLUSH", StoreCode::UnsupportedFunction}};
  for (const Case& c : cases) {
    EXPECT_EQ(f.file.Send(c.text).CodeIn<StoreCode>().value_or(StoreCode::None), c.code) << c.text;
    EXPECT_EQ(f.file.ErrorCode(), c.code) << c.text;
  }
  EXPECT_EQ(f.file.ErrorText(), "Unsupported File Driver Function");
}

TEST_F(RecordFileTest, ReadOnlyHandleRefusesWrites) {
  ASSERT_TRUE(f.file.Create().ok());
  ASSERT_TRUE(f.file.Open(open_mode::kReadOnly | open_mode::kDenyNone).ok());
  EXPECT_EQ(f.AddNote("no").CodeIn<StoreCode>(), StoreCode::AccessDenied);
  EXPECT_EQ(f.file.Begin(1).CodeIn<StoreCode>(), StoreCode::AccessDenied);
}

TEST_F(RecordFileTest, UniqueKeyRefusesADuplicate) {
  RecordLayout layout("codes");
  const auto code = layout.AddText("CODE", 10);
  layout.AddKey("BYCODE", {code}, KeyOptions{true, false});
  std::vector<char> buf(layout.recordSize());
  RecordFile file(layout, "codes.db", buf.data());
  ASSERT_TRUE(file.Create().ok());
  ASSERT_TRUE(file.Open(kRw).ok());
  WriteText(buf.data(), layout.fields()[code], "abc");
  ASSERT_TRUE(file.Add().ok());
  WriteText(buf.data(), layout.fields()[code], "ABC  ");
  Status st = file.Add();
  EXPECT_EQ(st.CodeIn<StoreCode>(), StoreCode::CreatesDuplicateKey);
  EXPECT_EQ(st.text(), "Creates Duplicate Key");
}

TEST_F(RecordFileTest, CaseSensitiveKeyTellsCaseApart) {
  RecordLayout layout("codes");
  const auto code = layout.AddText("CODE", 10);
  const auto key = layout.AddKey("BYCODE", {code}, KeyOptions{false, true});
  std::vector<char> buf(layout.recordSize());
  RecordFile file(layout, "codes.db", buf.data());
  ASSERT_TRUE(file.Create().ok());
  ASSERT_TRUE(file.Open(kRw).ok());
  WriteText(buf.data(), layout.fields()[code], "abc");
  ASSERT_TRUE(file.Add().ok());
  WriteText(buf.data(), layout.fields()[code], "ABC");
  EXPECT_EQ(file.Get(key).CodeIn<StoreCode>(), StoreCode::RecordNotFound);
  WriteText(buf.data(), layout.fields()[code], "abc  ");
  EXPECT_TRUE(file.Get(key).ok());
}

TEST_F(RecordFileTest, FileOpensInThePlainSqliteToolWithReadableColumns) {
  CreateAndOpen();
  ASSERT_TRUE(f.AddNote("Readable   ", Day(2024, 12, 31), "Y").ok());
  ASSERT_TRUE(f.file.Close().ok());
  store_internal::Connection c;
  ASSERT_EQ(c.Open("QVX.db", SQLITE_OPEN_READONLY), SQLITE_OK);
  auto q = c.Prepare("SELECT TOPIC, NOTEDATE, REMINDERDATE, DONE, length(MAINMEMO) FROM notes");
  ASSERT_EQ(q.Step(), SQLITE_ROW);
  EXPECT_EQ(q.Text(0), "Readable");
  EXPECT_EQ(q.Text(1), "2024-12-31");
  EXPECT_TRUE(q.IsNull(2));
  EXPECT_EQ(q.Text(3), "Y");
  EXPECT_EQ(q.Int(4), 0);
}

// Text that another program stored keeps every character the record can
// hold; only the others read as '?', and saving leaves the stored text as it
// was.
TEST_F(RecordFileTest, ForeignTextKeepsEveryCharacterThatFits) {
  CreateAndOpen();
  ASSERT_TRUE(f.AddNote("plain").ok());
  {
    store_internal::Connection c;
    ASSERT_EQ(c.Open("QVX.db", SQLITE_OPEN_READWRITE), SQLITE_OK);
    ASSERT_EQ(c.Exec("UPDATE notes SET TOPIC = 'A\xC3\xBC\xF0\x9F\x98\x80 caf\xC3\xA9 \xE2\x82\xAC" "5', "
                     "MAINMEMO = '\xE4\xB8\xAD\xC3\xA9'"),
              SQLITE_OK);
  }
  f.Clear();
  ASSERT_TRUE(f.file.GetAt(*f.file.CurrentRowId()).ok());
  EXPECT_EQ(f.Text(notes.topic), "A\xFC? caf\xE9 \x80" "5");
  EXPECT_EQ(f.Text(notes.mainmemo), "?\xE9");
  ASSERT_TRUE(f.file.Put().ok());
  store_internal::Connection c;
  ASSERT_EQ(c.Open("QVX.db", SQLITE_OPEN_READONLY), SQLITE_OK);
  auto q = c.Prepare("SELECT TOPIC FROM notes");
  ASSERT_EQ(q.Step(), SQLITE_ROW);
  EXPECT_EQ(q.Text(0), "A\xC3\xBC\xF0\x9F\x98\x80 caf\xC3\xA9 \xE2\x82\xAC" "5");
}

// A rewrite by another program that leaves the row version alone (the
// sqlite3 tool) still counts as a change: the file raises the version
// itself, once, and a rewrite from a stale read is refused. The program's
// own rewrites raise it by one, not two.
TEST_F(RecordFileTest, ARewriteByAnotherProgramCountsAsAChange) {
  for (const char* name : {"QVX\\!notes", "arcnotes.tps"}) {
    SCOPED_TRACE(name);
    NoteFile g(notes, name);
    ASSERT_TRUE(g.file.Create().ok()) << g.file.FileError();
    ASSERT_TRUE(g.file.Open(kRw).ok()) << g.file.FileError();
    ASSERT_TRUE(g.AddNote("Dentist").ok());
    store_internal::Connection c;
    ASSERT_EQ(c.Open(g.file.path(), SQLITE_OPEN_READWRITE), SQLITE_OK);
    const std::string table = store_internal::Quote(g.file.table());
    auto version = [&] {
      auto q = c.Prepare("SELECT \"_version\" FROM " + table);
      return q.Step() == SQLITE_ROW ? q.Int(0) : -1;
    };
    ASSERT_EQ(version(), 1);
    g.SetText(notes.mainmemo, "ours");
    ASSERT_TRUE(g.file.Put().ok());
    EXPECT_EQ(version(), 2);

    ASSERT_EQ(c.Exec("UPDATE " + table + " SET MAINMEMO = 'theirs'"), SQLITE_OK);
    EXPECT_EQ(version(), 3);
    g.SetText(notes.mainmemo, "ours again");
    EXPECT_EQ(g.file.Put().CodeIn<StoreCode>(), StoreCode::RecordChangedByAnotherStation);
    ASSERT_TRUE(g.file.GetAt(*g.file.CurrentRowId()).ok());
    EXPECT_EQ(g.Text(notes.mainmemo), "theirs");
    ASSERT_TRUE(g.file.Put().ok());
    EXPECT_EQ(version(), 4);
    // A program that raises the version itself is taken at its word.
    ASSERT_EQ(c.Exec("UPDATE " + table + " SET MAINMEMO = 'x', \"_version\" = \"_version\" + 1"), SQLITE_OK);
    EXPECT_EQ(version(), 5);
  }
}

// A file made before the version trigger existed gets it when it is opened
// for writing, never by a read-only open.
TEST_F(RecordFileTest, AnOlderFileGetsTheVersionTriggerWhenOpenedForWriting) {
  CreateAndOpen();
  ASSERT_TRUE(f.AddNote("Dentist").ok());
  ASSERT_TRUE(f.file.Close().ok());
  store_internal::Connection c;
  ASSERT_EQ(c.Open("QVX.db", SQLITE_OPEN_READWRITE), SQLITE_OK);
  auto triggers = [&] {
    auto q = c.Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'notes'");
    return q.Step() == SQLITE_ROW ? q.Int(0) : -1;
  };
  ASSERT_EQ(triggers(), 1);
  ASSERT_EQ(c.Exec("DROP TRIGGER notes_raises_version"), SQLITE_OK);
  ASSERT_TRUE(f.file.Open(open_mode::kReadOnly | open_mode::kDenyNone).ok());
  ASSERT_TRUE(f.file.Close().ok());
  EXPECT_EQ(triggers(), 0);
  ASSERT_TRUE(f.file.Open(kRw).ok());
  EXPECT_EQ(triggers(), 1);
  ASSERT_TRUE(f.file.Close().ok());
  ASSERT_TRUE(f.file.Open(kRw).ok());
  EXPECT_EQ(triggers(), 1) << "a second open adds nothing";
}

}  // namespace
}  // namespace quillora
