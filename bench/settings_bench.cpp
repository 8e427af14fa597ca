// Settings store costs: saving and restoring one window's geometry, loading
// a saved query and remembering the query just run, on a settings file of
// typical size. The reference is the bare cost the store cannot avoid per
// write: writing the same file text to a temporary file, flushing it and
// renaming it over the old one.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/QueryByExample.h"
#include "framework/SettingsStore.h"

namespace {

using namespace quillora;
namespace fs = std::filesystem;

struct BenchFolder {
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "quillora-bench-XXXXXX").string();
    path = mkdtemp(pattern.data());
    setenv("XDG_CONFIG_HOME", path.c_str(), 1);
    store.SettingsInit("QVX3.INI", 0, 0);
    for (const char* section : {"Main", "UpdateSNotes", "BrowseARC", "UpdateSNotes1", "about", "printnote",
                                "printnote1", "MultiNote", "QBE-Main", "_PreviewWindow_"})
      store.SettingsSaveWindow(section, {false, false, 10, 20, 300, 200, true});
    std::vector<SettingsRecord> query;
    for (int i = 0; i < 8; ++i) query.push_back({"UPPER(SNO:FIELD" + std::to_string(i) + ")", "", "^abc", ""});
    for (int q = 0; q < 10; ++q)
      store.SettingsUpdateQueue("Query", SettingsStore::SettingsSectorName("Main", "q" + std::to_string(q), "Query"),
                                query);
  }
  ~BenchFolder() { fs::remove_all(path); }
  fs::path path;
  SettingsStore store;
};

void BM_SaveWindow(benchmark::State& state) {
  BenchFolder folder;
  int x = 0;
  for (auto _ : state) folder.store.SettingsSaveWindow("Main", {false, false, ++x, 20, 300, 200, true});
}
BENCHMARK(BM_SaveWindow);

void BM_RestoreWindow(benchmark::State& state) {
  BenchFolder folder;
  for (auto _ : state) {
    WindowPlacement window;
    window.resizable = true;
    benchmark::DoNotOptimize(folder.store.SettingsRestoreWindow("Main", window));
  }
}
BENCHMARK(BM_RestoreWindow);

void BM_LoadSavedQuery(benchmark::State& state) {
  BenchFolder folder;
  for (auto _ : state) {
    std::vector<SettingsRecord> records;
    folder.store.SettingsFetchQueue("Query", "Main$q5$$Query", 4, records);
    benchmark::DoNotOptimize(records);
  }
}
BENCHMARK(BM_LoadSavedQuery);

// The query just run remembered as "tsMRU", as the list does once it has
// shown the rows of a query the dialog's OK gave it: the main list's three
// Find By items, a query unlike the one remembered before, so that every
// round writes the file as a new query does (the rounds take turns between
// two queries).
void BM_SaveLastQuery(benchmark::State& state) {
  BenchFolder folder;
  QueryByExample query;
  query.QueryInit(nullptr, &folder.store, nullptr, "Main");
  query.QueryDefineField("UPPER(sno:MAINMEMO)", "3: Memo Body", "@s60", true);
  query.QueryDefineField("UPPER(sno:NOTEDATE)", "2: Note Date", "@D1B", true);
  query.QueryDefineField("UPPER(sno:TOPIC)", "1: Topic", "@s60", true);
  const std::vector<QueryCriterion> queries[] = {{{"1: Topic", "=", "KALO MISHI", ""}},
                                                 {{"2: Note Date", ">=", "81000", ""}, {"2: Note Date", "<=", "81001", ""}}};
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    query.QuerySetCriteria(queries[round++ % 2]);
    state.ResumeTiming();
    query.QuerySave(kLastQueryName);
  }
}
BENCHMARK(BM_SaveLastQuery);

// Reference: one durable replace of the same file, as raw system calls.
void BM_RawDurableReplace(benchmark::State& state) {
  BenchFolder folder;
  fs::path file = folder.path / "quillora" / "QVX3.INI";
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string bytes = text.str();
  fs::path temp = folder.path / "quillora" / "raw.tmp";
  for (auto _ : state) {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::fsync(fd);
    ::close(fd);
    std::rename(temp.c_str(), file.c_str());
  }
}
BENCHMARK(BM_RawDurableReplace);

}  // namespace

BENCHMARK_MAIN();
