#pragma once
// The multi-note report: every note of the notes file that passes the main
// list's current filter (SavedQueryFilter), in SNO:SNOT order, with its
// topic, done flag, note date, reminder date and memo; the progress window
// is shown while it runs, and the pages go to the print preview.

#include "platform/thread/ProcedureRequest.h"

namespace quillora {

// The procedure's core: runs the report on the calling thread and answers
// Response::Completed or Response::Cancelled. No note passing the filter:
// MessageId::NoRecords. A filter the view cannot use: MessageId::ViewOpenError,
// and the notes are read without it. Requires: the thread's file managers
// exist.
Response MultiNoteCore(Request request);

// The procedure (RunProcedure with MultiNoteCore).
void MultiNote();

// Closes the calling thread's view of the report, when it has one. Entered
// as a thread-end routine the first time the report runs on any thread.
void MultiNoteProcedureModuleThreadEnd();

}  // namespace quillora
