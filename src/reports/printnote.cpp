#include "reports/printnote.h"

#include "frame/NoteFiles.h"
#include "frame/ThreadFiles.h"
#include "frame/ThreadManagers.h"
#include "framework/ProcedureRunner.h"
#include "reports/NoteReportRun.h"

namespace quillora {

namespace {

// The thread's view of this report's file.
struct PrintnoteViewTag {};
using PrintnoteView = ReportThreadView<PrintnoteViewTag>;

RelationManager* NotesRelation() { return RelateSnotes(); }

const NoteReportSettings kSettings{"printnote", "printnote", "SNO", &Snotes, &NotesRelation,
                                   snotes_key::kSnot,
                                   /*waitCursor=*/true, /*limitOnProcess=*/true};

}  // namespace

void printnoteProcedureModuleThreadEnd() { PrintnoteView::Drop(); }

Response printnoteCore(Request request) {
  return RunNoteReport(kSettings, PrintnoteView::Use(Snotes().file(), &printnoteProcedureModuleThreadEnd), request);
}

void printnote() { RunProcedure(&printnoteCore); }

}  // namespace quillora
