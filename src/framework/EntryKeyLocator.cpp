#include "framework/EntryKeyLocator.h"

#include "framework/BrowseManager.h"
#include "platform/ui/UseBinding.h"
#include "platform/ui/Window.h"

namespace quillora {

void EntryKeyLocator::LocatorInitForBrowse(int control, std::size_t field, BrowseManager& browse) {
  KeyLocator::LocatorInitForBrowse(control, field, browse);
  LocatorReset();
}

void EntryKeyLocator::LocatorReset() {
  SHADOW.clear();
  if (CONTROL != 0 && BROWSEMANAGER && BROWSEMANAGER->OwnerWindow()) {
    Window& w = *BROWSEMANAGER->OwnerWindow();
    w.Bind(CONTROL, BindText(&SHADOW));
    if (w.IsOpen()) w.Display(CONTROL);
  }
}

void EntryKeyLocator::LocatorType(char character) {
  if (character == '\b') {
    if (!SHADOW.empty()) SHADOW.pop_back();
  } else if (SHADOW.size() < kLocatorShadowMax) {
    SHADOW.push_back(character);
  }
}

}  // namespace quillora
