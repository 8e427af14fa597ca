#pragma once
// A locator with an entry control: the typed text (at most 39
// characters) grows with each character typed while the list has the focus,
// and the entry shows and edits it. Belongs to the list window's thread.

#include <string>
#include <string_view>

#include "framework/KeyLocator.h"

namespace quillora {

inline constexpr std::size_t kLocatorShadowMax = 39;

class EntryKeyLocator : public KeyLocator {
 public:
  // Binds as KeyLocator does, then binds the entry control to the typed text (the
  // entry no longer edits the field it was made with) and empties it.
  void LocatorInitForBrowse(int control, std::size_t field, Window* owner) override;
  void LocatorReset() override;
  bool HasEntry() const override { return true; }
  EntryKeyLocator* AsEntry() override { return this; }
  // Backspace (`character` 8) drops the last character, any other appends it.
  void LocatorType(char character);

  // The text typed so far.
  const std::string& TypedText() const { return typed_; }
  // Puts `text` in place of the typed text (its first 39 characters).
  void SetTypedText(std::string_view text) { typed_ = std::string(text.substr(0, kLocatorShadowMax)); }

 private:
  std::string typed_;
};

}  // namespace quillora
