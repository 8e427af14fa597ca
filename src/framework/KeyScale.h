#pragma once
// The step object of a sort order: estimates where a key value lies between
// the first and the last key of the order without counting records. Its
// limits split the distance between those two keys into 100 equal steps; it
// then answers a value's position (1..100) and the value at a position. Used
// for a list's thumb and thumb drag and for a report's progress percentage.
// Belongs to the thread of the procedure that owns it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillora {

// Character classes of KeyScaleInit; combine with |.
inline constexpr std::uint8_t KeyScaleUpper = 1;   // "A".."Z"
inline constexpr std::uint8_t KeyScaleDigits = 4;  // "0".."9"
inline constexpr std::uint8_t KeyScaleLower = 8;   // "a".."z" as well (only together with KeyScaleUpper)
// The one lookup mode there is: the table is built from the character set.
inline constexpr std::uint8_t KeyScaleCharacterSetMode = 3;

class KeyScale {
 public:
  static constexpr std::size_t kSteps = 100;
  static constexpr std::size_t kRootMax = 40;
  static constexpr std::size_t kLimitMax = 80;

  virtual ~KeyScale() = default;

  // The step keys, ascending; empty before the first limits.
  const std::array<std::string, kSteps>& StepKeys() const { return stepKeys_; }
  // The leading characters both limits share.
  const std::string& Root() const { return root_; }
  // The characters a key position may hold, ascending.
  const std::string& SortCharacters() const { return sortChars_; }
  // The key positions a step key has.
  std::uint8_t StepKeyLength() const { return stepKeyLength_; }

  // Sets the classes and mode and builds the sort characters; step keys of 4 positions.
  // Requires: mode == KeyScaleCharacterSetMode; classes include KeyScaleUpper or KeyScaleDigits.
  void KeyScaleInit(std::uint8_t classes, std::uint8_t mode = KeyScaleCharacterSetMode);

  // Builds the shared root and the step keys from the order's first and last key values (trailing
  // blanks dropped, each cut to 80 characters).
  virtual void KeyScaleSetLimit(std::string_view low, std::string_view high);

  // The position of `value`, 1..100 (1 before the first limits were set).
  virtual int KeyScaleGetPercent(std::string_view value) const;

  // The key value at `position` (0 counts as 1, above 100 as 100): the shared root and
  // the step key there; empty before the first limits were set.
  virtual std::string KeyScaleGetValue(int position) const;

  // Releases the table and the character set.
  virtual void KeyScaleKill();

  // Whether the table is built from a character set (mode 3).
  virtual bool KeyScaleIsCharacterSet() const { return lookupMode_ == KeyScaleCharacterSetMode; }

 private:
  std::uint64_t StepNumber(std::string_view key) const;
  std::string StepKey(std::uint64_t number) const;
  bool limited_ = false;
  std::uint8_t classes_ = 0;                  // the character classes, KeyScaleUpper | ...
  std::uint8_t lookupMode_ = 0;
  std::array<std::string, kSteps> stepKeys_;  // ascending; empty before the first limits
  std::string root_;                          // leading characters both limits share
  std::string sortChars_;                     // the characters a key position may hold, ascending
  std::uint8_t stepKeyLength_ = 0;            // key positions in a step key
};

}  // namespace quillora
