#pragma once
// A locator with an entry control: the typed text (SHADOW, at most 39
// characters) grows with each character typed while the list has the focus,
// and the entry shows and edits it. Belongs to the list window's thread.

#include <string>

#include "framework/KeyLocator.h"

namespace quillora {

inline constexpr std::size_t kLocatorShadowMax = 39;

class EntryKeyLocator : public KeyLocator {
 public:
  std::string SHADOW;

  // Binds as KeyLocator does, then binds the entry control to SHADOW (the
  // entry no longer edits the field it was made with) and empties it.
  void LocatorInitForBrowse(int control, std::size_t field, BrowseManager& browse) override;
  void LocatorReset() override;
  bool HasEntry() const override { return true; }
  // Backspace (`character` 8) drops the last character, any other appends it.
  void LocatorType(char character);
};

}  // namespace quillora
