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

namespace quillora {

// The procedure: runs the report on the calling thread and leaves
// Response::Completed or Response::Cancelled in the thread's LastResponse.
// Requires: the thread's file managers exist.
void printnote1();

// Closes the calling thread's view of the report, when it has one. Entered
// as a thread-end routine the first time the report runs on any thread.
void printnote1ProcedureModuleThreadEnd();

}  // namespace quillora
