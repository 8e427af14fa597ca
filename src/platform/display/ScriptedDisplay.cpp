#include "platform/display/ScriptedDisplay.h"

#include "platform/thread/ProgramRuntime.h"
#include "platform/thread/ThreadContext.h"

namespace quillora {

int ScriptedDisplay::ShowMessage(const MessageBoxRequest& request) {
  std::unique_lock<std::mutex> lock(mutex_);
  std::size_t index = shown_.size();
  shown_.push_back(ShownMessage{request, ThreadNumber(), 0});
  if (!answers_.empty()) {
    shown_[index].answer = answers_.front();
    answers_.pop_front();
    return shown_[index].answer;
  }
  waiting_.push_back(index);
  {
    ThreadWaitScope idle;
    // Re-checked now and then: a program that ends while a box waits must
    // not leave this thread behind.
    auto stillWaiting = [&] {
      for (std::size_t w : waiting_)
        if (w == index) return true;
      return false;
    };
    while (stillWaiting() && !ProgramIsEnding())
      answered_.wait_for(lock, std::chrono::milliseconds(50));
  }
  for (auto it = waiting_.begin(); it != waiting_.end(); ++it)
    if (*it == index) {
      waiting_.erase(it);
      break;
    }
  int answer = shown_[index].answer;
  lock.unlock();
  LeaveIfProgramEnding();
  return answer;
}

void ScriptedDisplay::AnswerNextMessage(int button) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_.push_back(button);
}

bool ScriptedDisplay::AnswerWaitingMessage(int button) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (waiting_.empty()) return false;
  shown_[waiting_.front()].answer = button;
  waiting_.pop_front();
  answered_.notify_all();
  return true;
}

std::optional<MessageBoxRequest> ScriptedDisplay::WaitingMessage() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (waiting_.empty()) return std::nullopt;
  return shown_[waiting_.front()].request;
}

std::vector<ScriptedDisplay::ShownMessage> ScriptedDisplay::Messages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return shown_;
}

void ScriptedDisplay::ClearMessages() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!waiting_.empty()) return;  // a waiting box keeps its place in shown_
  shown_.clear();
  answers_.clear();
}

}  // namespace quillora
