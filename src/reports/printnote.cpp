#include "reports/printnote.h"

#include <memory>

#include "frame/NoteFiles.h"
#include "frame/ProcedureThreadEnds.h"
#include "frame/ThreadFiles.h"
#include "frame/ThreadManagers.h"
#include "platform/store/RecordView.h"
#include "platform/thread/ThreadContext.h"
#include "reports/NoteReportRun.h"

namespace quillora {

namespace {

// The thread's view of the notes file for this report; it exists once the
// report has run on the thread (the thread's ProcedureViewUsed).
struct PrintnoteView {
  std::unique_ptr<RecordView> view;
};

RelationManager* NotesRelation() { return RelateSnotes(); }

const NoteReportSettings kSettings{"printnote", "printnote", "SNO", &Snotes, &NotesRelation,
                                   snotes_key::kSnot,
                                   /*waitCursor=*/true, /*limitOnProcess=*/true};

class NoteProcess : public RecordProcessor {
 public:
  explicit NoteProcess(Report& report) : report_(report) {}
  int ProcessOnRecord() override { return PrintDetailBand(report_, RecordProcessor::ProcessOnRecord()); }

 private:
  Report& report_;
};

class NoteReport : public NoteReportController {
 public:
  using NoteReportController::NoteReportController;
};

}  // namespace

void printnoteProcedureModuleThreadEnd() {
  if (ThreadContext* context = ThreadContext::Current()) context->DropLocal<PrintnoteView>();
}

void printnote() {
  ThreadContext& context = *ThreadContext::Current();
  if (!context.FindLocal<PrintnoteView>()) AddProcedureModuleThreadEnd(&printnoteProcedureModuleThreadEnd);
  PrintnoteView& used = context.Local<PrintnoteView>();
  if (!used.view) used.view = std::make_unique<RecordView>(Snotes().file());
  RunNoteReport(kSettings, *used.view, [](NoteReportParts& parts) {
    NoteProcess process(parts.report);
    NoteReport report(parts, process);
    return report.WindowRun();
  });
}

}  // namespace quillora
