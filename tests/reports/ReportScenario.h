#pragma once
// Runs a report procedure on thread 1 of a program, as the main list or the
// archive list would call it, with a scripted display, window timers that
// move only when the test ticks them, a fixed or stepping clock, a recording
// wait cursor and a printer that writes PDF files the test reads back.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "frame/NoteFiles.h"
#include "frame/NoteRecord.h"
#include "frame/ProgramThreads.h"
#include "frame/ThreadFiles.h"
#include "frame/ThreadManagers.h"
#include "framework/ErrorReporter.h"
#include "framework/WaitCursor.h"
#include "framework/WindowController.h"
#include "framework/WindowScenario.h"
#include "platform/base/Clock.h"
#include "platform/base/Date.h"
#include "platform/event/WindowTimers.h"
#include "platform/report/Printer.h"
#include "platform/report/ReportTestSupport.h"
#include "platform/thread/ThreadContext.h"
#include "support/CodePrinters.h"
#include "support/TempDir.h"
#include "support/doubles/RecordingPrinter.h"

namespace quillora::testing {

struct TestNote {
  std::string topic;
  std::string flag = "N";  // the archive flag REMINDER
  DayNumber reminder = kNoDate;
  std::string memo;
  std::string done = "N";
  DayNumber noteDate = DayFromDate(2009, 1, 2);
};

inline void FillNote(NoteRecord& record, const TestNote& n) {
  ClearRecord(record);
  SetFieldText(record.TOPIC, n.topic);
  SetFieldText(record.REMINDER, n.flag);
  record.NOTEDATE = StorageFromDay(n.noteDate);
  record.REMINDERDATE = StorageFromDay(n.reminder);
  SetFieldText(record.MAINMEMO, n.memo);
  SetFieldText(record.DONE, n.done);
}

// A clock whose time of day the test (or a record hook) moves on.
class SteppingClock : public Clock {
 public:
  DayNumber Today() const override { return DayFromDate(2009, 3, 17); }
  int TimeOfDay() const override { return time_.load(); }
  void Advance(int hundredths) { time_ += hundredths; }

 private:
  std::atomic<int> time_{12 * 360000};
};

// The wait cursor's changes, in order (true: the wait cursor shown).
inline std::mutex gCursorMutex;
inline std::vector<bool> gCursorChanges;  // guarded by gCursorMutex
inline void RecordCursor(bool busy) {
  std::lock_guard<std::mutex> lock(gCursorMutex);
  gCursorChanges.push_back(busy);
}

class ReportScenario : public WindowScenario {
 protected:
  void SetUp() override {
    ReportTestApplication();
    WindowScenario::SetUp();
    ASSERT_TRUE(AppErrorReporter().ErrorInit().ok());
    SetThreadLifecycle(&threads);
    services.Install({.clock = &clock, .windowTimers = &timers, .printer = &printer});
    printer.ChooseOnSetup(PrinterChoice{"", pdf});
    printer.Setup({});
    {
      std::lock_guard<std::mutex> lock(gCursorMutex);
      gCursorChanges.clear();
    }
    SetWaitCursorHook(&RecordCursor);
  }
  void TearDown() override {
    WindowScenario::TearDown();
    SetWaitCursorHook(nullptr);
    SetThreadLifecycle(nullptr);
  }

  // Starts thread 1: the notes (and the archived notes) are stored, note
  // `highlighted` of `notes` (or archived note, with `archive`) is read into
  // the buffer as a list would, and the report's `core` serves `request`.
  void StartReport(std::function<Response(Request)> core, const std::vector<TestNote>& notes,
                   Request request = Request::None, int highlighted = -1, bool archive = false,
                   const std::vector<TestNote>& archived = {}) {
    Start([=, this] {
      CreateFileManagers();
      RelateSnotes()->RelationOpen();
      RelateArchive()->RelationOpen();
      for (const TestNote& n : notes) {
        FillNote(Snotes().record(), n);
        ASSERT_EQ(AccessSnotes()->FileInsert(), Severity::None);
      }
      for (const TestNote& n : archived) {
        FillNote(Archive().record(), n);
        ASSERT_EQ(AccessArchive()->FileInsert(), Severity::None);
      }
      if (highlighted >= 0) {
        const std::vector<TestNote>& from = archive ? archived : notes;
        FillNote(archive ? Archive().record() : Snotes().record(), from[static_cast<std::size_t>(highlighted)]);
      }
      if (beforeRun) beforeRun();
      response = core(request);
      if (afterRun) afterRun();
      RelateArchive()->RelationClose();
      RelateSnotes()->RelationClose();
    });
  }

  // Ticks the window timers until the preview opens or the program ends;
  // the preview's window id, or 0.
  int TickUntilPreview(int maxTicks = 2000) {
    for (int i = 0; i < maxTicks; ++i) {
      if (int w = display.WindowTitled("Report Preview")) return w;
      if (WaitUntilProgramEnded(std::chrono::milliseconds(0))) return 0;
      if (!display.Messages().empty() && display.WaitingMessage()) return 0;
      timers.Advance(10);
      if (!ScriptedDisplay::WaitUntilIdle()) return 0;
    }
    return 0;
  }

  // Whether any window titled `title` was ever shown (open or closed since).
  bool EverShown(const std::string& title) const {
    for (int id = 1; id < 5000; ++id)
      if (auto view = display.View(id); view && view->window.title == title) return true;
    return false;
  }

  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (const auto& m : display.Messages()) out.push_back(m.request.caption);
    return out;
  }

  std::vector<bool> CursorChanges() const {
    std::lock_guard<std::mutex> lock(gCursorMutex);
    return gCursorChanges;
  }

  std::string PrintedText() const { return PdfText(pdf); }
  bool Printed() const { return std::filesystem::exists(pdf); }

  ScopedWorkingDir workDir;
  ProgramThreads threads;
  SteppingClock clock;
  WindowTimers timers{WindowTimers::TickSource::Manual};
  RecordingPrinter printer;
  std::string pdf = dir.File("printout.pdf");
  std::atomic<Response> response{Response::None};
  std::function<void()> beforeRun;
  std::function<void()> afterRun;
};

}  // namespace quillora::testing
