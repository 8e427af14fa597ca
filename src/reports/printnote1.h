#pragma once
// The archived-note report: the topic, note date and memo of archived notes,
// under a title and column headings, shown in the print preview and printed
// from there. Runs on the archive list's thread. Called by the archive list
// with Request::Process after it read the highlighted archived note into the
// thread's ArchiveRecord buffer: the run prints that note and any archived
// note equal to it in archive flag, reminder date and topic, with the
// progress window hidden. Called without a request (from the archived-note
// form) it prints every archived note in ARC:SNOT order with the progress
// window shown.

#include "platform/thread/ProcedureRequest.h"

namespace quillora {

// The procedure's core: runs the report for `request` on the calling thread
// and answers Response::Completed or Response::Cancelled. Requires: the
// thread's file managers exist.
Response printnote1Core(Request request);

// The procedure (RunProcedure with printnote1Core).
void printnote1();

// Closes the calling thread's view of the report, when it has one. Entered
// as a thread-end routine the first time the report runs on any thread.
void printnote1ProcedureModuleThreadEnd();

}  // namespace quillora
