#pragma once
// The main list: the program's main window, with the notes in four views
// chosen by tabs and the commands that add, change, delete, find and print
// notes, open the archive, show the About window and write to support.
// ProgramMain runs it on thread 1.

#include "platform/thread/ProcedureRequest.h"

namespace quillora {

// The procedure's core: serves `request` (Request::None from ProgramMain;
// Request::Select for the topic lookup), runs the window until it closes and
// answers its response. Marks the thread's copy of its view as used. A window
// that cannot be built, or missing note files, show a "Window Error" box and
// answer Response::Cancelled; outside a program thread it answers
// Response::Cancelled at once. Requires: the thread's file managers exist.
Response MainCore(Request request);

// The procedure (RunProcedure with MainCore), as ProgramMain runs it.
void Main();

// Closes the calling thread's copy of the main list's view when Main ran on
// the thread; runs at every thread end.
void MainProcedureModuleThreadEnd();

}  // namespace quillora
