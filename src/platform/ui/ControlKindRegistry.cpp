#include "platform/ui/ControlKindRegistry.h"

#include <mutex>
#include <set>

namespace quillora::ControlKindRegistry {

namespace {
std::mutex gMutex;
std::set<ControlKind> gEntered;  // guarded by gMutex

bool NeedsNoEntry(ControlKind kind) {
  return kind == ControlKind::Menu || kind == ControlKind::MenuItem || kind == ControlKind::Separator;
}
}  // namespace

void Enter(std::initializer_list<ControlKind> kinds) {
  std::lock_guard<std::mutex> lock(gMutex);
  gEntered.insert(kinds.begin(), kinds.end());
}

bool Builds(ControlKind kind) {
  if (NeedsNoEntry(kind)) return true;
  std::lock_guard<std::mutex> lock(gMutex);
  return gEntered.empty() || gEntered.count(kind) != 0;
}

bool Restricting() {
  std::lock_guard<std::mutex> lock(gMutex);
  return !gEntered.empty();
}

std::vector<ControlKind> Entered() {
  std::lock_guard<std::mutex> lock(gMutex);
  return {gEntered.begin(), gEntered.end()};
}

void Clear() {
  std::lock_guard<std::mutex> lock(gMutex);
  gEntered.clear();
}

}  // namespace quillora::ControlKindRegistry
