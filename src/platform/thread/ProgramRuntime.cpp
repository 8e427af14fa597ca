#include "platform/thread/ProgramRuntime.h"

#include <pthread.h>

#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/thread/StartLatch.h"
#include "platform/thread/ThreadContext.h"

namespace quillora {

namespace {

// Thrown from a program thread's waits once the program is ending; caught at
// the top of the thread, so the thread's own objects unwind and its tear-down
// runs on the thread itself.
struct ProgramEndUnwind {};

struct Runtime {
  std::mutex mutex;
  std::condition_variable changed;  // any of the fields below changed
  // All guarded by mutex:
  ThreadLifecycle* lifecycle = nullptr;
  bool running = false;
  bool thread1InMain = false;  // thread 1 has not yet left its main code
  bool exitRequested = false;  // another thread handed an end to thread 1
  bool ending = false;         // thread 1 is ending the program
  int exitCode = 0;
  int nextNumber = 1;
  int waiting = 0;
  int pendingEvents = 0;
  std::map<int, std::function<void()>> live;  // thread number -> its waker (may be empty)
  // The system threads made for the program and not yet joined, and those of
  // them that have left their body (they only have their per-thread clean-up
  // left, the toolkit's included, which must not outlive the process's own).
  std::vector<pthread_t> made;
  std::vector<pthread_t> finished;

  void WakeAllLocked() {
    for (auto& [number, waker] : live)
      if (waker) waker();
    changed.notify_all();
  }
};

Runtime& State() {
  static Runtime runtime;
  return runtime;
}

struct ThreadStart {
  int number;
  std::function<void()> body;
  std::shared_ptr<StartLatch> latch;
};

void* ThreadEntry(void* arg) {
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(arg));
  start->body();
  start.reset();
  Runtime& rt = State();
  std::lock_guard<std::mutex> lock(rt.mutex);
  rt.finished.push_back(pthread_self());
  return nullptr;
}

// Creates a joinable pthread with a safe stack, joined by
// JoinEndedProgramThreads; false when it could not be made.
bool CreateThread(std::unique_ptr<ThreadStart> start, std::size_t stackBytes) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  std::size_t stack = stackBytes < kMinimumThreadStack ? kMinimumThreadStack : stackBytes;
  pthread_attr_setstacksize(&attr, stack);
  pthread_t thread;
  ThreadStart* raw = start.release();
  Runtime& rt = State();
  std::lock_guard<std::mutex> lock(rt.mutex);  // the thread is listed before it can finish
  int rc = pthread_create(&thread, &attr, &ThreadEntry, raw);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    delete raw;
    return false;
  }
  rt.made.push_back(thread);
  return true;
}

ThreadLifecycle* Lifecycle() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().lifecycle;
}

// Runs `procedure` as the body of program thread `number`: start-up, the
// procedure, tear-down. The context lives exactly as long as this call.
void RunAsProgramThread(int number, const std::function<void()>& procedure) {
  auto context = std::make_unique<ThreadContext>(number);
  ThreadContext::SetCurrent(context.get());
  ThreadLifecycle* lifecycle = Lifecycle();
  try {
    if (lifecycle) lifecycle->ThreadStarting(*context);
    if (!ProgramIsEnding()) procedure();
  } catch (const ProgramEndUnwind&) {
  }
  context->OpenStartLatches();
  try {
    if (lifecycle) lifecycle->ThreadEnding(*context);
  } catch (const ProgramEndUnwind&) {
  }
  context.reset();
  ThreadContext::SetCurrent(nullptr);
}

}  // namespace

void SetThreadLifecycle(ThreadLifecycle* lifecycle) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().lifecycle = lifecycle;
}

bool StartProgram(std::function<void()> programMain, std::function<void(int)> ended) {
  Runtime& rt = State();
  JoinEndedProgramThreads();  // what is left of a program that ended before
  {
    std::lock_guard<std::mutex> lock(rt.mutex);
    if (rt.running) return false;
    rt.running = true;
    rt.thread1InMain = true;
    rt.exitRequested = false;
    rt.ending = false;
    rt.exitCode = 0;
    rt.nextNumber = 2;
    rt.waiting = 0;
    rt.pendingEvents = 0;
    rt.live.clear();
    rt.live[1] = nullptr;
  }
  auto body = [programMain = std::move(programMain), ended = std::move(ended)] {
    Runtime& rt = State();
    auto context = std::make_unique<ThreadContext>(1);
    ThreadContext::SetCurrent(context.get());
    ThreadLifecycle* lifecycle = Lifecycle();
    try {
      if (lifecycle) lifecycle->ThreadStarting(*context);
      programMain();
    } catch (const ProgramEndUnwind&) {
    }
    context->OpenStartLatches();
    {
      // Thread 1 has left its main code: wait for the other threads, or for
      // an end that one of them asks for.
      ThreadWaitScope idle;
      std::unique_lock<std::mutex> lock(rt.mutex);
      rt.thread1InMain = false;
      rt.changed.notify_all();
      rt.changed.wait(lock, [&] { return rt.live.size() == 1 || rt.exitRequested || rt.ending; });
      if (rt.exitRequested || rt.ending) {
        rt.ending = true;
        rt.WakeAllLocked();
        rt.changed.wait(lock, [&] { return rt.live.size() == 1; });
      }
    }
    try {
      if (lifecycle) lifecycle->ThreadEnding(*context);
    } catch (const ProgramEndUnwind&) {
    }
    context.reset();
    ThreadContext::SetCurrent(nullptr);
    if (lifecycle) lifecycle->ProgramEnding();
    int code;
    {
      std::lock_guard<std::mutex> lock(rt.mutex);
      code = rt.exitCode;
      rt.live.clear();
      rt.running = false;
      rt.changed.notify_all();
    }
    if (ended) ended(code);
  };
  auto start = std::make_unique<ThreadStart>(ThreadStart{1, std::move(body), nullptr});
  if (!CreateThread(std::move(start), kMinimumThreadStack)) {
    std::lock_guard<std::mutex> lock(rt.mutex);
    rt.running = false;
    rt.live.clear();
    return false;
  }
  return true;
}

int RunProgram(std::function<void()> programMain) {
  auto done = std::make_shared<std::pair<std::mutex, std::condition_variable>>();
  auto result = std::make_shared<std::pair<bool, int>>(false, -1);
  bool started = StartProgram(std::move(programMain), [done, result](int code) {
    std::lock_guard<std::mutex> lock(done->first);
    *result = {true, code};
    done->second.notify_all();
  });
  if (!started) return -1;
  {
    std::unique_lock<std::mutex> lock(done->first);
    done->second.wait(lock, [&] { return result->first; });
  }
  JoinEndedProgramThreads();
  return result->second;
}

int StartThread(std::function<void()> procedure, std::size_t stackBytes) {
  Runtime& rt = State();
  JoinEndedProgramThreads();  // threads of windows closed meanwhile
  int number;
  {
    std::lock_guard<std::mutex> lock(rt.mutex);
    if (!rt.running || rt.ending) return 0;
    number = rt.nextNumber++;
    rt.live[number] = nullptr;
  }
  auto latch = std::make_shared<StartLatch>();
  auto body = [number, latch, procedure = std::move(procedure)] {
    latch->Wait();
    RunAsProgramThread(number, procedure);
    Runtime& rt = State();
    std::lock_guard<std::mutex> lock(rt.mutex);
    rt.live.erase(number);
    rt.changed.notify_all();
  };
  ThreadContext* starter = ThreadContext::Current();
  if (!CreateThread(std::make_unique<ThreadStart>(ThreadStart{number, std::move(body), latch}), stackBytes)) {
    std::lock_guard<std::mutex> lock(rt.mutex);
    rt.live.erase(number);
    rt.changed.notify_all();
    return 0;
  }
  if (starter)
    starter->AddStartLatch(latch);
  else
    latch->Open();
  return number;
}

void ProgramExit(int code) {
  Runtime& rt = State();
  int self = ThreadNumber();
  {
    std::lock_guard<std::mutex> lock(rt.mutex);
    if (!rt.running) return;
    if (self == 1) {
      if (!rt.ending) {
        rt.ending = true;
        rt.exitCode = code;
        rt.WakeAllLocked();
      }
    } else {
      if (rt.ending || rt.exitRequested) return;
      if (rt.thread1InMain) {
        rt.exitRequested = true;
        rt.exitCode = code;
        rt.WakeAllLocked();
        return;
      }
      rt.ending = true;
      rt.exitCode = code;
      rt.WakeAllLocked();
    }
  }
  if (self != 0 && std::uncaught_exceptions() == 0) throw ProgramEndUnwind{};
}

bool ProgramIsEnding() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().ending;
}

void LeaveIfProgramEnding() {
  Runtime& rt = State();
  int self = ThreadNumber();
  if (self == 0) return;
  int handOver = -1;
  {
    std::lock_guard<std::mutex> lock(rt.mutex);
    if (self == 1 && rt.exitRequested && !rt.ending) handOver = rt.exitCode;
    else if (!rt.ending) return;
  }
  if (handOver >= 0 || self == 1) {
    ProgramExit(handOver >= 0 ? handOver : 0);
    return;
  }
  if (std::uncaught_exceptions() == 0) throw ProgramEndUnwind{};
}

void SetThreadWaker(std::function<void()> waker) {
  Runtime& rt = State();
  int self = ThreadNumber();
  std::lock_guard<std::mutex> lock(rt.mutex);
  auto it = rt.live.find(self);
  if (it != rt.live.end()) it->second = std::move(waker);
}

ThreadWaitScope::ThreadWaitScope() : counted_(ThreadNumber() != 0) {
  if (!counted_) return;
  std::lock_guard<std::mutex> lock(State().mutex);
  ++State().waiting;
  State().changed.notify_all();
}

ThreadWaitScope::~ThreadWaitScope() {
  if (!counted_) return;
  std::lock_guard<std::mutex> lock(State().mutex);
  --State().waiting;
  State().changed.notify_all();
}

void NoteEventsPosted(int count) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().pendingEvents += count;
}

void NoteEventsTaken(int count) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().pendingEvents -= count;
  State().changed.notify_all();
}

bool WaitUntilProgramIdle(std::chrono::milliseconds timeout) {
  Runtime& rt = State();
  std::unique_lock<std::mutex> lock(rt.mutex);
  return rt.changed.wait_for(lock, timeout, [&] {
    return !rt.running ||
           (rt.waiting == static_cast<int>(rt.live.size()) && rt.pendingEvents <= 0);
  });
}

bool WaitUntilProgramEnded(std::chrono::milliseconds timeout) {
  Runtime& rt = State();
  {
    std::unique_lock<std::mutex> lock(rt.mutex);
    if (!rt.changed.wait_for(lock, timeout, [&] { return !rt.running; })) return false;
  }
  JoinEndedProgramThreads();
  return true;
}

void JoinEndedProgramThreads() {
  Runtime& rt = State();
  std::vector<pthread_t> joining;
  {
    std::lock_guard<std::mutex> lock(rt.mutex);
    if (!rt.running) {
      // Every thread has left its program code: wait for all of them.
      joining.swap(rt.made);
    } else {
      for (pthread_t t : rt.finished) {
        for (auto it = rt.made.begin(); it != rt.made.end(); ++it) {
          if (pthread_equal(*it, t)) {
            joining.push_back(t);
            rt.made.erase(it);
            break;
          }
        }
      }
    }
    rt.finished.clear();
  }
  for (pthread_t t : joining) {
    if (pthread_equal(t, pthread_self())) {
      pthread_detach(t);  // a thread cannot wait for itself; it ends on its own
    } else {
      pthread_join(t, nullptr);
    }
  }
}

bool ProgramMainRunning() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().running && State().thread1InMain;
}

int LiveProgramThreads() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return static_cast<int>(State().live.size());
}

}  // namespace quillora
