#include "reports/MultiNote.h"

#include <memory>

#include "frame/NoteFiles.h"
#include "frame/ProcedureThreadEnds.h"
#include "frame/SavedQueryFilter.h"
#include "frame/ThreadFiles.h"
#include "frame/ThreadManagers.h"
#include "platform/store/RecordView.h"
#include "platform/thread/ThreadContext.h"
#include "reports/NoteReportRun.h"

namespace quillora {

namespace {

// The thread's view of the notes file for this report; it exists once the
// report has run on the thread (the thread's ProcedureViewUsed).
struct MultiNoteView {
  std::unique_ptr<RecordView> view;
};

RelationManager* NotesRelation() { return RelateSnotes(); }

const NoteReportSettings kSettings{"MultiNote", "MultiNote", "SNO", &Snotes, &NotesRelation,
                                   snotes_key::kSnot,
                                   /*waitCursor=*/false, /*limitOnProcess=*/false};

class MultiNoteProcess : public RecordProcessor {
 public:
  explicit MultiNoteProcess(Report& report) : report_(report) {}
  int ProcessOnRecord() override { return PrintDetailBand(report_, RecordProcessor::ProcessOnRecord()); }

 private:
  Report& report_;
};

class MultiNoteReport : public NoteReportController {
 public:
  using NoteReportController::NoteReportController;

  // The main list's filter becomes the run's filter as the run opens.
  void WindowOpen() override {
    process_.ViewSetFilter(SavedQueryFilter(), kStandardFilterId);
    NoteReportController::WindowOpen();
  }

  int ReportNextRecord() override {
    if (process_.RECORDSPROCESSED == 0) process_.ProcessSetViewFilter(SavedQueryFilter());
    return NoteReportController::ReportNextRecord();
  }
};

}  // namespace

void MultiNoteProcedureModuleThreadEnd() {
  if (ThreadContext* context = ThreadContext::Current()) context->DropLocal<MultiNoteView>();
}

void MultiNote() {
  ThreadContext& context = *ThreadContext::Current();
  if (!context.FindLocal<MultiNoteView>()) AddProcedureModuleThreadEnd(&MultiNoteProcedureModuleThreadEnd);
  MultiNoteView& used = context.Local<MultiNoteView>();
  if (!used.view) used.view = std::make_unique<RecordView>(Snotes().file());
  RunNoteReport(kSettings, *used.view, [](NoteReportParts& parts) {
    MultiNoteProcess process(parts.report);
    MultiNoteReport report(parts, process);
    return report.WindowRun();
  });
}

}  // namespace quillora
