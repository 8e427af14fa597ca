#pragma once
// The event queue of one program thread. Any thread may post; only the owning
// thread waits. Waiting opens the start latches of threads this thread started
// and leaves the thread (see LeaveIfProgramEnding) once the program is ending.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/event/Event.h"

namespace quillora {

class EventQueue {
 public:
  // Thread-safe.
  void Post(Event event);

  // Thread-safe: posts `event` and, with it, `whenLooking`, which the owning
  // thread calls once, the next time it looks for input and finds none
  // queued (in Wait or Holds): by then it has dealt with the event and with
  // whatever the event set off (a window it opened is up and waits for
  // input). A later call replaces a `whenLooking` not yet called.
  void Post(Event event, std::function<void()> whenLooking);
  // Thread-safe: the same without an event, for a request the owning thread
  // gets another way (an answer it waits for).
  void CallWhenLooking(std::function<void()> whenLooking);

  // Owning thread only: the next event, waiting for one as long as needed.
  Event Wait();

  // Owning thread only: the next event when one is queued.
  bool TryTake(Event& event);

  // Thread-safe: wakes a waiting owner without an event (it re-checks the
  // program's state and waits again).
  void Wake();

  bool Empty() const;

  // Thread-safe: whether an event that `match` accepts is queued; nothing is
  // taken. Lets a long piece of work on the owning thread see that the user
  // asked to stop it without handling the events before its end.
  bool Holds(const std::function<bool(const Event&)>& match) const;

  // Owning thread only: takes the first queued event that `match` accepts
  // into `event`, leaving the others in their order; false when none.
  bool TakeFirst(const std::function<bool(const Event&)>& match, Event& event);

 private:
  // Owning thread: takes `whenLooking_` when no event is queued; the caller
  // calls what it took, with `mutex_` released.
  std::function<void()> TakeLookingCall(const std::unique_lock<std::mutex>& lock) const;

  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Event> events_;  // guarded by mutex_
  int wakes_ = 0;             // guarded by mutex_
  mutable std::function<void()> whenLooking_;  // guarded by mutex_
};

// The calling program thread's queue, created on first use and shared with
// whoever posts to it. Requires: called on a program thread.
std::shared_ptr<EventQueue> ThisThreadQueue();

}  // namespace quillora
