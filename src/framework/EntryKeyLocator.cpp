#include "framework/EntryKeyLocator.h"

#include "platform/ui/UseBinding.h"
#include "platform/ui/Window.h"

namespace quillora {

void EntryKeyLocator::LocatorInitForBrowse(int control, std::size_t field, Window* owner) {
  KeyLocator::LocatorInitForBrowse(control, field, owner);
  LocatorReset();
}

void EntryKeyLocator::LocatorReset() {
  typed_.clear();
  if (EntryControl() != 0 && Owner()) {
    Window& w = *Owner();
    w.Bind(EntryControl(), BindText(&typed_));
    if (w.IsOpen()) w.Display(EntryControl());
  }
}

void EntryKeyLocator::LocatorType(char character) {
  if (character == '\b') {
    if (!typed_.empty()) typed_.pop_back();
  } else if (typed_.size() < kLocatorShadowMax) {
    typed_.push_back(character);
  }
}

}  // namespace quillora
