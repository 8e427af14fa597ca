#include "platform/thread/ThreadContext.h"

#include "platform/thread/StartLatch.h"

namespace quillora {

namespace {
thread_local ThreadContext* tCurrent = nullptr;
}

ThreadContext::ThreadContext(int number) : number_(number) {}

ThreadContext::~ThreadContext() {
  OpenStartLatches();
  DropAllLocals();
}

ThreadContext* ThreadContext::Current() { return tCurrent; }
void ThreadContext::SetCurrent(ThreadContext* context) { tCurrent = context; }

void ThreadContext::DropAllLocals() {
  while (!locals_.empty()) {
    Slot s = locals_.back();
    locals_.pop_back();
    s.destroy(s.object);
  }
}

void ThreadContext::AddStartLatch(std::shared_ptr<StartLatch> latch) {
  startLatches_.push_back(std::move(latch));
}

void ThreadContext::OpenStartLatches() {
  for (auto& latch : startLatches_) latch->Open();
  startLatches_.clear();
}

int ThreadNumber() {
  ThreadContext* c = ThreadContext::Current();
  return c ? c->Number() : 0;
}

}  // namespace quillora
