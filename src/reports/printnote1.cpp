#include "reports/printnote1.h"

#include "frame/NoteFiles.h"
#include "frame/ThreadFiles.h"
#include "frame/ThreadManagers.h"
#include "framework/ProcedureRunner.h"
#include "reports/NoteReportRun.h"

namespace quillora {

namespace {

// The thread's view of this report's file.
struct Printnote1ViewTag {};
using Printnote1View = ReportThreadView<Printnote1ViewTag>;

RelationManager* ArchiveRelation() { return RelateArchive(); }

const NoteReportSettings kSettings{"printnote1", "printnote1", "ARC", &Archive, &ArchiveRelation,
                                   archive_key::kSnot,
                                   /*waitCursor=*/false, /*limitOnProcess=*/true};

}  // namespace

void printnote1ProcedureModuleThreadEnd() { Printnote1View::Drop(); }

Response printnote1Core(Request request) {
  return RunNoteReport(kSettings, Printnote1View::Use(Archive().file(), &printnote1ProcedureModuleThreadEnd), request);
}

void printnote1() { RunProcedure(&printnote1Core); }

}  // namespace quillora
