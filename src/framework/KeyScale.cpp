#include "framework/KeyScale.h"

#include <algorithm>

#include "platform/base/Text.h"

namespace quillora {

namespace {

std::string Trimmed(std::string_view text, std::size_t most) {
  std::string t(text.substr(0, std::min(text.size(), most)));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// Compares two short texts as blank-padded fixed-length texts, byte values unsigned.
int ComparePadded(std::string_view a, std::string_view b) {
  std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char ca = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
    unsigned char cb = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

}  // namespace

void KeyScale::KeyScaleInit(std::uint8_t classes, std::uint8_t mode) {
  classes_ = classes;
  lookupMode_ = mode;
  sortChars_.clear();
  for (int c = 1; c <= 255; ++c) {
    bool digit = c >= '0' && c <= '9';
    bool upper = c >= 'A' && c <= 'Z';
    bool lower = c >= 'a' && c <= 'z';
    if ((digit && (classes & KeyScaleDigits)) || (upper && (classes & KeyScaleUpper)) ||
        (lower && (classes & KeyScaleUpper) && (classes & KeyScaleLower)))
      sortChars_.push_back(static_cast<char>(c));
  }
  stepKeyLength_ = 4;
  for (std::string& entry : stepKeys_) entry.clear();
  root_.clear();
  limited_ = false;
}

std::uint64_t KeyScale::StepNumber(std::string_view key) const {
  std::uint64_t number = 0;
  const std::uint64_t base = sortChars_.size();
  for (char c : key) {
    std::size_t place = sortChars_.find(c);
    number = number * base + (place == std::string::npos ? 0 : place);
  }
  return number;
}

std::string KeyScale::StepKey(std::uint64_t number) const {
  const std::uint64_t base = sortChars_.size();
  std::string key(stepKeyLength_, sortChars_.front());
  for (std::size_t i = stepKeyLength_; i-- > 0;) {
    key[i] = sortChars_[number % base];
    number /= base;
  }
  return key;
}

void KeyScale::KeyScaleSetLimit(std::string_view lowValue, std::string_view highValue) {
  if (sortChars_.empty() || stepKeyLength_ == 0) return;
  std::string low = Trimmed(lowValue, kLimitMax);
  std::string high = Trimmed(highValue, kLimitMax);
  // The keys ignore case, so a letters-only set reads the limits as the
  // values are read: in capitals.
  if (!(classes_ & KeyScaleLower)) {
    low = UpperAscii(low);
    high = UpperAscii(high);
  }
  std::size_t shared = 0;
  while (shared < low.size() && shared < high.size() && low[shared] == high[shared]) ++shared;
  root_ = low.substr(0, std::min(shared, kRootMax));

  auto stepKey = [&](const std::string& value, char pad) {
    std::string key = value.size() > root_.size() ? value.substr(root_.size(), stepKeyLength_) : std::string();
    key.resize(stepKeyLength_, pad);
    return key;
  };
  const std::int64_t lowNumber = static_cast<std::int64_t>(StepNumber(stepKey(low, sortChars_.front())));
  const std::int64_t highNumber = static_cast<std::int64_t>(StepNumber(stepKey(high, sortChars_.back())));
  const std::int64_t step = (highNumber - lowNumber) / static_cast<std::int64_t>(kSteps);
  for (std::size_t k = 0; k < kSteps; ++k)
    stepKeys_[k] = StepKey(static_cast<std::uint64_t>(lowNumber + static_cast<std::int64_t>(k) * step));
  limited_ = true;
}

int KeyScale::KeyScaleGetPercent(std::string_view value) const {
  if (!limited_) return 1;
  std::string v(value);
  if (!(classes_ & KeyScaleLower)) v = UpperAscii(v);
  std::string piece = v.size() > root_.size() ? v.substr(root_.size(), stepKeyLength_ + 1u) : std::string();
  int position = 0;
  for (const std::string& entry : stepKeys_) {
    if (ComparePadded(entry, piece) > 0) break;
    ++position;
  }
  return std::max(position, 1);
}

std::string KeyScale::KeyScaleGetValue(int position) const {
  if (!limited_) return {};
  position = std::clamp(position, 1, static_cast<int>(kSteps));
  return root_ + stepKeys_[static_cast<std::size_t>(position - 1)];
}

void KeyScale::KeyScaleKill() {
  for (std::string& entry : stepKeys_) std::string().swap(entry);
  std::string().swap(sortChars_);
  root_.clear();
  limited_ = false;
}

}  // namespace quillora
