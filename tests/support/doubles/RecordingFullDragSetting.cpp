#include "support/doubles/RecordingFullDragSetting.h"

namespace quillora {

bool RecordingFullDragSetting::Read(std::int32_t& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!readable_) return false;
  value = value_;
  return true;
}

bool RecordingFullDragSetting::Write(std::int32_t value) {
  std::lock_guard<std::mutex> lock(mutex_);
  value_ = value;
  writes_.push_back(value);
  return true;
}

std::int32_t RecordingFullDragSetting::Value() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return value_;
}

std::vector<std::int32_t> RecordingFullDragSetting::Writes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return writes_;
}

}  // namespace quillora
