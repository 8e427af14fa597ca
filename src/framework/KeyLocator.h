#pragma once
// A locator of a sort order: positions the list at the first record whose
// key is not less than a typed text. A KeyLocator acts on each character
// typed while the list has the focus. Belongs to the list window's thread.

#include <cstddef>
#include <optional>
#include <string>

namespace quillora {

class BrowseManager;
class ViewManager;

class KeyLocator {
 public:
  virtual ~KeyLocator() = default;

  ViewManager* VIEWMANAGER = nullptr;
  BrowseManager* BROWSEMANAGER = nullptr;
  int CONTROL = 0;                          // the entry control; 0 for a KeyLocator
  std::optional<std::size_t> FREEELEMENT;   // the field it sets: the order's first key component
  bool NOCASE = true;

  // Binds the locator to `browse` and the record field `field`; `control` is
  // its entry (0 none).
  virtual void LocatorInitForBrowse(int control, std::size_t field, BrowseManager& browse);
  // Empties the typed text (an entry locator also re-binds its entry to it).
  virtual void LocatorReset() {}
  virtual bool HasEntry() const { return false; }
};

}  // namespace quillora
