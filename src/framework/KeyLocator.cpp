#include "framework/KeyLocator.h"

namespace quillora {

void KeyLocator::LocatorInitForBrowse(int control, std::size_t field, Window* owner) {
  entryControl_ = control;
  field_ = field;
  owner_ = owner;
}

}  // namespace quillora
