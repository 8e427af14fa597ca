#pragma once
// The multi-note report: every note of the notes file that passes the main
// list's current filter (SavedQueryFilter), in SNO:SNOT order, with its
// topic, done flag, note date, reminder date and memo; the progress window
// is shown while it runs, and the pages go to the print preview.

namespace quillora {

// The procedure: runs the report on the calling thread and leaves
// Response::Completed or Response::Cancelled in the thread's LastResponse. No
// note passing the filter: MessageId::NoRecords. A filter the view cannot use:
// MessageId::ViewOpenError, and the notes are read without it. Requires: the
// thread's file managers exist.
void MultiNote();

// Closes the calling thread's view of the report, when it has one. Entered
// as a thread-end routine the first time the report runs on any thread.
void MultiNoteProcedureModuleThreadEnd();

}  // namespace quillora
