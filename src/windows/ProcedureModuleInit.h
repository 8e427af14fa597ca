#pragma once
// Each window and report module's ProcedureModuleInit: enters in
// ControlKindRegistry the control kinds that module's descriptions use. The
// program's start-up runs them all (ProcedureModuleInits) before ProgramMain.

namespace quillora {

void aboutProcedureModuleInit();
void MainProcedureModuleInit();
void printnote1ProcedureModuleInit();
void BrowseARCProcedureModuleInit();
void UpdateSNotes1ProcedureModuleInit();
void printnoteProcedureModuleInit();
void UpdateSNotesProcedureModuleInit();
void MultiNoteProcedureModuleInit();

// Every module's init above, in this order (the order of start-up).
void ProcedureModuleInits();

}  // namespace quillora
