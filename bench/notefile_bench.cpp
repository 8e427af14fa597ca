// Note file manager costs against the bare record store: adding a note
// through the notes file manager versus RecordFile::Add on the same handle,
// and a called procedure's open and close of a file its caller holds open
// (use record, saved buffer and position put back) versus re-reading the
// caller's record by row id, the least a restore of position can cost.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "frame/NoteFiles.h"
#include "frame/ThreadFiles.h"
#include "frame/ThreadManagers.h"
#include "framework/ErrorReporter.h"

namespace {

using namespace quillora;
namespace fs = std::filesystem;

// A temporary working folder with the notes file open through this thread's managers.
struct NotesBench {
  NotesBench() {
    std::string pattern = (fs::temp_directory_path() / "quillora-bench-XXXXXX").string();
    path = mkdtemp(pattern.data());
    previous = fs::current_path();
    fs::current_path(path);
    if (!AppErrorReporter().ErrorInit().ok()) std::exit(1);
    ThreadFileFixup();
    CreateFileManagers();
    AppErrorReporter().ErrorTrackProcedure("Main");
    RelateSnotes()->RelationOpen();
    for (int i = 0; i < 1000; ++i) Add(i);
  }
  ~NotesBench() {
    RelateSnotes()->RelationClose();
    AppErrorReporter().ErrorTrackProcedure();
    DestroyFileManagers();
    fs::current_path(previous);
    fs::remove_all(path);
  }
  static void Add(int i) {
    AccessSnotes()->FilePrimeRecord();
    SetFieldText(Snotes().record().TOPIC, "note " + std::to_string(i));
    AccessSnotes()->FileInsert();
  }
  fs::path path, previous;
};

void BM_InsertThroughManager(benchmark::State& state) {
  NotesBench bench;
  int i = 0;
  for (auto _ : state) NotesBench::Add(i++);
}
BENCHMARK(BM_InsertThroughManager);

void BM_InsertRawStore(benchmark::State& state) {
  NotesBench bench;
  int i = 0;
  for (auto _ : state) {
    ClearRecord(Snotes().record());
    SetFieldText(Snotes().record().TOPIC, "note " + std::to_string(i++));
    SetFieldText(Snotes().record().DONE, "N");
    benchmark::DoNotOptimize(Snotes().file().Add());
  }
}
BENCHMARK(BM_InsertRawStore);

void BM_CalledProcedureOpenClose(benchmark::State& state) {
  NotesBench bench;
  for (auto _ : state) {
    AppErrorReporter().ErrorTrackProcedure("UpdateSNotes");
    RelateSnotes()->RelationOpen();
    RelateSnotes()->RelationClose();
    AppErrorReporter().ErrorTrackProcedure();
  }
}
BENCHMARK(BM_CalledProcedureOpenClose);

void BM_RereadByRowId(benchmark::State& state) {
  NotesBench bench;
  const RowId id = *Snotes().file().CurrentRowId();
  for (auto _ : state) benchmark::DoNotOptimize(Snotes().file().GetAt(id));
}
BENCHMARK(BM_RereadByRowId);

}  // namespace

BENCHMARK_MAIN();
