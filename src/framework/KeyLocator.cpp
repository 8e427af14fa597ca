#include "framework/KeyLocator.h"

#include "framework/BrowseManager.h"

namespace quillora {

void KeyLocator::LocatorInitForBrowse(int control, std::size_t field, BrowseManager& browse) {
  CONTROL = control;
  FREEELEMENT = field;
  BROWSEMANAGER = &browse;
  VIEWMANAGER = &browse;
}

}  // namespace quillora
