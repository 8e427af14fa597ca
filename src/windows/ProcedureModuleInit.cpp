#include "windows/ProcedureModuleInit.h"

#include "frame/ProcedureThreadEnds.h"
#include "framework/FrameworkWindowKinds.h"
#include "platform/ui/ControlKindRegistry.h"
#include "windows/BrowseARC.h"

namespace quillora {

using K = ControlKind;

void aboutProcedureModuleInit() { ControlKindRegistry::Enter({K::String, K::Button, K::Prompt}); }

void MainProcedureModuleInit() {
  ControlKindRegistry::Enter({K::String, K::Entry, K::Button, K::Prompt, K::List, K::Sheet, K::Tab});
  EnterQueryDialogControlKinds();
}

void printnote1ProcedureModuleInit() {
  ControlKindRegistry::Enter({K::VariableString, K::String, K::Line, K::Box, K::Button, K::Text, K::Progress});
  EnterReportProgressControlKinds();
  EnterPreviewControlKinds();
}

void BrowseARCProcedureModuleInit() {
  ControlKindRegistry::Enter({K::Button, K::List, K::Sheet, K::Tab});
  EnterQueryDialogControlKinds();
  AddProcedureModuleThreadEnd(&BrowseARCProcedureModuleThreadEnd);
}

void UpdateSNotes1ProcedureModuleInit() {
  ControlKindRegistry::Enter({K::String, K::Entry, K::Button, K::Prompt, K::Text});
}

void printnoteProcedureModuleInit() {
  ControlKindRegistry::Enter({K::VariableString, K::String, K::Line, K::Box, K::Button, K::Text, K::Progress});
  EnterReportProgressControlKinds();
  EnterPreviewControlKinds();
}

void UpdateSNotesProcedureModuleInit() {
  ControlKindRegistry::Enter(
      {K::VariableString, K::String, K::Region, K::Entry, K::Button, K::Prompt, K::Check, K::Text});
  EnterDatePickerControlKinds();
}

void MultiNoteProcedureModuleInit() {
  ControlKindRegistry::Enter(
      {K::VariableString, K::String, K::Line, K::Box, K::Button, K::Check, K::Text, K::Progress});
  EnterReportProgressControlKinds();
  EnterPreviewControlKinds();
}

void ProcedureModuleInits() {
  aboutProcedureModuleInit();
  MainProcedureModuleInit();
  printnote1ProcedureModuleInit();
  BrowseARCProcedureModuleInit();
  UpdateSNotes1ProcedureModuleInit();
  printnoteProcedureModuleInit();
  UpdateSNotesProcedureModuleInit();
  MultiNoteProcedureModuleInit();
}

}  // namespace quillora
