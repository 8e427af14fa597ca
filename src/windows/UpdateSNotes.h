#pragma once
// The note form: adds, changes, views or deletes one note of the notes file,
// with the calendar for the reminder date, Send Mail, GoToURL and moving the
// note to the archive. Runs on thread 1, called by the main list.

namespace quillora {

// The procedure: takes the request from the thread's PendingRequest (insert,
// change, delete or view; for an insert the caller primed the notes record
// buffer, otherwise it holds the note the list read) and leaves
// Response::Completed or Response::Cancelled in LastResponse (a view always
// Response::Cancelled). Requires: the thread's file managers exist.
void UpdateSNotes();

}  // namespace quillora
