#pragma once
// A display without pixels for tests: the test acts as the user. Message boxes
// are answered from answers queued in advance, or wait until the test answers.
// Thread-safe: program threads show, the test thread answers and reads.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/display/Display.h"

namespace quillora {

class ScriptedDisplay : public Display {
 public:
  struct ShownMessage {
    MessageBoxRequest request;
    int thread = 0;  // the program thread that showed it
    int answer = 0;
  };

  int ShowMessage(const MessageBoxRequest& request) override;

  // Queues the answer for the next box shown (answers are used in order).
  void AnswerNextMessage(int button);
  // Answers the box waiting now (the oldest); false when none waits.
  bool AnswerWaitingMessage(int button);
  // The box waiting for an answer now, when there is one.
  std::optional<MessageBoxRequest> WaitingMessage() const;

  // Every box shown so far, answered or not, in order.
  std::vector<ShownMessage> Messages() const;
  // Forgets the boxes shown and the queued answers; does nothing while a box waits.
  void ClearMessages();

 private:
  mutable std::mutex mutex_;
  std::condition_variable answered_;
  std::deque<int> answers_;                // guarded by mutex_
  std::vector<ShownMessage> shown_;        // guarded by mutex_
  std::deque<std::size_t> waiting_;        // indexes into shown_; guarded by mutex_
};

}  // namespace quillora
