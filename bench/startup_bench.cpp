// The program's start: from nothing to the main list's first fill, through
// the program's real start (ProgramMain running the main list on program
// threads) with the scripted display, on a notes file of 10 000 notes.
//   Startup/10000        the file as a previous run left it (the lists'
//                        own indexes made);
//   Startup_FirstRun/... a file whose lists' indexes are still to be made
//                        (the first start on a file written elsewhere).
// Each iteration ends when the program waits for the user with the list
// filled; the program is then closed (untimed). Files are made once in
// $QUILLORA_BENCH_DIR (default <temp>/quillora-bench) and reused.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "frame/NoteFiles.h"
#include "frame/NoteRecord.h"
#include "frame/ProgramMain.h"
#include "frame/ProgramThreads.h"
#include "platform/base/Clock.h"
#include "platform/base/Date.h"
#include "platform/base/Services.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/desktop/HelpViewer.h"
#include "support/doubles/FixedClock.h"
#include "support/doubles/RecordingPrinter.h"
#include "support/doubles/ScriptedDisplay.h"
#include "platform/event/WindowTimers.h"
#include "platform/report/Printer.h"
#include "platform/store/RecordFile.h"
#include "platform/thread/ProgramRuntime.h"
#include "windows/Main.h"
#include "windows/ProcedureModuleInit.h"

#include "BenchNotes.h"

namespace quillora {
namespace {

namespace fs = std::filesystem;
const DayNumber kToday = DayFromDate(2026, 6, 15);

using bench::BenchDir;

// A folder holding "QVX.db" with `rows` notes written straight into the
// file (no index beyond the keys' own), made once.
fs::path PristineFolder(int rows) {
  const fs::path folder = BenchDir() / ("startup-pristine-" + std::to_string(rows));
  if (fs::exists(folder / "QVX.db")) return folder;
  const fs::path part = BenchDir() / ("startup-pristine-" + std::to_string(rows) + ".part");
  fs::remove_all(part);
  fs::create_directories(part);
  NoteRecord note;
  RecordFile file(SnotesLayout(), (part / "QVX").string() + "\\!notes", reinterpret_cast<char*>(&note));
  if (!file.Create().ok() || !file.Open(open_mode::kReadWrite | open_mode::kDenyAll).ok()) std::exit(1);
  std::mt19937 rng(11);
  static const char* words[] = {"lunch", "call", "invoice", "garden", "meeting", "book", "car", "doctor",
                                "tax", "party", "school", "repair", "trip", "bank", "gift", "plan"};
  if (!file.Begin(10).ok()) std::exit(1);
  for (int i = 0; i < rows; ++i) {
    ClearRecord(note);
    SetFieldText(note.TOPIC, std::string(words[rng() % 16]) + " " + words[rng() % 16] + " " + std::to_string(i));
    SetFieldText(note.REMINDER, "N");
    note.NOTEDATE = StorageFromDay(kToday - 1 - static_cast<DayNumber>(rng() % 5000));
    if (rng() % 10 < 4) note.REMINDERDATE = StorageFromDay(kToday - 4000 + static_cast<DayNumber>(rng() % 4400));
    SetFieldText(note.DONE, rng() % 10 < 3 ? "Y" : "N");
    SetFieldText(note.MAINMEMO, "memo of note " + std::to_string(i));
    if (!file.Add().ok()) std::exit(1);
  }
  if (!file.Commit().ok()) std::exit(1);
  if (!file.Close().ok()) std::exit(1);
  fs::remove(part / "QVX.db.lck");
  fs::rename(part, folder);
  return folder;
}

// The folder the program runs in: a copy of the pristine one.
fs::path RunFolder(int rows, bool fresh) {
  const fs::path folder = BenchDir() / ("startup-run-" + std::to_string(rows));
  if (fresh || !fs::exists(folder / "QVX.db")) {
    fs::remove_all(folder);
    fs::copy(PristineFolder(rows), folder, fs::copy_options::recursive);
  }
  return folder;
}

// What the program runs with besides the scripted display: a fixed today,
// recording desktop services, manual timers; its settings in a folder of its own.
struct Surroundings {
  ScriptedDisplay display;
  ProgramThreads threads;
  FixedClock clock{kToday};
  RecordingShell shell;
  RecordingClipboard clipboard;
  RecordingHelpViewer help;
  RecordingPrinter printer;
  WindowTimers timers{WindowTimers::TickSource::Manual};
  Surroundings() {
    const std::string config = (BenchDir() / "startup-config").string();
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    SetThreadLifecycle(&threads);
    InstallServices({.display = &display,
                     .clock = &clock,
                     .helpViewer = &help,
                     .windowTimers = &timers,
                     .printer = &printer,
                     .shell = &shell,
                     .clipboard = &clipboard});
    ProcedureModuleInits();
  }
};

Surroundings& World() {
  static Surroundings* world = new Surroundings;  // kept to the end of the process
  return *world;
}

// Starts the program in `folder` and returns the time until it waits for
// the user with the main list filled; closes it again (untimed).
double StartToFirstFill(const fs::path& folder, benchmark::State& state) {
  Surroundings& w = World();
  if (chdir(folder.c_str()) != 0) state.SkipWithError("no run folder");
  SetProgramParameters({});
  const auto start = std::chrono::steady_clock::now();
  if (!StartProgram([] { ProgramMain(Main); }, [](int) {})) state.SkipWithError("the program did not start");
  if (!ScriptedDisplay::WaitUntilIdle(std::chrono::seconds(60))) state.SkipWithError("the program did not settle");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const int win = w.display.WindowTitled("Quillora");
  if (win == 0 || w.display.Rows(win, "?BROWSE:1").empty()) state.SkipWithError("the main list is not filled");
  w.display.Press(win, "?CLOSE");
  if (!WaitUntilProgramEnded(std::chrono::seconds(30))) {
    std::fprintf(stderr, "the program did not end\n");
    std::exit(1);
  }
  return seconds;
}

void PeakRss(benchmark::State& state) {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  state.counters["peak_rss_mb"] = static_cast<double>(u.ru_maxrss) / 1024.0;
}

void Startup(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const fs::path folder = RunFolder(rows, /*fresh=*/true);
  StartToFirstFill(folder, state);  // the lists' indexes made once
  for (auto _ : state) state.SetIterationTime(StartToFirstFill(folder, state));
  PeakRss(state);
}

void Startup_FirstRun(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const fs::path folder = RunFolder(rows, /*fresh=*/true);  // copying is not timed: manual time
    state.SetIterationTime(StartToFirstFill(folder, state));
  }
  PeakRss(state);
}

BENCHMARK(Startup)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(Startup_FirstRun)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace quillora

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);  // reports draw their pages with Qt
  QApplication::setQuitOnLastWindowClosed(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
