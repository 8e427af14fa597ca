#pragma once
// A full-window-drag setting a test starts at a value of its choosing (or
// makes unreadable); records every write. Thread-safe.

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/desktop/DesktopServices.h"

namespace quillora {

class RecordingFullDragSetting : public FullDragSetting {
 public:
  explicit RecordingFullDragSetting(std::int32_t initial, bool readable = true)
      : value_(initial), readable_(readable) {}
  bool Read(std::int32_t& value) override;
  bool Write(std::int32_t value) override;
  std::int32_t Value() const;
  std::vector<std::int32_t> Writes() const;

 private:
  mutable std::mutex mutex_;
  std::int32_t value_;                 // guarded by mutex_
  bool readable_;
  std::vector<std::int32_t> writes_;   // guarded by mutex_
};

}  // namespace quillora
