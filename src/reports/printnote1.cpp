#include "reports/printnote1.h"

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

// The thread's view of the archive file for this report; it exists once the
// report has run on the thread (the thread's ProcedureViewUsed).
struct Printnote1View {
  std::unique_ptr<RecordView> view;
};

RelationManager* ArchiveRelation() { return RelateArchive(); }

const NoteReportSettings kSettings{"printnote1", "printnote1", "ARC", &Archive, &ArchiveRelation,
                                   archive_key::kSnot,
                                   /*waitCursor=*/false, /*limitOnProcess=*/true};

class ArchivedNoteProcess : public RecordProcessor {
 public:
  explicit ArchivedNoteProcess(Report& report) : report_(report) {}
  int ProcessOnRecord() override { return PrintDetailBand(report_, RecordProcessor::ProcessOnRecord()); }

 private:
  Report& report_;
};

class ArchivedNoteReport : public NoteReportController {
 public:
  using NoteReportController::NoteReportController;
};

}  // namespace

void printnote1ProcedureModuleThreadEnd() {
  if (ThreadContext* context = ThreadContext::Current()) context->DropLocal<Printnote1View>();
}

void printnote1() {
  ThreadContext& context = *ThreadContext::Current();
  if (!context.FindLocal<Printnote1View>()) AddProcedureModuleThreadEnd(&printnote1ProcedureModuleThreadEnd);
  Printnote1View& used = context.Local<Printnote1View>();
  if (!used.view) used.view = std::make_unique<RecordView>(Archive().file());
  RunNoteReport(kSettings, *used.view, [](NoteReportParts& parts) {
    ArchivedNoteProcess process(parts.report);
    ArchivedNoteReport report(parts, process);
    return report.WindowRun();
  });
}

}  // namespace quillora
