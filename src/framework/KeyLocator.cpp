#include "framework/KeyLocator.h"

#include "framework/BrowseManager.h"

namespace quillora {

void KeyLocator::LocatorInitForBrowse(int control, std::size_t field, BrowseManager& browse) {
  entryControl_ = control;
  field_ = field;
  browse_ = &browse;
}

}  // namespace quillora
