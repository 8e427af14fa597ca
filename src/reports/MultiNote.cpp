#include "reports/MultiNote.h"

#include "frame/NoteFiles.h"
#include "frame/SavedQueryFilter.h"
#include "frame/ThreadFiles.h"
#include "frame/ThreadManagers.h"
#include "framework/ProcedureRunner.h"
#include "reports/NoteReportRun.h"

namespace quillora {

namespace {

// The thread's view of this report's file.
struct MultiNoteViewTag {};
using MultiNoteView = ReportThreadView<MultiNoteViewTag>;

RelationManager* NotesRelation() { return RelateSnotes(); }

const NoteReportSettings kSettings{"MultiNote", "MultiNote", "SNO", &Snotes, &NotesRelation,
                                   snotes_key::kSnot,
                                   /*waitCursor=*/false, /*limitOnProcess=*/false};

class MultiNoteReport : public NoteReportController {
 public:
  using NoteReportController::NoteReportController;

  // The main list's filter becomes the run's filter as the run opens.
  void WindowOpen() override {
    process_.ViewSetFilter(SavedQueryFilter(), kStandardFilterId);
    NoteReportController::WindowOpen();
  }

  Severity ReportNextRecord() override {
    if (process_.RecordsRead() == 0) process_.ProcessSetViewFilter(SavedQueryFilter());
    return NoteReportController::ReportNextRecord();
  }
};

}  // namespace

void MultiNoteProcedureModuleThreadEnd() { MultiNoteView::Drop(); }

Response MultiNoteCore(Request request) {
  RecordView& view = MultiNoteView::Use(Snotes().file(), &MultiNoteProcedureModuleThreadEnd);
  return RunNoteReport(kSettings, view, [request](NoteReportParts& parts) {
    DetailBandProcess process(parts.report);
    MultiNoteReport report(parts, process);
    return report.WindowRun(request);
  });
}

void MultiNote() { RunProcedure(&MultiNoteCore); }

}  // namespace quillora
