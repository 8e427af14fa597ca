#pragma once
// Window timers: while a window's timer runs, EVENT:Timer for that window is
// posted to its thread's queue once every period (hundredths of a second).
// At most one timer event per window waits in a queue at a time: a tick that
// falls due while the last one is still queued is dropped, so a slow handler
// never finds a pile of timer events in front of the user's input.
//
// Time comes from a tick source: the process's timers (ProcessTimers) run
// their own ticker thread on the steady clock; a WindowTimers made with
// TickSource::Manual moves only when its owner calls Advance, so tests can
// count ticks without waiting for the clock. Thread-safe.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace quillora {

class EventQueue;

class WindowTimers {
 public:
  enum class TickSource { Clock, Manual };

  explicit WindowTimers(TickSource source);
  ~WindowTimers();  // stops the ticker thread, if any
  WindowTimers(const WindowTimers&) = delete;
  WindowTimers& operator=(const WindowTimers&) = delete;

  // Sets window `window`'s timer to `hundredths` (0 or less stops it). The
  // first event falls due one period from now; a running timer starts its
  // period anew. Events go to `queue` (held weakly: a queue that is gone
  // stops the timer).
  void Set(int window, std::shared_ptr<EventQueue> queue, int hundredths);
  void Stop(int window);
  // The window's period in hundredths, 0 when its timer is stopped.
  int Period(int window) const;

  // The owning thread took the window's timer event from its queue (or
  // dropped it): the next tick may post again.
  void Taken(int window);

  // Manual source only: moves time on by `hundredths`, posting the events
  // that fell due (one per window at most, see above).
  void Advance(int hundredths);

 private:
  struct Timer {
    std::weak_ptr<EventQueue> queue;
    int period = 0;          // hundredths
    std::int64_t due = 0;    // in hundredths of this object's time
    bool queued = false;     // an event of it waits in the queue
  };
  void PostDue(std::unique_lock<std::mutex>& lock);  // requires mutex_ held
  void Run();                                       // the ticker thread
  std::int64_t Now() const;                         // requires mutex_ held

  const TickSource source_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<int, Timer> timers_;  // guarded by mutex_
  std::int64_t manualNow_ = 0;   // guarded by mutex_; Manual source only
  bool stopping_ = false;        // guarded by mutex_
  std::thread ticker_;           // Clock source only; started with the first timer
};

// The process's timers, on the steady clock.
WindowTimers& ProcessTimers();

// The timers the window model uses: the services' windowTimers slot
// (platform/base/Services.h) when set, else ProcessTimers(). Replace them
// only while no window's timer runs.
WindowTimers& CurrentWindowTimers();

}  // namespace quillora
