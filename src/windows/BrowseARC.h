#pragma once
// The archive list: every note of the archive file in one view (by reminder
// date, notes without one first, then by topic), from which the user changes
// and deletes archived notes in the archived-note form, prints the
// highlighted archived note and narrows the list with the query dialog of
// the family "Main". Archived notes cannot be added here. The main list
// starts it on a thread of its own; the form and the report run on that
// thread.

#include "platform/thread/ProcedureRequest.h"

namespace quillora {

// The procedure's core: builds the window, runs it until it closes and
// answers its response. Marks the thread's copy of its view as used. A window
// that cannot be built, or a missing archive file, show a "Window Error" box
// and answer Response::Cancelled; outside a program thread it answers
// Response::Cancelled at once. Requires: the thread's file managers exist
// (any program thread; normally a fresh one from StartThread).
Response BrowseARCCore(Request request);

// The procedure (RunProcedure with BrowseARCCore): what the main list starts
// on a thread of its own (nothing reads its response).
void BrowseARC();

// Closes the calling thread's copy of the archive list's view when BrowseARC
// ran on the thread and left it open; runs at every thread end (entered by
// BrowseARCProcedureModuleInit).
void BrowseARCProcedureModuleThreadEnd();

}  // namespace quillora
