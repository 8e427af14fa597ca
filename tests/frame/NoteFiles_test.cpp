// The notes and archive files through thread 1's managers: creation on
// first open, their keys and key descriptions, priming, comparing with a
// saved copy, and what the stored file looks like to other tools.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "NoteProgram.h"
#include "frame/NoteFiles.h"
#include "frame/ThreadFiles.h"
#include "platform/base/Date.h"
#include "platform/store/RecordView.h"
#include "support/CodePrinters.h"

namespace quillora {
namespace {

class NoteFilesTest : public testing_support::NoteProgramTest {
 protected:
  // Adds a note through the notes file manager.
  static Severity AddNote(std::string_view topic, DayNumber noteDate, DayNumber reminderDate = kNoDate,
                     std::string_view memo = "") {
    AccessSnotes()->FilePrimeRecord();
    NoteRecord& r = Snotes().record();
    SetFieldText(r.TOPIC, topic);
    SetFieldText(r.MAINMEMO, memo);
    r.NOTEDATE = StorageFromDay(noteDate);
    r.REMINDERDATE = StorageFromDay(reminderDate);
    return AccessSnotes()->FileInsert();
  }
  // The topics in the order of notes key `key`.
  static std::vector<std::string> TopicsInOrder(std::size_t key) {
    RecordView view(Snotes().file());
    std::vector<std::string> topics;
    if (!view.SetOrder(key).ok()) return topics;
    while (view.Next().ok()) topics.push_back(FieldText(Snotes().record().TOPIC));
    return topics;
  }
};

TEST_F(NoteFilesTest, FirstOpenCreatesTheFileWithoutAMessageAndOnlyThatFile) {
  Run([&] {
    ASSERT_EQ(RelateSnotes()->RelationOpen(), Severity::None);
    EXPECT_TRUE(std::filesystem::exists("QVX.db"));
    EXPECT_FALSE(std::filesystem::exists("arcnotes.tps"));
    EXPECT_EQ(AccessSnotes()->FileName(), "QVX\\!notes");
    EXPECT_EQ(AccessSnotes()->OpenMode(), 0x22);
    EXPECT_EQ(AccessSnotes()->LockRecoverSeconds(), 10);
    ASSERT_EQ(RelateArchive()->RelationOpen(), Severity::None);
    EXPECT_TRUE(std::filesystem::exists("arcnotes.tps"));
    EXPECT_EQ(AccessArchive()->FileName(), "arcnotes.tps");
    RelateArchive()->RelationClose();
    EXPECT_FALSE(Archive().file().IsOpen());
    RelateSnotes()->RelationClose();
  });
  EXPECT_TRUE(display_.Messages().empty());
}

TEST_F(NoteFilesTest, KeysAreDescribedOnceWithTheirLabels) {
  std::vector<std::string> notes, archive;
  Run([&] {
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(RelateSnotes()->RelationOpen(), Severity::None);
      ASSERT_EQ(RelateArchive()->RelationOpen(), Severity::None);
      RelateArchive()->RelationClose();
      RelateSnotes()->RelationClose();
    }
    for (const KeyDescription& k : AccessSnotes()->Keys()) {
      std::string line = k.description + ":";
      for (const KeyComponent& c : k.components) line += " " + c.label;
      notes.push_back(line);
      EXPECT_TRUE(k.duplicatesAllowed && k.caseIgnored && !k.autoNumber);
    }
    for (const KeyDescription& k : AccessArchive()->Keys()) {
      std::string line = k.description + ":";
      for (const KeyComponent& c : k.components) line += " " + c.label;
      archive.push_back(line);
    }
  });
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "sno:SNOT: UPPER(SNO:REMINDER) SNO:REMINDERDATE UPPER(SNO:TOPIC)",
                       "sno:mainkey: UPPER(SNO:TOPIC) SNO:NOTEDATE",
                       "sno:allnotes: SNO:NOTEDATE",
                       "sno:Donyet: UPPER(SNO:DONE) SNO:REMINDERDATE",
                   }));
  EXPECT_EQ(archive, (std::vector<std::string>{"arc:SNOT: UPPER(ARC:REMINDER) ARC:REMINDERDATE UPPER(ARC:TOPIC)",
                                               "arc:allnotes: ARC:NOTEDATE"}));
}

TEST_F(NoteFilesTest, KeysIgnoreCaseAndTrailingBlanksPutNoDateFirstAndKeepDuplicates) {
  Run([&] {
    ASSERT_EQ(RelateSnotes()->RelationOpen(), Severity::None);
    const DayNumber march5 = DayFromDate(2024, 3, 5);
    ASSERT_EQ(AddNote("Shopping", march5, DayFromDate(2024, 3, 9)), Severity::None);
    ASSERT_EQ(AddNote("Bills", march5, DayFromDate(2024, 3, 1)), Severity::None);
    ASSERT_EQ(AddNote("Dentist", march5), Severity::None);  // no reminder
    ASSERT_EQ(AddNote("Dentist", march5), Severity::None);  // the same topic and date again
    EXPECT_EQ(TopicsInOrder(snotes_key::kSnot),
              (std::vector<std::string>{"Dentist", "Dentist", "Bills", "Shopping"}));
    EXPECT_EQ(TopicsInOrder(snotes_key::kDonYet),
              (std::vector<std::string>{"Dentist", "Dentist", "Bills", "Shopping"}));

    ClearRecord(Snotes().record());
    SetFieldText(Snotes().record().TOPIC, "SHOPPING   ");
    Snotes().record().NOTEDATE = StorageFromDay(march5);
    EXPECT_EQ(AccessSnotes()->FileTryFetch(snotes_key::kMainKey), Severity::None);
    EXPECT_EQ(FieldText(Snotes().record().TOPIC), "Shopping");
    SetFieldText(Snotes().record().TOPIC, "Groceries");
    EXPECT_EQ(AccessSnotes()->FileTryFetch(snotes_key::kMainKey), Severity::Notify);
    RelateSnotes()->RelationClose();
  });
  EXPECT_TRUE(display_.Messages().empty());  // no duplicate key message
}

TEST_F(NoteFilesTest, PrimingSetsDoneOnlyForNotes) {
  Run([&] {
    ASSERT_EQ(RelateSnotes()->RelationOpen(), Severity::None);
    ASSERT_EQ(RelateArchive()->RelationOpen(), Severity::None);
    std::memset(&Snotes().record(), 'x', sizeof(NoteRecord));
    std::memset(&Archive().record(), 'x', sizeof(ArchiveRecord));
    EXPECT_EQ(AccessSnotes()->FilePrimeRecord(), Severity::None);
    EXPECT_EQ(AccessArchive()->FilePrimeRecord(), Severity::None);

    NoteRecord expected;
    ClearRecord(expected);
    ArchiveRecord expectedArchive = expected;
    SetFieldText(expected.DONE, "N");
    EXPECT_EQ(std::memcmp(&Snotes().record(), &expected, sizeof expected), 0);
    EXPECT_EQ(std::memcmp(&Archive().record(), &expectedArchive, sizeof expectedArchive), 0);
    RelateArchive()->RelationClose();
    RelateSnotes()->RelationClose();
  });
}

TEST_F(NoteFilesTest, SavedCopyEqualsUntilOneMemoBlankChanges) {
  Run([&] {
    ASSERT_EQ(RelateSnotes()->RelationOpen(), Severity::None);
    ASSERT_EQ(AddNote("Shopping", DayFromDate(2024, 3, 5), kNoDate, "milk"), Severity::None);
    std::uint16_t copy = AccessSnotes()->FileSaveBuffer();
    EXPECT_EQ(AccessSnotes()->FileEqualsSaved(copy), 1);
    Snotes().record().MAINMEMO[4000] = '.';
    EXPECT_EQ(AccessSnotes()->FileEqualsSaved(copy), 0);
    AccessSnotes()->FileRestoreBuffer(copy, false);
    RelateSnotes()->RelationClose();
  });
}

// Runs `sql` on QVX.db; the rows with their columns separated by '|'.
std::vector<std::string> QueryNotesFile(const std::string& sql) {
  std::vector<std::string> rows;
  if (std::system("command -v sqlite3 >/dev/null 2>&1") == 0) {
    FILE* out = popen(("sqlite3 -separator '|' QVX.db \"" + sql + "\"").c_str(), "r");
    char line[8192];
    while (out && std::fgets(line, sizeof line, out)) {
      std::string row(line);
      while (!row.empty() && (row.back() == '\n' || row.back() == '\r')) row.pop_back();
      rows.push_back(row);
    }
    if (out) pclose(out);
    return rows;
  }
  sqlite3* db = nullptr;
  sqlite3_open_v2("QVX.db", &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      if (i) row += "|";
      if (const unsigned char* t = sqlite3_column_text(st, i)) row += reinterpret_cast<const char*>(t);
    }
    rows.push_back(row);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

TEST_F(NoteFilesTest, StoredNotesReadAsPlainTextInOtherTools) {
  Run([&] {
    ASSERT_EQ(RelateSnotes()->RelationOpen(), Severity::None);
    ASSERT_EQ(AddNote("Shopping", DayFromDate(2024, 3, 5), DayFromDate(2024, 3, 9), "milk and bread"),
              Severity::None);
    RelateSnotes()->RelationClose();
  });
  EXPECT_EQ(QueryNotesFile("SELECT TOPIC, MAINMEMO, NOTEDATE, REMINDERDATE, DONE FROM notes"),
            std::vector<std::string>{"Shopping|milk and bread|2024-03-05|2024-03-09|N"});
}

}  // namespace
}  // namespace quillora
