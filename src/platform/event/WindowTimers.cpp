#include "platform/event/WindowTimers.h"

#include <chrono>

#include "platform/base/Services.h"
#include "platform/event/Event.h"
#include "platform/event/EventQueue.h"

namespace quillora {

namespace {
using Clock = std::chrono::steady_clock;
// Hundredths of a second since the process first asked.
std::int64_t ClockHundredths() {
  static const Clock::time_point start = Clock::now();
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count() / 10;
}
}  // namespace

WindowTimers::WindowTimers(TickSource source) : source_(source) {}

WindowTimers::~WindowTimers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (ticker_.joinable()) ticker_.join();
}

std::int64_t WindowTimers::Now() const {
  return source_ == TickSource::Manual ? manualNow_ : ClockHundredths();
}

void WindowTimers::Set(int window, std::shared_ptr<EventQueue> queue, int hundredths) {
  if (hundredths <= 0 || !queue) {
    Stop(window);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Timer& t = timers_[window];
    // A queued event stays queued; the new period counts from now.
    if (t.queue.lock() != queue) t.queued = false;
    t.queue = queue;
    t.period = hundredths;
    t.due = Now() + hundredths;
    if (source_ == TickSource::Clock && !ticker_.joinable() && !stopping_) ticker_ = std::thread([this] { Run(); });
  }
  changed_.notify_all();
}

void WindowTimers::Stop(int window) {
  std::lock_guard<std::mutex> lock(mutex_);
  timers_.erase(window);
}

int WindowTimers::Period(int window) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = timers_.find(window);
  return it == timers_.end() ? 0 : it->second.period;
}

void WindowTimers::Taken(int window) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = timers_.find(window);
  if (it != timers_.end()) it->second.queued = false;
}

void WindowTimers::Advance(int hundredths) {
  if (source_ != TickSource::Manual || hundredths < 0) return;
  std::unique_lock<std::mutex> lock(mutex_);
  manualNow_ += hundredths;
  PostDue(lock);
}

void WindowTimers::PostDue(std::unique_lock<std::mutex>&) {
  const std::int64_t now = Now();
  for (auto it = timers_.begin(); it != timers_.end();) {
    Timer& t = it->second;
    if (t.due > now) {
      ++it;
      continue;
    }
    std::shared_ptr<EventQueue> queue = t.queue.lock();
    if (!queue) {
      it = timers_.erase(it);
      continue;
    }
    if (!t.queued) {
      t.queued = true;
      queue->Post(Event{EventCode::Timer, it->first, 0, t.period, {}, 0});
    }
    // Ticks missed while the thread was busy are not made up.
    t.due += t.period * ((now - t.due) / t.period + 1);
    ++it;
  }
}

void WindowTimers::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    std::int64_t next = -1;
    for (const auto& [window, t] : timers_)
      if (next < 0 || t.due < next) next = t.due;
    if (next < 0) {
      changed_.wait(lock);
    } else {
      std::int64_t wait = next - Now();
      if (wait > 0) changed_.wait_for(lock, std::chrono::milliseconds(wait * 10));
    }
    if (!stopping_) PostDue(lock);
  }
}

WindowTimers& ProcessTimers() {
  static WindowTimers timers(WindowTimers::TickSource::Clock);
  return timers;
}

WindowTimers& CurrentWindowTimers() {
  WindowTimers* installed = InstalledServices().windowTimers;
  return installed ? *installed : ProcessTimers();
}

}  // namespace quillora
