#include "framework/FrameworkWindowKinds.h"

#include "platform/ui/ControlKindRegistry.h"

namespace quillora {

using K = ControlKind;

void EnterDatePickerControlKinds() { ControlKindRegistry::Enter({K::Panel, K::String, K::Button}); }

void EnterQueryDialogControlKinds() {
  ControlKindRegistry::Enter({K::Sheet, K::Tab, K::List, K::Button, K::Prompt, K::Entry, K::DropCombo});
}

void EnterPreviewControlKinds() {
  ControlKindRegistry::Enter({K::ToolBar, K::Button, K::Prompt, K::Spin, K::DropCombo, K::Group, K::Entry,
                              K::ScrollBar});
}

void EnterReportProgressControlKinds() { ControlKindRegistry::Enter({K::String, K::Progress, K::Button}); }

}  // namespace quillora
