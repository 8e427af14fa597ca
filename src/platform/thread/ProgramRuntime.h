#pragma once
// The program's threads: thread 1 runs the program's main code; StartThread
// starts more, each with its own ThreadContext. The program ends when thread 1
// has returned and every other thread has ended, or through ProgramExit.
//
// One program runs at a time in a process. All functions are thread-safe.

#include <chrono>
#include <cstddef>
#include <functional>

namespace quillora {

class ThreadContext;

// What the program does on each thread's start and end, and at program end.
// Installed once, before the program starts; called on the thread concerned.
class ThreadLifecycle {
 public:
  virtual ~ThreadLifecycle() = default;
  // After the thread's context exists and before its procedure runs.
  virtual void ThreadStarting(ThreadContext& /*context*/) {}
  // After its procedure returned (or the program is ending), before the
  // context is destroyed.
  virtual void ThreadEnding(ThreadContext& /*context*/) {}
  // Once, on thread 1, after thread 1's own ThreadEnding.
  virtual void ProgramEnding() {}
};

// Requires: no program is running. `lifecycle` must outlive the program; null
// removes it.
void SetThreadLifecycle(ThreadLifecycle* lifecycle);

// The safe minimum stack of a program thread; a smaller request is raised to it.
inline constexpr std::size_t kMinimumThreadStack = 8u * 1024u * 1024u;

// Starts thread 1 running `programMain`, and returns at once. `ended` is called
// on thread 1, last of all, with the exit code. Returns false when no thread
// could be created (then the program never ran and `ended` is not called).
// Requires: no program is running.
bool StartProgram(std::function<void()> programMain, std::function<void(int)> ended);

// StartProgram and wait for the end; returns the exit code (-1 when thread 1
// could not be started). Requires: not called on a program thread.
int RunProgram(std::function<void()> programMain);

// Starts a program thread running `procedure` with a stack of at least
// `stackBytes` (never less than kMinimumThreadStack). The new thread runs
// nothing until the calling thread next waits for an event or ends. Returns
// the new thread's number, or 0 when it could not be created.
int StartThread(std::function<void()> procedure, std::size_t stackBytes);

// Ends the program with `code`. On thread 1 it does not return: every other
// thread is ended, thread 1 is torn down and the program ends. On another
// thread the request is handed to thread 1 and the call returns (the caller
// carries on until thread 1 ends it); when thread 1 has already left its main
// code, the calling thread does not return either. Later calls are ignored.
void ProgramExit(int code);

// True from the first ProgramExit until the program has ended.
bool ProgramIsEnding();

// Program threads call this where they wait (for an event, for an answer): it
// does not return when the program is ending, so the thread unwinds to its end.
void LeaveIfProgramEnding();

// A handle through which another thread wakes this thread's waits; installed by
// whatever the thread waits on. Called with the runtime's lock held: it must
// only notify.
void SetThreadWaker(std::function<void()> waker);

// Marks the calling program thread as waiting (for an event or an answer)
// while the scope lasts; used to tell when every program thread is idle.
class ThreadWaitScope {
 public:
  ThreadWaitScope();
  ~ThreadWaitScope();
  ThreadWaitScope(const ThreadWaitScope&) = delete;
  ThreadWaitScope& operator=(const ThreadWaitScope&) = delete;

 private:
  bool counted_;
};

// Events posted to a program thread and not yet taken; kept by the event queue.
void NoteEventsPosted(int count);
void NoteEventsTaken(int count);

// For tests: waits until every program thread waits with no event pending, or
// the program ended. Returns false on time-out.
bool WaitUntilProgramIdle(std::chrono::milliseconds timeout);

// For tests: waits until the program has ended (and its threads are gone,
// as JoinEndedProgramThreads); returns false on time-out.
bool WaitUntilProgramEnded(std::chrono::milliseconds timeout);

// Waits for the system threads of program threads that have ended to be gone:
// after its procedure a thread still runs its per-thread clean-up (the
// toolkit's data of the thread among it), which must be over before the
// process ends and tears down what that clean-up uses. Once the program has
// ended, waits for every one of its threads. Any thread; on a program thread
// it waits only for threads that have ended, never for itself. The
// program's start, StartThread and the waits for the program's end call it.
void JoinEndedProgramThreads();

// True while thread 1 is still in its main code.
bool ProgramMainRunning();

// Number of program threads alive now.
int LiveProgramThreads();

}  // namespace quillora
