#pragma once
// The main list: the program's main window, with the notes in four views
// chosen by tabs and the commands that add, change, delete, find and print
// notes, open the archive, show the About window and write to support.
// ProgramMain runs it on thread 1.

namespace quillora {

// The procedure: takes the thread's PendingRequest (0 from ProgramMain; the
// select request for the topic lookup), runs the window until it closes and
// leaves its response in LastResponse. Marks the thread's copy of its view
// as used. Requires: the thread's file managers exist.
void Main();

// Closes the calling thread's copy of the main list's view when Main ran on
// the thread; runs at every thread end.
void MainProcedureModuleThreadEnd();

}  // namespace quillora
