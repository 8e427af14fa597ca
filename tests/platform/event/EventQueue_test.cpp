// The call posted with a request runs on the owning thread the next time it
// looks for input and finds none queued (in Wait or Holds): after the
// request and whatever came with it were taken, never before, and once; a
// later request's call replaces one not yet made.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/event/EventQueue.h"

namespace quillora {
namespace {

Event Numbered(int code) {
  Event e;
  e.code = code;
  return e;
}

TEST(EventQueueLooking, TheCallComesWhenTheOwnerNextFindsNothingQueued) {
  EventQueue queue;
  std::vector<std::string> calls;
  auto none = [](const Event&) { return false; };

  queue.Post(Numbered(1), [&] { calls.push_back("after 1"); });
  queue.Post(Numbered(2));
  EXPECT_EQ(queue.Wait().code, 1);
  EXPECT_FALSE(queue.Holds(none));
  EXPECT_TRUE(calls.empty()) << "event 2 was still queued";
  EXPECT_EQ(queue.Wait().code, 2);
  EXPECT_FALSE(queue.Holds(none));
  EXPECT_EQ(calls, std::vector<std::string>{"after 1"});
  EXPECT_FALSE(queue.Holds(none));
  EXPECT_EQ(calls.size(), 1u) << "called once";

  // A later request's call replaces the earlier one.
  queue.Post(Numbered(3), [&] { calls.push_back("after 3"); });
  queue.Post(Numbered(4), [&] { calls.push_back("after 4"); });
  EXPECT_EQ(queue.Wait().code, 3);
  EXPECT_EQ(queue.Wait().code, 4);
  // Waiting with nothing queued makes the call before it blocks; another
  // thread posts once it has been made.
  std::atomic<bool> looked{false};
  queue.CallWhenLooking([&] {
    calls.push_back("waiting");
    looked = true;
  });
  std::thread poster([&] {
    while (!looked) std::this_thread::yield();
    queue.Post(Numbered(5));
  });
  EXPECT_EQ(queue.Wait().code, 5);
  poster.join();
  EXPECT_EQ(calls, (std::vector<std::string>{"after 1", "waiting"}))
      << "the call armed last replaced the one of request 4 before the owner looked";
}

}  // namespace
}  // namespace quillora
