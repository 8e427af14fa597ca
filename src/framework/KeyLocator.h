#pragma once
// A locator of a sort order: positions the list at the first record whose
// key is not less than a typed text. A KeyLocator acts on each character
// typed while the list has the focus. Belongs to the list window's thread.

#include <cstddef>
#include <optional>
#include <string>

namespace quillora {

class EntryKeyLocator;
class Window;

class KeyLocator {
 public:
  virtual ~KeyLocator() = default;

  // Binds the locator to the list in `owner` and the record field `field`;
  // `control` is its entry in that window (0 none).
  virtual void LocatorInitForBrowse(int control, std::size_t field, Window* owner);
  // Empties the typed text (an entry locator also re-binds its entry to it).
  virtual void LocatorReset() {}
  virtual bool HasEntry() const { return false; }
  // The locator as one with an entry; null for a KeyLocator.
  virtual EntryKeyLocator* AsEntry() { return nullptr; }

  // The entry control; 0 for a KeyLocator.
  int EntryControl() const { return entryControl_; }
  // The field it sets: the order's first key component; none before it is bound.
  std::optional<std::size_t> Field() const { return field_; }
  // Whether a typed character matches a key's regardless of case (the default).
  bool IsCaseInsensitive() const { return caseInsensitive_; }
  void SetCaseInsensitive(bool on) { caseInsensitive_ = on; }

 protected:
  // The window of the list it locates in; null before it is bound.
  Window* Owner() const { return owner_; }

 private:
  Window* owner_ = nullptr;
  int entryControl_ = 0;
  std::optional<std::size_t> field_;
  bool caseInsensitive_ = true;
};

}  // namespace quillora
