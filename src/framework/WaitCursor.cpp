#include "framework/WaitCursor.h"

#include <atomic>

namespace quillora {

namespace {
std::atomic<WaitCursorHook> gHook{nullptr};
}

void SetWaitCursorHook(WaitCursorHook hook) { gHook.store(hook); }

void ShowWaitCursor(bool busy) {
  if (WaitCursorHook hook = gHook.load()) hook(busy);
}

}  // namespace quillora
