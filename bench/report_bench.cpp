// Report printing speed: pages per second for a 10 000-note multi-note
// report (header, detail and footer bands on every page, each note's memo
// wrapped in a growing text), laid out and written to page files; and the
// same pages sent on to a PDF file. Peak memory (VmHWM) is reported with
// each run: the pages live on disk, so it stays flat however many there are;
// so is the temporary space the page files take, per page and per note.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPicture>
#include <chrono>
#include <memory>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <sys/stat.h>

#include "platform/report/PageQueue.h"
#include "platform/report/Printer.h"
#include "platform/report/Report.h"
#include "platform/ui/UseBinding.h"

namespace quillora {
namespace {

// Peak resident memory of the process so far, in KiB.
double PeakRssKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6);
  return 0;
}

// The files directly in `folder`: the bytes they take on disk (allocated
// blocks, as a full disk counts them) and the bytes they hold.
struct FolderSize {
  std::uintmax_t allocated = 0;
  std::uintmax_t content = 0;
};
FolderSize SizeOf(const std::string& folder) {
  FolderSize size;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    struct stat st {};
    if (::stat(entry.path().c_str(), &st) != 0) continue;
    size.allocated += static_cast<std::uintmax_t>(st.st_blocks) * 512;
    size.content += static_cast<std::uintmax_t>(st.st_size);
  }
  return size;
}

struct Note {
  std::string topic, done, noteDate, reminderDate, memo;
};

Note NoteNumber(int i) {
  Note n;
  n.topic = "Note topic number " + std::to_string(i);
  n.done = i % 3 == 0 ? "Y" : "N";
  n.noteDate = std::to_string(80000 + i % 400);
  n.reminderDate = i % 2 ? std::to_string(80100 + i % 50) : "0";
  // Memos of one to six lines.
  int words = 10 + (i % 6) * 14;
  for (int w = 0; w < words; ++w) n.memo += "word" + std::to_string((i + w) % 97) + " ";
  return n;
}

void PrintNotes(Report& report, PageQueue& queue, int notes, Note& current) {
  report.Open(queue);
  for (int i = 1; i <= notes; ++i) {
    current = NoteNumber(i);
    if (!report.PrintBand(1).ok()) std::exit(1);
  }
  if (!report.Close().ok()) std::exit(1);
}

void BindNote(Report& report, Note& n) {
  report.Bind("SNO:TOPIC", BindText(&n.topic));
  report.Bind("SNO:DONE", BindText(&n.done));
  report.Bind("SNO:NOTEDATE", BindText(&n.noteDate));
  report.Bind("SNO:REMINDERDATE", BindText(&n.reminderDate));
  report.Bind("SNO:MAINMEMO", BindText(&n.memo));
}

void BM_MultiNotePages(benchmark::State& state) {
  const int notes = static_cast<int>(state.range(0));
  Result<ReportDescription> d = LoadReportDescription("MultiNote");
  if (!d.ok()) {
    state.SkipWithError(d.status().text().c_str());
    return;
  }
  std::int64_t pages = 0;
  FolderSize temp;
  for (auto _ : state) {
    Report report(d.value());
    Note current;
    BindNote(report, current);
    PageQueue queue;
    PrintNotes(report, queue, notes, current);
    pages += queue.Count();
    state.PauseTiming();
    FolderSize run = SizeOf(queue.Folder());
    temp.allocated += run.allocated;
    temp.content += run.content;
    queue.Clear();
    state.ResumeTiming();
  }
  state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
  state.counters["pages_per_run"] = static_cast<double>(pages) / static_cast<double>(state.iterations());
  // The temporary space the run's page files take on disk, per page and per
  // note printed, and what a page file holds.
  const double notesPrinted = static_cast<double>(notes) * static_cast<double>(state.iterations());
  state.counters["temp_bytes_per_page"] = static_cast<double>(temp.allocated) / static_cast<double>(pages);
  state.counters["temp_bytes_per_note"] = static_cast<double>(temp.allocated) / notesPrinted;
  state.counters["page_file_bytes"] = static_cast<double>(temp.content) / static_cast<double>(pages);
  state.counters["peak_rss_MiB"] = PeakRssKiB() / 1024.0;
}
BENCHMARK(BM_MultiNotePages)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_MultiNoteToPdf(benchmark::State& state) {
  const int notes = static_cast<int>(state.range(0));
  Result<ReportDescription> d = LoadReportDescription("MultiNote");
  if (!d.ok()) {
    state.SkipWithError(d.status().text().c_str());
    return;
  }
  Report report(d.value());
  Note current;
  BindNote(report, current);
  PageQueue queue;
  PrintNotes(report, queue, notes, current);
  std::string pdf = (std::filesystem::temp_directory_path() / "quillora-report-bench.pdf").string();
  for (auto _ : state) {
    Result<PrintOutcome> outcome = PrintPagesToPdf(queue, pdf, "bench");
    if (!outcome.ok()) state.SkipWithError(outcome.status().text().c_str());
  }
  std::remove(pdf.c_str());
  state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(queue.Count()) * state.iterations(),
                                                     benchmark::Counter::kIsRate);
  state.counters["peak_rss_MiB"] = PeakRssKiB() / 1024.0;
}
BENCHMARK(BM_MultiNoteToPdf)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The end of a run of many pages: deleting its page files (files per second,
// with the queue's own destruction), and how long DiscardPages keeps the
// caller (the window thread that ends the run).
void BM_PageFilesRemoved(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const bool discard = state.range(1) != 0;
  QPicture page;
  {
    QPainter painter(&page);
    painter.drawText(100, 100, QStringLiteral("a page of its own"));
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto queue = std::make_unique<PageQueue>();
    for (int i = 0; i < pages; ++i)
      if (!queue->Append(page).ok()) std::exit(1);
    const std::string folder = queue->Folder();
    state.ResumeTiming();
    if (discard)
      DiscardPages(std::move(queue));
    else
      queue.reset();
    state.PauseTiming();
    while (std::filesystem::exists(folder)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    state.ResumeTiming();
  }
  state.counters["files_per_s"] = benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PageFilesRemoved)->Args({20000, 0})->Args({20000, 1})->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace quillora

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
