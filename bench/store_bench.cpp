// Reading notes through the store's views next to the plain SQLite query that
// fetches the same rows, on notes files of 10 000 and 1 000 000 rows. Read
// the figures as ratios: Store/... over Sql/... of the same name.
//
// The files are generated once into $QUILLORA_BENCH_DIR (default
// <temp>/quillora-bench) and reused by later runs.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchNotes.h"
#include "platform/base/Date.h"
#include "platform/store/RecordFields.h"
#include "platform/store/RecordFile.h"
#include "platform/store/RecordLayout.h"
#include "platform/store/RecordView.h"

namespace quillora {
namespace {

constexpr int kPage = 20;

using bench::Notes;
using bench::TheNotes;
using bench::Word;

// The notes file of `rows` rows, made on first use.
std::string NotesFile(int rows) {
  return bench::NotesFile("notes-" + std::to_string(rows) + ".db", rows, 42, [](std::mt19937& rng, int, char* buf) {
    Notes& n = TheNotes();
    const FieldDesc* f = n.layout.fields().data();
    ClearRecord(buf, n.layout);
    WriteText(buf, f[n.topic], Word(rng) + " " + Word(rng));
    WriteText(buf, f[n.reminder], rng() % 20 == 0 ? "Y" : "N");
    WriteDate(buf, f[n.notedate], DayFromDate(2015 + static_cast<int>(rng() % 10), 1, 1) + rng() % 365);
    if (rng() % 10 >= 4) {
      WriteDate(buf, f[n.reminderdate], DayFromDate(2015 + static_cast<int>(rng() % 11), 1, 1) + rng() % 365);
    }
    WriteText(buf, f[n.mainmemo], "memo " + Word(rng) + " " + Word(rng) + " " + Word(rng));
    WriteText(buf, f[n.done], rng() % 10 < 3 ? "Y" : "N");
  });
}

// Start values for positioning, the same for the store and the plain query.
struct Starts {
  std::vector<std::string> topics;  // a word, as a locator would type
  std::vector<std::string> dates;   // ISO
};

const Starts& TheStarts() {
  static Starts s = [] {
    Starts out;
    std::mt19937 rng(9);
    for (int i = 0; i < 512; ++i) {
      out.topics.push_back(Word(rng));
      char iso[16];
      std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", 2015 + static_cast<int>(rng() % 10),
                    1 + static_cast<int>(rng() % 12), 1 + static_cast<int>(rng() % 28));
      out.dates.push_back(iso);
    }
    return out;
  }();
  return s;
}

// Key k's first component as a start value in record-buffer form.
void SetStart(int key, int i, char* buf) {
  Notes& n = TheNotes();
  const Starts& s = TheStarts();
  const FieldDesc* f = n.layout.fields().data();
  switch (key) {
    case 0: WriteText(buf, f[n.reminder], i % 2 ? "Y" : "N"); break;
    case 1: WriteText(buf, f[n.topic], s.topics[i % s.topics.size()]); break;
    case 2: {
      int y, m, d;
      std::sscanf(s.dates[i % s.dates.size()].c_str(), "%d-%d-%d", &y, &m, &d);
      WriteDate(buf, f[n.notedate], DayFromDate(y, m, d));
      break;
    }
    default: WriteText(buf, f[n.done], i % 2 ? "Y" : "N"); break;
  }
}

std::string StartSql(int key, int i) {
  const Starts& s = TheStarts();
  switch (key) {
    case 0: return i % 2 ? "Y" : "N";
    case 1: return s.topics[i % s.topics.size()];
    case 2: return s.dates[i % s.dates.size()];
    default: return i % 2 ? "Y" : "N";
  }
}

const char* kKeyNames[] = {"SNOT", "MAINKEY", "ALLNOTES", "DONYET"};
const char* kOrderSql[] = {
    "REMINDER COLLATE NOCASE, REMINDERDATE, TOPIC COLLATE NOCASE, _id",
    "TOPIC COLLATE NOCASE, NOTEDATE, _id",
    "NOTEDATE, _id",
    "DONE COLLATE NOCASE, REMINDERDATE, _id",
};
const char* kFirstSql[] = {"REMINDER >= ?1 COLLATE NOCASE", "TOPIC >= ?1 COLLATE NOCASE", "NOTEDATE >= ?1",
                           "DONE >= ?1 COLLATE NOCASE"};
const char* kColumns = "_id, _version, TOPIC, REMINDER, NOTEDATE, REMINDERDATE, MAINMEMO, DONE, URL, EMAILADDRESS";

// One store handle per file, opened once.
struct StoreHandle {
  std::vector<char> buf;
  std::unique_ptr<RecordFile> file;
  std::unique_ptr<RecordView> view;
};

StoreHandle& Store(int rows) {
  static std::map<int, StoreHandle> handles;
  StoreHandle& h = handles[rows];
  if (!h.file) {
    Notes& n = TheNotes();
    h.buf.assign(n.layout.recordSize(), ' ');
    h.file = std::make_unique<RecordFile>(n.layout, NotesFile(rows) + "\\!notes", h.buf.data());
    if (!h.file->Open(open_mode::kReadOnly | open_mode::kDenyNone).ok()) {
      std::fprintf(stderr, "open failed: %s\n", h.file->FileError().c_str());
      std::exit(1);
    }
    h.view = std::make_unique<RecordView>(*h.file);
  }
  return h;
}

sqlite3* Sql(int rows) {
  static std::map<int, sqlite3*> dbs;
  sqlite3*& db = dbs[rows];
  if (!db) sqlite3_open_v2(NotesFile(rows).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  return db;
}

// Steps a statement to its end, touching every column as a reader would.
int Drain(sqlite3_stmt* st) {
  int rows = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < 10; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    ++rows;
  }
  sqlite3_reset(st);
  return rows;
}

void StorePage(benchmark::State& state, int rows, int key, bool fromStart) {
  StoreHandle& h = Store(rows);
  if (!h.view->SetOrder(TheNotes().keys[key]).ok()) std::exit(1);
  h.view->SetReadAhead(kPage);
  int i = 0;
  for (auto _ : state) {
    if (fromStart) {
      h.view->SetToFirst();
    } else {
      SetStart(key, i++, h.buf.data());
      if (!h.view->SetToKeyValues(1).ok()) std::exit(1);
    }
    int got = 0;
    while (got < kPage && h.view->Next().ok()) ++got;
    benchmark::DoNotOptimize(got);
  }
}

void SqlPage(benchmark::State& state, int rows, int key, bool fromStart) {
  sqlite3* db = Sql(rows);
  const std::string sql = std::string("SELECT ") + kColumns + " FROM notes" +
                          (fromStart ? "" : std::string(" WHERE ") + kFirstSql[key]) + " ORDER BY " +
                          kOrderSql[key] + " LIMIT 20";
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  int i = 0;
  for (auto _ : state) {
    if (!fromStart) {
      const std::string v = StartSql(key, i++);
      sqlite3_bind_text(st, 1, v.c_str(), -1, SQLITE_TRANSIENT);
    }
    benchmark::DoNotOptimize(Drain(st));
  }
  sqlite3_finalize(st);
}

// A page forward from a typed topic, then a page back from its last row.
void StoreBackForth(benchmark::State& state, int rows) {
  StoreHandle& h = Store(rows);
  if (!h.view->SetOrder(TheNotes().keys[1]).ok()) std::exit(1);
  h.view->SetReadAhead(kPage);
  int i = 0;
  for (auto _ : state) {
    SetStart(1, i++, h.buf.data());
    if (!h.view->SetToKeyValues(1).ok()) std::exit(1);
    int got = 0;
    while (got < kPage && h.view->Next().ok()) ++got;
    while (got < 2 * kPage && h.view->Previous().ok()) ++got;
    benchmark::DoNotOptimize(got);
  }
}

void SqlBackForth(benchmark::State& state, int rows) {
  sqlite3* db = Sql(rows);
  sqlite3_stmt* fwd = nullptr;
  sqlite3_stmt* back = nullptr;
  sqlite3_prepare_v2(db,
                     (std::string("SELECT ") + kColumns +
                      " FROM notes WHERE TOPIC >= ?1 COLLATE NOCASE ORDER BY TOPIC COLLATE NOCASE, NOTEDATE, _id LIMIT 20")
                         .c_str(),
                     -1, &fwd, nullptr);
  sqlite3_prepare_v2(db,
                     (std::string("SELECT ") + kColumns +
                      " FROM notes WHERE (TOPIC COLLATE NOCASE, NOTEDATE, _id) < (?1, ?2, ?3) ORDER BY TOPIC "
                      "COLLATE NOCASE DESC, NOTEDATE DESC, _id DESC LIMIT 20")
                         .c_str(),
                     -1, &back, nullptr);
  int i = 0;
  for (auto _ : state) {
    const std::string v = StartSql(1, i++);
    sqlite3_bind_text(fwd, 1, v.c_str(), -1, SQLITE_TRANSIENT);
    std::string topic, date;
    sqlite3_int64 id = 0;
    int got = 0;
    while (sqlite3_step(fwd) == SQLITE_ROW) {
      for (int c = 0; c < 10; ++c) benchmark::DoNotOptimize(sqlite3_column_text(fwd, c));
      id = sqlite3_column_int64(fwd, 0);
      topic = reinterpret_cast<const char*>(sqlite3_column_text(fwd, 2));
      date = reinterpret_cast<const char*>(sqlite3_column_text(fwd, 4));
      ++got;
    }
    sqlite3_reset(fwd);
    sqlite3_bind_text(back, 1, topic.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(back, 2, date.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(back, 3, id);
    got += Drain(back);
    benchmark::DoNotOptimize(got);
  }
  sqlite3_finalize(fwd);
  sqlite3_finalize(back);
}

void Register(int rows) {
  const std::string n = "/" + std::to_string(rows);
  for (int key = 0; key < 4; ++key) {
    const std::string k = kKeyNames[key];
    benchmark::RegisterBenchmark(("Store/FirstPage/" + k + n).c_str(), StorePage, rows, key, true);
    benchmark::RegisterBenchmark(("Sql/FirstPage/" + k + n).c_str(), SqlPage, rows, key, true);
    benchmark::RegisterBenchmark(("Store/PageAtKey/" + k + n).c_str(), StorePage, rows, key, false);
    benchmark::RegisterBenchmark(("Sql/PageAtKey/" + k + n).c_str(), SqlPage, rows, key, false);
  }
  benchmark::RegisterBenchmark(("Store/BackAndForth/MAINKEY" + n).c_str(), StoreBackForth, rows);
  benchmark::RegisterBenchmark(("Sql/BackAndForth/MAINKEY" + n).c_str(), SqlBackForth, rows);
}

}  // namespace
}  // namespace quillora

int main(int argc, char** argv) {
  quillora::Register(10000);
  quillora::Register(1000000);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
