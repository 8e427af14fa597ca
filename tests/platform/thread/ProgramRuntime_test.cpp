#include "platform/thread/ProgramRuntime.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/event/EventQueue.h"
#include "platform/thread/ThreadContext.h"
#include "support/CodePrinters.h"

namespace quillora {
namespace {

using namespace std::chrono_literals;

// Records what happens, in order, from any thread.
class Journal {
 public:
  void Add(std::string entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(std::move(entry));
  }
  std::vector<std::string> Entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> entries_;
};

class RecordingLifecycle : public ThreadLifecycle {
 public:
  explicit RecordingLifecycle(Journal& journal) : journal_(journal) {}
  void ThreadStarting(ThreadContext& c) override { journal_.Add("start " + std::to_string(c.Number())); }
  void ThreadEnding(ThreadContext& c) override { journal_.Add("end " + std::to_string(c.Number())); }
  void ProgramEnding() override { journal_.Add("program end"); }

 private:
  Journal& journal_;
};

class ProgramRuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override { SetThreadLifecycle(&lifecycle_); }
  void TearDown() override { SetThreadLifecycle(nullptr); }
  Journal journal_;
  RecordingLifecycle lifecycle_{journal_};
};

TEST_F(ProgramRuntimeTest, ThreadOneRunsTheMainCodeBetweenItsStartAndEnd) {
  int seen = -1;
  int code = RunProgram([&] {
    seen = ThreadNumber();
    journal_.Add("main");
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(journal_.Entries(), (std::vector<std::string>{"start 1", "main", "end 1", "program end"}));
  EXPECT_EQ(ThreadNumber(), 0);  // the test's own thread is no program thread
}

TEST_F(ProgramRuntimeTest, StartedThreadRunsOnlyAfterTheStarterWaitsForAnEvent) {
  RunProgram([&] {
    auto queue = ThisThreadQueue();
    StartThread([&, queue] {
      journal_.Add("started thread runs");
      queue->Post(Event{EventCode::Accepted});
    }, 25000);
    // Still handling the current "event": the new thread must not run yet.
    std::this_thread::sleep_for(20ms);
    journal_.Add("starter finished its handler");
    queue->Wait();
  });
  auto entries = journal_.Entries();
  auto pos = [&](const std::string& s) { return std::find(entries.begin(), entries.end(), s) - entries.begin(); };
  EXPECT_LT(pos("starter finished its handler"), pos("started thread runs"));
  EXPECT_LT(pos("start 2"), pos("started thread runs"));
}

TEST_F(ProgramRuntimeTest, ProgramEndsOnlyAfterTheLastOtherThreadEnds) {
  std::atomic<bool> otherDone{false};
  int code = RunProgram([&] {
    StartThread([&] {
      std::this_thread::sleep_for(30ms);
      journal_.Add("other done");
      otherDone = true;
    }, 0);
    journal_.Add("main returns");
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(otherDone.load());
  auto entries = journal_.Entries();
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.back(), "program end");
  auto pos = [&](const std::string& s) { return std::find(entries.begin(), entries.end(), s) - entries.begin(); };
  EXPECT_LT(pos("main returns"), pos("other done"));
  EXPECT_LT(pos("end 2"), pos("end 1"));
}

TEST_F(ProgramRuntimeTest, EachThreadHasItsOwnRequestCodesAndObjects) {
  struct Counter { int value = 0; };
  std::atomic<int> otherSaw{-1};
  RunProgram([&] {
    ThreadContext* mine = ThreadContext::Current();
    mine->PendingRequest = Request::Delete;
    mine->Local<Counter>().value = 41;
    auto queue = ThisThreadQueue();
    StartThread([&, queue] {
      ThreadContext* c = ThreadContext::Current();
      otherSaw = static_cast<int>(c->PendingRequest) * 100 + c->Local<Counter>().value;
      c->Local<Counter>().value = 7;
      queue->Post(Event{EventCode::Accepted});
    }, 25000);
    queue->Wait();
    EXPECT_EQ(mine->Local<Counter>().value, 41);
    EXPECT_EQ(mine->PendingRequest, Request::Delete);
  });
  EXPECT_EQ(otherSaw.load(), 0);
}

TEST_F(ProgramRuntimeTest, ThreadNumbersCountUpFromTwo) {
  std::vector<int> numbers;
  RunProgram([&] {
    for (int i = 0; i < 3; ++i) numbers.push_back(StartThread([] {}, 25000));
  });
  EXPECT_EQ(numbers, (std::vector<int>{2, 3, 4}));
}

TEST_F(ProgramRuntimeTest, ExitOnThreadOneEndsTheProgramWithItsCodeAndEndsTheOthers) {
  std::atomic<bool> afterExit{false};
  int code = RunProgram([&] {
    StartThread([] { ThisThreadQueue()->Wait(); }, 25000);
    ThisThreadQueue()->Post(Event{EventCode::Accepted});
    ThisThreadQueue()->Wait();  // lets the other thread start
    ProgramExit(7);
    afterExit = true;
  });
  EXPECT_EQ(code, 7);
  EXPECT_FALSE(afterExit.load());
  auto entries = journal_.Entries();
  EXPECT_NE(std::find(entries.begin(), entries.end(), "end 2"), entries.end());
  EXPECT_EQ(entries.back(), "program end");
}

TEST_F(ProgramRuntimeTest, ExitFromAnotherThreadIsHandedToThreadOne) {
  std::atomic<bool> requesterCarriedOn{false};
  std::atomic<bool> threadOneLeftItsWait{false};
  int code = RunProgram([&] {
    StartThread([&] {
      ProgramExit(0);
      requesterCarriedOn = true;
      ThisThreadQueue()->Wait();  // ended here by thread 1
    }, 25000);
    ThisThreadQueue()->Wait();  // thread 1 takes the hand-over here
    threadOneLeftItsWait = true;
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(requesterCarriedOn.load());
  EXPECT_FALSE(threadOneLeftItsWait.load());
}

TEST_F(ProgramRuntimeTest, ExitFromAnotherThreadAfterMainReturnedEndsAtOnce) {
  std::atomic<bool> returned{false};
  int code = RunProgram([&] {
    StartThread([&] {
      // Wait until thread 1 has left its main code.
      while (ProgramMainRunning()) std::this_thread::sleep_for(1ms);
      ProgramExit(3);
      returned = true;
    }, 25000);
  });
  EXPECT_EQ(code, 3);
  EXPECT_FALSE(returned.load());
}

TEST_F(ProgramRuntimeTest, LaterExitRequestsAreIgnored) {
  int code = RunProgram([&] {
    StartThread([&] {
      ProgramExit(4);
      ProgramExit(9);
      ThisThreadQueue()->Wait();
    }, 25000);
    ThisThreadQueue()->Wait();
  });
  EXPECT_EQ(code, 4);
}

TEST_F(ProgramRuntimeTest, IdleMeansEveryThreadWaitsWithNothingQueued) {
  std::atomic<int> handled{0};
  std::shared_ptr<EventQueue> queue;
  std::atomic<bool> ready{false};
  std::thread program([&] {
    RunProgram([&] {
      queue = ThisThreadQueue();
      ready = true;
      for (;;) {
        Event e = queue->Wait();
        if (e.code == EventCode::CloseWindow) return;
        ++handled;
      }
    });
  });
  while (!ready) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(WaitUntilProgramIdle(10s));
  for (int i = 0; i < 5; ++i) queue->Post(Event{EventCode::Accepted});
  ASSERT_TRUE(WaitUntilProgramIdle(10s));
  EXPECT_EQ(handled.load(), 5);
  queue->Post(Event{EventCode::CloseWindow});
  EXPECT_TRUE(WaitUntilProgramEnded(10s));
  program.join();
}

TEST_F(ProgramRuntimeTest, SmallStacksAreRaisedToASafeSize) {
  // Deep enough to overflow a 25000-byte stack.
  std::atomic<bool> done{false};
  RunProgram([&] {
    StartThread([&] {
      volatile char big[200 * 1024];
      big[0] = 1;
      big[sizeof(big) - 1] = big[0];
      done = true;
    }, 25000);
  });
  EXPECT_TRUE(done.load());
}

// A thread's last clean-up (the toolkit keeps per-thread data that it frees
// after the thread's code) is over by the time the program's end is known,
// so that the process never ends under a thread still cleaning up.
TEST_F(ProgramRuntimeTest, EveryThreadHasCleanedUpWhenTheProgramHasEnded) {
  static std::atomic<int> cleanedUp{0};
  static pthread_key_t key;
  ASSERT_EQ(pthread_key_create(&key, [](void*) {
    std::this_thread::sleep_for(50ms);  // a slow clean-up makes a race show
    ++cleanedUp;
  }), 0);
  auto useKey = [] { pthread_setspecific(key, &cleanedUp); };
  for (bool waitForTheEnd : {false, true}) {
    SCOPED_TRACE(waitForTheEnd ? "WaitUntilProgramEnded" : "RunProgram");
    cleanedUp = 0;
    auto program = [&] {
      useKey();
      StartThread(useKey, 0);
    };
    if (waitForTheEnd) {
      ASSERT_TRUE(StartProgram(program, [](int) {}));
      ASSERT_TRUE(WaitUntilProgramEnded(10s));
    } else {
      RunProgram(program);
    }
    EXPECT_EQ(cleanedUp.load(), 2);
  }
  pthread_key_delete(key);
}

}  // namespace
}  // namespace quillora
