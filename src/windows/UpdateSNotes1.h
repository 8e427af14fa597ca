#pragma once
// The archived-note form: changes an archived note, or deletes one after
// "Confirm Delete" without showing its window. Runs on the archive list's
// thread, called by the archive list; its Print button prints the whole
// archive.

#include "platform/thread/ProcedureRequest.h"

namespace quillora {

// The procedure's core: serves `request` on the archived note in the
// thread's archive record buffer (as the archive list read it). Change and
// delete answer Response::Completed or Response::Cancelled; an insert is
// refused with MessageId::FormCannotInsert and a view ends
// Response::Cancelled, both without writing anything. Requires: the thread's
// file managers exist.
Response UpdateSNotes1Core(Request request);

// The procedure (RunProcedure with UpdateSNotes1Core).
void UpdateSNotes1();

}  // namespace quillora
