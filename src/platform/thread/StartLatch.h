#pragma once
// A one-shot gate: a started thread waits on it until its starter opens it.
// Thread-safe.

#include <condition_variable>
#include <mutex>

namespace quillora {

class StartLatch {
 public:
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    opened_.wait(lock, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;  // guarded by mutex_
};

}  // namespace quillora
