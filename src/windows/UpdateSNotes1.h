#pragma once
// The archived-note form: changes an archived note, or deletes one after
// "Confirm Delete" without showing its window. Runs on the archive list's
// thread, called by the archive list; its Print button prints the whole
// archive.

namespace quillora {

// The procedure: takes the request from the thread's PendingRequest and acts on
// the archived note in the thread's archive record buffer (as the archive list
// read it). Change and delete leave Response::Completed or Response::Cancelled
// in LastResponse; an insert is refused with MessageId::FormCannotInsert and a
// view ends Response::Cancelled, both without writing anything.
// Requires: the thread's file managers exist.
void UpdateSNotes1();

}  // namespace quillora
