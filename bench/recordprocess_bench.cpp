// A report run's reading: the record process of the multi-note report (the
// view in SNO:SNOT order under the Done Items filter, the percentage placed
// through the step object for every note) next to the plain SQLite query
// that fetches the same rows in the same order, on notes files of 10 000 and
// 1 000 000 notes. Read the figures as ratios: Process/... over Sql/... of
// the same size. Files are made once in $QUILLORA_BENCH_DIR (default
// <temp>/quillora-bench) and reused.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "frame/NoteFiles.h"
#include "frame/NoteRecord.h"
#include "framework/FileManager.h"
#include "framework/KeyScale.h"
#include "framework/RecordNames.h"
#include "framework/RecordProcessor.h"
#include "framework/RelationManager.h"
#include "platform/expr/NameTable.h"
#include "platform/store/RecordFile.h"
#include "platform/store/RecordView.h"
#include "platform/ui/WindowBuilder.h"

#include "BenchNotes.h"

namespace quillora {
namespace {

constexpr const char* kDoneItems = "((sno:done='Y'))";

// Notes of made-up topics; a third of them done, half with a reminder date.
std::string NotesFile(int rows) {
  const std::string path = (bench::BenchDir() / ("process-notes-" + std::to_string(rows))).string();
  if (std::filesystem::exists(path + ".db")) return path;
  NoteRecord note;
  RecordFile file(SnotesLayout(), path + "-part\\!notes", reinterpret_cast<char*>(&note));
  if (!file.Create().ok() || !file.Open(open_mode::kReadWrite | open_mode::kDenyAll).ok()) std::exit(1);
  std::mt19937 rng(7);
  if (!file.Begin(10).ok()) std::exit(1);
  for (int i = 0; i < rows; ++i) {
    ClearRecord(note);
    SetFieldText(note.TOPIC, "topic " + std::to_string(rng() % 100000));
    SetFieldText(note.REMINDER, "N");
    note.NOTEDATE = StorageFromDay(DayFromDate(2000, 1, 1) + static_cast<DayNumber>(rng() % 9000));
    if (i % 2) note.REMINDERDATE = StorageFromDay(DayFromDate(2000, 1, 1) + static_cast<DayNumber>(rng() % 9000));
    SetFieldText(note.MAINMEMO, "memo of note " + std::to_string(i));
    SetFieldText(note.DONE, i % 3 == 0 ? "Y" : "N");
    if (!file.Add().ok()) std::exit(1);
    if (i % 50000 == 49999) {
      if (!file.Commit().ok()) std::exit(1);
      if (!file.Begin(10).ok()) std::exit(1);
    }
  }
  if (!file.Commit().ok()) std::exit(1);
  if (!file.Close().ok()) std::exit(1);
  std::filesystem::rename(path + "-part.db", path + ".db");
  std::filesystem::remove(path + "-part.db.lck");
  return path;
}

void Process(benchmark::State& state) {
  const std::string path = NotesFile(static_cast<int>(state.range(0)));
  NoteRecord note;
  RecordFile file(SnotesLayout(), path + "\\!notes", reinterpret_cast<char*>(&note));
  if (!file.Open(open_mode::kReadWrite | open_mode::kDenyNone).ok()) std::exit(1);
  FileManager manager;
  manager.SetFile(&file);
  manager.SetFieldPrefix("SNO");
  RelationManager relation;
  relation.SetManager(&manager);
  NameTable names;
  AddRecordNames(names, SnotesLayout(), "SNO", reinterpret_cast<char*>(&note));
  Result<std::unique_ptr<Window>> window = BuildWindow("ReportProgress");
  if (!window.ok()) std::exit(1);
  KeyScale step;
  step.KeyScaleInit(KeyScaleUpper | KeyScaleDigits);
  std::int32_t progress = 0;
  RecordView view(file);
  std::int64_t rows = 0;
  for (auto _ : state) {
    RecordProcessor process;
    process.ProcessInit(view, relation, names, *window.value(), 3, note_field::kReminder, &step, &progress);
    process.SetValueCaseSensitive(false);
    process.ViewDefineOrder(snotes_key::kSnot);
    process.ViewSetFilter(kDoneItems);
    if (!process.ProcessReset().ok()) std::exit(1);
    view.SetReadAhead(500);
    while (process.ProcessNext() == Severity::None) ++rows;
    process.ProcessShutdown();
  }
  state.counters["notes_per_s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
  manager.SetFile(nullptr);
  if (!file.Close().ok()) std::exit(1);
}

void Sql(benchmark::State& state) {
  const std::string path = NotesFile(static_cast<int>(state.range(0))) + ".db";
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) std::exit(1);
  sqlite3_stmt* st = nullptr;
  const char* sql =
      "SELECT * FROM notes WHERE DONE = 'Y' "
      "ORDER BY REMINDER COLLATE NOCASE, REMINDERDATE, TOPIC COLLATE NOCASE, _id";
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) std::exit(1);
  std::int64_t rows = 0;
  for (auto _ : state) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
      ++rows;
    }
    sqlite3_reset(st);
  }
  state.counters["notes_per_s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

BENCHMARK(Process)->Name("Process/DoneItems")->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(Sql)->Name("Sql/DoneItems")->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillora

BENCHMARK_MAIN();
