#pragma once
// The note form: adds, changes, views or deletes one note of the notes file,
// with the calendar for the reminder date, Send Mail, GoToURL and moving the
// note to the archive. Runs on thread 1, called by the main list.

#include "platform/thread/ProcedureRequest.h"

namespace quillora {

// The procedure's core: serves `request` (insert, change, delete or view;
// for an insert the caller primed the notes record buffer, otherwise it
// holds the note the list read) and answers Response::Completed or
// Response::Cancelled (a view always Response::Cancelled). Requires: the
// thread's file managers exist.
Response UpdateSNotesCore(Request request);

// The procedure (RunProcedure with UpdateSNotesCore).
void UpdateSNotes();

}  // namespace quillora
