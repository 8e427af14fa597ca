#pragma once
// The per-thread objects of one program thread. Every program thread, thread 1
// included, owns exactly one ThreadContext for its whole life; it is reached
// through ThreadContext::Current() on that thread and belongs to that thread
// alone (no locking), except where a member says otherwise.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/thread/ProcedureRequest.h"

namespace quillora {

class StartLatch;

class ThreadContext {
 public:
  explicit ThreadContext(int number);
  ~ThreadContext();
  ThreadContext(const ThreadContext&) = delete;
  ThreadContext& operator=(const ThreadContext&) = delete;

  // The calling thread's context, or null on a thread that is not a program
  // thread (the GUI thread, a test's own thread).
  static ThreadContext* Current();
  static void SetCurrent(ThreadContext* context);

  int Number() const { return number_; }

  // Request and response codes between procedures, and the navigation request.
  Request PendingRequest = Request::None;
  Response LastResponse = Response::None;
  std::int32_t PendingVcrRequest = 0;

  // Per-thread objects of the layers above (error status, file structures,
  // managers, views, event queue): one object per type, created on first use.
  template <class T>
  T& Local() {
    if (T* found = FindLocal<T>()) return *found;
    auto* object = new T();
    locals_.push_back(Slot{std::type_index(typeid(T)), object, [](void* p) { delete static_cast<T*>(p); }});
    return *object;
  }
  template <class T>
  T* FindLocal() const {
    for (const Slot& s : locals_)
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.object);
    return nullptr;
  }
  // Destroys the thread's object of type T now, when there is one.
  template <class T>
  void DropLocal() {
    for (auto it = locals_.begin(); it != locals_.end(); ++it)
      if (it->type == std::type_index(typeid(T))) {
        Slot s = *it;
        locals_.erase(it);
        s.destroy(s.object);
        return;
      }
  }
  // Destroys every remaining per-thread object, newest first.
  void DropAllLocals();

  // Threads started from this thread wait until it next waits for an event or
  // ends; OpenStartLatches lets them run.
  void AddStartLatch(std::shared_ptr<StartLatch> latch);
  void OpenStartLatches();

 private:
  struct Slot {
    std::type_index type;
    void* object;
    void (*destroy)(void*);
  };
  int number_;
  std::vector<Slot> locals_;
  std::vector<std::shared_ptr<StartLatch>> startLatches_;
};

// The calling thread's number; 0 when it is not a program thread.
int ThreadNumber();

}  // namespace quillora
