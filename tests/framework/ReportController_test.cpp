#include "framework/ReportController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <memory>
#include <vector>

#include "framework/ItemsFile.h"
#include "framework/KeyScale.h"
#include "framework/PagePreview.h"
#include "framework/RecordNames.h"
#include "framework/RecordProcessor.h"
#include "framework/WaitCursor.h"
#include "framework/WindowScenario.h"
#include "support/CodePrinters.h"
#include "support/TempDir.h"
#include "platform/base/Clock.h"
#include "platform/event/WindowTimers.h"
#include "platform/expr/NameTable.h"
#include "platform/report/Report.h"
#include "platform/report/ReportTestSupport.h"
#include "platform/store/RecordView.h"
#include "platform/display/MessageBox.h"
#include "platform/ui/WindowBuilder.h"

namespace quillora {
namespace {

using testing_support::Items;
using testing_support::kByName;
using testing_support::kName;

// A clock that the records move on: each record printed takes the time the test gives it.
class StepClock : public Clock {
 public:
  DayNumber Today() const override { return DayFromDate(2009, 3, 17); }
  int TimeOfDay() const override { return time.load() % kHundredthsPerDay; }
  std::atomic<int> time{23 * 360000};
};

constexpr const char* kItemReport = R"(report
  body 1000 1000 6000 9000
band detail "?DETAIL"
  at 0 0 6000 200
control varstring "?ITM:NAME"
  at 0 0 3000 170
  use ITM:NAME
)";

struct RunPlan {
  int startPerCycle = 1;
  std::vector<int> recordTimes;  // hundredths each printed record takes, in order (then the last again)
  int records = 40;
  std::vector<std::string> names;  // when set, the records' names (else all "Item")
  std::uint16_t deferWindow = 0;
  bool waitCursor = false;
  std::string filter;  // the process's filter, when set
  // Run on the report's thread: as the first record is looked for, and as
  // the record with this number (1-based) is printed.
  std::function<void()> atFirstRead;
  int atRecord = 0;
  std::function<void()> atThatRecord;
};

// What the program thread saw, read by the test once the thread waits.
struct Seen {
  std::atomic<int> printed{0};
  std::atomic<int> printedInFirstTimer{-1};
  std::atomic<int> perCycleAfterFirstTimer{-1};
  std::atomic<Response> response{Response::None};
  std::atomic<int> highestPercent{0};
  std::atomic<int> lowestPercent{1000};
};

class ItemProcess : public RecordProcessor {
 public:
  ItemProcess(Report& report, StepClock& clock, const RunPlan& run, Seen& seen)
      : report_(report), clock_(clock), run_(run), seen_(seen) {}
  Status ProcessReset() override {
    Status reset = RecordProcessor::ProcessReset();
    if (run_.atFirstRead) run_.atFirstRead();
    return reset;
  }
  Severity ProcessOnRecord() override {
    int n = seen_.printed++;
    if (run_.atThatRecord && n + 1 == run_.atRecord) run_.atThatRecord();
    const std::vector<int>& t = run_.recordTimes;
    if (!t.empty()) clock_.time += t[std::min<std::size_t>(static_cast<std::size_t>(n), t.size() - 1)];
    EXPECT_TRUE(report_.PrintBand(1).ok());
    return RecordProcessor::ProcessOnRecord();
  }
  void ProcessShowPercent() override {
    RecordProcessor::ProcessShowPercent();
    seen_.highestPercent = std::max(seen_.highestPercent.load(), ProgressPercent());
    seen_.lowestPercent = std::min(seen_.lowestPercent.load(), ProgressPercent());
  }

 private:
  Report& report_;
  StepClock& clock_;
  const RunPlan& run_;
  Seen& seen_;
};

class ItemReport : public ReportController {
 public:
  ItemReport(Window& w, Items& items, RecordView& view, NameTable& names, Report& report, PagePreview& preview,
             ItemProcess& process, const RunPlan& run, Seen& seen)
      : ReportController(w), items_(items), view_(view), names_(names), report_(report), preview_(preview),
        process_(process), run_(run), seen_(seen) {}

  Severity WindowInit() override {
    if (Severity r = InitBegin("ItemReport", 1); r != Severity::None) return r;
    items_.relate.RelationOpen();
    SetFilesOpened(true);
    InitOpen(false);
    window().SetTimer(10);
    window().Bind(1, BindNumber(&progress_));
    step_.KeyScaleInit(KeyScaleUpper | KeyScaleDigits);
    process_.ProcessInit(view_, items_.relate, names_, window(), 3, kName, &step_, &progress_);
    process_.SetValueCaseSensitive(false);
    process_.ViewDefineOrder(kByName);
    if (!run_.filter.empty()) process_.ViewSetFilter(run_.filter);
    WindowAddButtonAction(4, Response::Cancelled);
    ReportInit(process_, report_, &preview_);
    SetRecordsPerCycle(run_.startPerCycle);
    DeferProgressWindow(run_.deferWindow);
    SetWaitCursorWhileHidden(run_.waitCursor);
    return Severity::None;
  }
  Severity WindowOnWindowEvent() override {
    Severity r = ReportController::WindowOnWindowEvent();
    if (CurrentEvent().code == EventCode::Timer && seen_.perCycleAfterFirstTimer < 0) {
      seen_.perCycleAfterFirstTimer = RecordsPerCycle();
      seen_.printedInFirstTimer = seen_.printed.load();
    }
    return r;
  }
  Severity WindowShutdown() override {
    if (Severity r = ReportController::WindowShutdown(); r != Severity::None) return r;
    items_.relate.RelationClose();
    ShutdownEnd();
    return Severity::None;
  }

 private:
  Items& items_;
  RecordView& view_;
  NameTable& names_;
  Report& report_;
  PagePreview& preview_;
  ItemProcess& process_;
  const RunPlan& run_;
  Seen& seen_;
  KeyScale step_;
  std::int32_t progress_ = 0;
};

class ReportControllerTest : public testing::WindowScenario {
 protected:
  void SetUp() override {
    testing::ReportTestApplication();
    WindowScenario::SetUp();
    ASSERT_TRUE(AppErrorReporter().ErrorInit().ok());
    services.Install({.clock = &clock, .windowTimers = &timers});
  }

  void StartRun(const RunPlan& run) {
    run_ = run;
    Start([this] {
      Items items("items" + std::to_string(++serial_) + ".db");
      items.relate.RelationOpen();
      for (int i = 0; i < run_.records; ++i) {
        std::string name = run_.names.empty() ? "Item" : run_.names[static_cast<std::size_t>(i) % run_.names.size()];
        ASSERT_EQ(items.Add(name, std::to_string(i)), Severity::None);
      }
      RecordView view(items.file);
      NameTable names;
      AddRecordNames(names, testing_support::ItemsLayout(), "ITM", items.buffer.data());
      Result<ReportDescription> description = ParseReportDescription(kItemReport, "items");
      ASSERT_TRUE(description.ok()) << description.status().text();
      Report report(description.value());
      report.Bind("ITM:NAME", BindField(items.buffer.data(), 20));
      Result<std::unique_ptr<Window>> window = BuildWindow("ReportProgress");
      ASSERT_TRUE(window.ok());
      PagePreview preview;
      ItemProcess process(report, clock, run_, seen);
      {
        ItemReport controller(*window.value(), items, view, names, report, preview, process, run_, seen);
        seen.response = controller.WindowRun(Request::None);
      }
      window.value()->Close();
      items.relate.RelationClose();
    });
  }

  // One timer tick of the progress window, then the program thread waits again.
  void Tick() {
    timers.Advance(10);
    Idle();
  }

  std::string Captions() const {
    std::string out;
    for (const auto& m : display.Messages()) out += m.request.caption + ": " + m.request.text + "\n";
    return out;
  }

  testing::ScopedWorkingDir workDir;
  StepClock clock;
  WindowTimers timers{WindowTimers::TickSource::Manual};
  RunPlan run_;
  Seen seen;
  int serial_ = 0;
};

TEST_F(ReportControllerTest, RecordsPerCycleFollowTheTimeACycleTakes) {
  struct Case {
    const char* what;
    int startPerCycle;
    std::vector<int> recordTimes;
    int printedInFirstEvent;
    int perCycleAfter;
    int startTime = 12 * 360000;
  };
  const Case cases[] = {
      // 30 of a slice of 100: doubled to 2, and a second cycle in the same
      // event takes one more record (60 in all: doubled again, no third cycle).
      {"fast cycle doubles and repeats", 1, {30}, 2, 4},
      {"a cycle of 160 with 3 per cycle halves to 1", 3, {53, 53, 54}, 3, 1},
      {"one record per cycle is never halved", 1, {200}, 1, 1},
      {"between 0.8 and 1.5 slices nothing changes", 2, {50}, 2, 2},
      {"a cycle of 160 with 4 per cycle halves to 2", 4, {40}, 4, 2},
      // The time of day starts again at midnight; the cycle still took 200.
      {"a slow cycle across midnight stays slow", 1, {200}, 1, 1, kHundredthsPerDay - 50},
      {"a fast cycle across midnight doubles", 1, {30}, 2, 4, kHundredthsPerDay - 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen.printed = 0;
    seen.printedInFirstTimer = -1;
    seen.perCycleAfterFirstTimer = -1;
    clock.time = c.startTime;
    StartRun(RunPlan{c.startPerCycle, c.recordTimes});
    int w = display.WindowTitled("Progress...");
    ASSERT_NE(w, 0) << Captions();
    EXPECT_EQ(seen.printed, 0) << "nothing is printed before the first timer event";
    Tick();
    EXPECT_EQ(seen.printedInFirstTimer, c.printedInFirstEvent);
    EXPECT_EQ(seen.perCycleAfterFirstTimer, c.perCycleAfter);
    ASSERT_TRUE(display.Press(w, "?PROGRESS:CANCEL"));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(seen.response, Response::Cancelled);
  }
}

TEST_F(ReportControllerTest, PercentStaysOneWhenTheFirstAndLastValuesAreEqual) {
  StartRun(RunPlan{1, {}, 12});
  int w = display.WindowTitled("Progress...");
  ASSERT_NE(w, 0);
  EXPECT_EQ(display.Text(w, "?PROGRESS:PCTTEXT"), "1% Complete");
  int preview = 0;
  for (int i = 0; i < 50 && !(preview = display.WindowTitled("Report Preview")); ++i) Tick();
  ASSERT_NE(preview, 0);
  EXPECT_EQ(seen.lowestPercent, 1);
  EXPECT_EQ(seen.highestPercent, 1);
  ASSERT_TRUE(display.Press(preview, "?EXIT"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(seen.response, Response::Completed);
  EXPECT_EQ(seen.printed, 12);
}

TEST_F(ReportControllerTest, PercentRisesThroughTheOrderFromAtLeastOneToAtMostAHundred) {
  StartRun(RunPlan{1, {}, 26, {"ALPHA", "BRAVO", "MIKE", "ZULU"}});
  int w = display.WindowTitled("Progress...");
  ASSERT_NE(w, 0);
  EXPECT_EQ(display.Text(w, "?PROGRESS:PCTTEXT"), "1% Complete");
  int preview = 0;
  for (int i = 0; i < 50 && !(preview = display.WindowTitled("Report Preview")); ++i) Tick();
  ASSERT_NE(preview, 0);
  EXPECT_GE(seen.lowestPercent, 1);
  EXPECT_GT(seen.highestPercent, 90);
  EXPECT_LE(seen.highestPercent, 100);
  auto view = display.View(w);
  ASSERT_TRUE(view.has_value());
  EXPECT_FALSE(display.IsOpen(w)) << "the progress window is hidden before the preview opens";
  ASSERT_TRUE(display.Press(preview, "?EXIT"));
  ASSERT_TRUE(Ended());
}

TEST_F(ReportControllerTest, ARecordThatCannotBeReadEndsTheRunCancelledWithAMessageAndNoPreview) {
  StartRun(RunPlan{1, {200}, 10});
  int w = display.WindowTitled("Progress...");
  ASSERT_NE(w, 0);
  Tick();
  EXPECT_EQ(seen.printed, 1);
  ASSERT_TRUE(testing_support::ExecSql(workDir.path().string() + "/items" + std::to_string(serial_) + ".db",
                                       "DROP TABLE items"));
  display.AnswerNextMessage(Button::Ok);
  Tick();
  ASSERT_TRUE(Ended());
  std::string shown = Captions();
  EXPECT_EQ(shown.rfind("Record Retrieval Error: Error: (", 0), 0u) << shown;
  EXPECT_NE(shown.find("from the items" + std::to_string(serial_) + ".db file."), std::string::npos) << shown;
  EXPECT_EQ(seen.response, Response::Cancelled);
  EXPECT_EQ(display.WindowTitled("Report Preview"), 0);
}

// Cancel is seen wherever the run is: while the view looks through the
// whole file for a first record that the filter passes (no "No Records"
// afterwards), and in the middle of a cycle that would take every record.
TEST_F(ReportControllerTest, CancelStopsTheRunWhileTheFirstRecordIsLookedForAndWithinACycle) {
  auto pressCancel = [this] { ASSERT_TRUE(display.Press(display.WindowTitled("Progress..."), "?PROGRESS:CANCEL")); };
  struct Case {
    const char* what;
    std::string filter;
    bool atFirstRead;
    int printedAtMost;
  };
  const Case cases[] = {
      {"a filter no record passes, Cancel as the first record is looked for",
       "SUB(ITM:NAME, 1, 4) = 'none'", true, 0},
      {"every record passes, Cancel as the fifth is printed", "", false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen.printed = 0;
    display.ClearMessages();
    RunPlan plan{1, {}, 300};
    plan.filter = c.filter;
    if (c.atFirstRead) {
      plan.atFirstRead = pressCancel;
    } else {
      plan.atRecord = 5;
      plan.atThatRecord = pressCancel;
    }
    display.AnswerNextMessage(Button::Ok);  // were "No Records" shown
    StartRun(plan);
    Tick();
    if (int preview = display.WindowTitled("Report Preview")) {
      ADD_FAILURE() << "the run went on to its preview";
      display.Press(preview, "?EXIT");
    }
    ASSERT_TRUE(Ended());
    EXPECT_EQ(seen.response, Response::Cancelled);
    EXPECT_LE(seen.printed, c.printedAtMost);
    EXPECT_EQ(Captions(), "") << "no message for a run the user stopped";
  }
}

std::mutex gCursorMutex;
std::vector<bool> gCursor;  // guarded by gCursorMutex
void RecordCursor(bool busy) {
  std::lock_guard<std::mutex> lock(gCursorMutex);
  gCursor.push_back(busy);
}

TEST_F(ReportControllerTest, ADeferredWindowRunsHiddenWithTheWaitCursorUntilItsTimeIsUp) {
  {
    std::lock_guard<std::mutex> lock(gCursorMutex);
    gCursor.clear();
  }
  SetWaitCursorHook(&RecordCursor);
  RunPlan plan{1, {110}, 40};
  plan.deferWindow = 1;
  plan.waitCursor = true;
  StartRun(plan);
  EXPECT_EQ(display.WindowTitled("Progress..."), 0);
  EXPECT_EQ(seen.printed, 0);
  Tick();  // one record of 110 hundredths: the second event finds the second gone
  EXPECT_EQ(display.WindowTitled("Progress..."), 0);
  EXPECT_EQ(seen.printed, 1) << "the hidden window's timer drives the run";
  Tick();
  int w = display.WindowTitled("Progress...");
  ASSERT_NE(w, 0);
  {
    std::lock_guard<std::mutex> lock(gCursorMutex);
    EXPECT_EQ(gCursor, (std::vector<bool>{true, false})) << "the normal cursor comes back with the window";
  }
  ASSERT_TRUE(display.Press(w, "?PROGRESS:CANCEL"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(seen.response, Response::Cancelled);
  SetWaitCursorHook(nullptr);
}

}  // namespace
}  // namespace quillora
