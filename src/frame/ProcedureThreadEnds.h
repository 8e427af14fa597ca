#pragma once
// The ProcedureModuleThreadEnd routines: each window or report module whose
// procedure owns a view enters, at program start, the routine that closes
// the thread's copy of that view; every thread end runs them, the module
// entered last first. Entering is for start-up (any thread, locked);
// running is on the ending thread.

namespace quillora {

using ProcedureModuleThreadEnd = void (*)();

// Appends `routine`; a routine entered already is not entered twice.
void AddProcedureModuleThreadEnd(ProcedureModuleThreadEnd routine);

// Runs every entered routine on the calling thread, the last entered first.
void RunProcedureModuleThreadEnds();

}  // namespace quillora
