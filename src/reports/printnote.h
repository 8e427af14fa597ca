#pragma once
// The one-note report: the topic, reminder date, note date and memo of the
// note in thread 1's NoteRecord buffer, under a title and column headings,
// shown in the print preview and printed from there. The main list reads the
// highlighted note into the buffer and calls it with Request::Process: the run
// then prints that note and any note equal to it in archive flag, reminder
// date and topic (case and trailing blanks ignored), with the progress
// window hidden and the wait cursor up. Without that request it prints every
// note in SNO:SNOT order with the progress window shown.

#include "platform/thread/ProcedureRequest.h"

namespace quillora {

// The procedure's core: runs the report for `request` on the calling thread
// and answers Response::Completed (the run reached its end) or
// Response::Cancelled (no note, or Cancel). Requires: the thread's file
// managers exist.
Response printnoteCore(Request request);

// The procedure (RunProcedure with printnoteCore).
void printnote();

// Closes the calling thread's view of the report, when it has one. Entered
// as a thread-end routine the first time the report runs on any thread.
void printnoteProcedureModuleThreadEnd();

}  // namespace quillora
