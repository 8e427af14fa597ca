#include "platform/event/EventQueue.h"

#include <algorithm>
#include <utility>

#include "platform/thread/ProgramRuntime.h"
#include "platform/thread/ThreadContext.h"

namespace quillora {

void EventQueue::Post(Event event) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(event));
  }
  NoteEventsPosted(1);
  ready_.notify_all();
}

void EventQueue::Post(Event event, std::function<void()> whenLooking) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(event));
    whenLooking_ = std::move(whenLooking);
  }
  NoteEventsPosted(1);
  ready_.notify_all();
}

void EventQueue::CallWhenLooking(std::function<void()> whenLooking) {
  std::lock_guard<std::mutex> lock(mutex_);
  whenLooking_ = std::move(whenLooking);
}

std::function<void()> EventQueue::TakeLookingCall(const std::unique_lock<std::mutex>&) const {
  if (!events_.empty() || !whenLooking_) return {};
  return std::exchange(whenLooking_, nullptr);
}

Event EventQueue::Wait() {
  if (ThreadContext* context = ThreadContext::Current()) context->OpenStartLatches();
  for (;;) {
    LeaveIfProgramEnding();
    Event event;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (std::function<void()> looking = TakeLookingCall(lock)) {
        lock.unlock();
        looking();
        continue;
      }
    }
    {
      ThreadWaitScope waiting;
      std::unique_lock<std::mutex> lock(mutex_);
      ready_.wait(lock, [this] { return !events_.empty() || wakes_ > 0; });
      if (wakes_ > 0) {
        wakes_ = 0;
        continue;
      }
      event = std::move(events_.front());
      events_.pop_front();
    }
    // Counted as taken only once the thread no longer counts as waiting, so
    // the program never looks idle while this event is being handled.
    NoteEventsTaken(1);
    return event;
  }
}

bool EventQueue::TryTake(Event& event) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (events_.empty()) return false;
    event = std::move(events_.front());
    events_.pop_front();
  }
  NoteEventsTaken(1);
  return true;
}

void EventQueue::Wake() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++wakes_;
  }
  ready_.notify_all();
}

bool EventQueue::Empty() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_.empty();
}

bool EventQueue::Holds(const std::function<bool(const Event&)>& match) const {
  std::unique_lock<std::mutex> lock(mutex_);
  if (std::function<void()> looking = TakeLookingCall(lock)) {
    lock.unlock();
    looking();
    return false;  // nothing was queued
  }
  for (const Event& event : events_)
    if (match(event)) return true;
  return false;
}

bool EventQueue::TakeFirst(const std::function<bool(const Event&)>& match, Event& event) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::find_if(events_.begin(), events_.end(), match);
    if (it == events_.end()) return false;
    event = std::move(*it);
    events_.erase(it);
  }
  NoteEventsTaken(1);
  return true;
}

namespace {
struct QueueSlot {
  std::shared_ptr<EventQueue> queue = std::make_shared<EventQueue>();
};
}  // namespace

std::shared_ptr<EventQueue> ThisThreadQueue() {
  ThreadContext* context = ThreadContext::Current();
  if (!context) return nullptr;
  QueueSlot* slot = context->FindLocal<QueueSlot>();
  if (!slot) {
    slot = &context->Local<QueueSlot>();
    std::weak_ptr<EventQueue> weak = slot->queue;
    SetThreadWaker([weak] {
      if (auto q = weak.lock()) q->Wake();
    });
  }
  return slot->queue;
}

}  // namespace quillora
