#pragma once
// What the program's three reports (printnote, printnote1, MultiNote) share:
// the procedure body that builds a run's objects and runs its controller,
// the common set-up and shut-down of the controller, and the printing of the
// detail band for each record. Each report gives its own values in a
// NoteReportSettings. Belongs to the thread that runs the report.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "frame/ProcedureThreadEnds.h"
#include "framework/KeyScale.h"
#include "framework/PagePreview.h"
#include "framework/RecordProcessor.h"
#include "framework/ReportController.h"
#include "platform/expr/NameTable.h"
#include "platform/report/Report.h"
#include "platform/store/RecordView.h"
#include "platform/thread/ThreadContext.h"

namespace quillora {

class FileStructure;
class RelationManager;

// The progress window's controls (resources/windows/ReportProgress.win).
namespace progress_control {
inline constexpr int kThermometer = 1;
inline constexpr int kUserString = 2;
inline constexpr int kPercentText = 3;
inline constexpr int kCancel = 4;
}  // namespace progress_control

// The timer of the progress window while a run goes on, in hundredths.
inline constexpr int kReportTimer = 10;
// The character classes of the reports' step object: digits and upper-case letters.
inline constexpr std::uint8_t kReportStepClasses = KeyScaleUpper | KeyScaleDigits;
// Seconds a process request keeps the progress window hidden: for good.
inline constexpr std::uint16_t kHiddenForGood = 65535;

struct NoteReportSettings {
  const char* procedure;         // error reporter name and settings section ("printnote")
  const char* description;       // the report description (resources/reports/<name>.rpt)
  const char* prefix;            // the file's field prefix ("SNO")
  FileStructure& (*structure)();  // the thread's copy of the report's file
  RelationManager* (*relation)();  // the thread's relation manager of that file
  std::size_t key;               // the run's order
  bool waitCursor;               // the wait cursor while the window is hidden
  bool limitOnProcess;           // a process request limits the run to the record in the buffer
};

// The objects of one run, made by RunNoteReport and alive while it runs.
struct NoteReportParts {
  const NoteReportSettings& settings;
  Window& progressWindow;
  Report& report;
  KeyScale& step;
  PagePreview& preview;
  std::int32_t& progress;  // the run's progress value, shown by the thermometer
  NameTable& names;        // the file's fields for filter texts
  RecordView& view;        // the thread's view of the report
};

// The controller every report derives from: the common set-up (Init) and
// shut-down of a report run with the report's settings.
class NoteReportController : public ReportController {
 public:
  NoteReportController(NoteReportParts& parts, RecordProcessor& process);

  Severity WindowInit() override;
  Severity WindowShutdown() override;

 protected:
  NoteReportParts& parts_;
  RecordProcessor& process_;

 private:
  RelationManager* opened_ = nullptr;
};

// Prints the detail band "?DETAIL" of `report` with the record in the buffer:
// `base` (the base hook's result) when printed; a page that cannot be
// written is MessageId::PageNotConverted and Severity::Fatal.
Severity PrintDetailBand(Report& report, Severity base);

// The reports' record process: each record the run takes prints the detail
// band, as PrintDetailBand says.
class DetailBandProcess : public RecordProcessor {
 public:
  explicit DetailBandProcess(Report& report) : report_(report) {}
  Severity ProcessOnRecord() override;

 private:
  Report& report_;
};

// The thread's view of report `Procedure`'s file (the thread's
// ProcedureViewUsed): it exists once the report has run on the thread, until
// the report's thread-end routine drops it. Belongs to its thread.
template <class Procedure>
struct ReportThreadView {
  std::unique_ptr<RecordView> view;

  // The calling thread's view on `file`, made on first use; the first use on
  // the thread also enters `threadEnd` (which calls Drop).
  // Requires: a program thread.
  static RecordView& Use(RecordFile& file, ProcedureModuleThreadEnd threadEnd) {
    ThreadContext& context = *ThreadContext::Current();
    if (!context.FindLocal<ReportThreadView>()) AddProcedureModuleThreadEnd(threadEnd);
    ReportThreadView& used = context.Local<ReportThreadView>();
    if (!used.view) used.view = std::make_unique<RecordView>(file);
    return *used.view;
  }
  // Drops the calling thread's view, if any.
  static void Drop() {
    if (ThreadContext* context = ThreadContext::Current()) context->DropLocal<ReportThreadView>();
  }
};

// The procedure core's body: builds the progress window and the report (the
// thermometer bound to the progress value, the report's controls to the
// fields of the thread's record buffer), the step object and the preview;
// `run` makes the report's controller and process and runs the controller,
// and its response is the answer. A description that cannot be built is
// shown in a "Report Error" stop box and the answer is Response::Cancelled.
Response RunNoteReport(const NoteReportSettings& settings, RecordView& view,
                       const std::function<Response(NoteReportParts&)>& run);
// The same with the plain report serving `request`: a DetailBandProcess
// under a NoteReportController.
Response RunNoteReport(const NoteReportSettings& settings, RecordView& view, Request request);

}  // namespace quillora
